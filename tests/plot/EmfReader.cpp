/*
 * Cuts a metafile's bytes into records, decodes little-endian fields from them, and replays the
 * object records to check how pens, brushes and fonts are created, selected and deleted. ReadEmf
 * builds the EmfFile that PlayObjects then walks in file order, keeping a table of live objects
 * and the current selection. Faults are collected as text: structural ones in the file's problems,
 * object ones in the list PlayObjects returns.
 */
#include "EmfReader.h"

#include <map>

// Offsets count from the start of the record, so its own type is at 0 and its size at 4. A read
// past the end yields a marker value.
uint32_t EmfRecord::u32(int offset) const {
    if (offset < 0 || offset + 4 > bytes.size()) return 0xdeadbeef;
    uint32_t v = 0;
    // The lowest byte comes first in the file, so the loop starts at the highest: 28 01 00 00
    // gives 0x128. Without the unsigned cast a byte above 0x7f could sign-extend over the bits
    // already shifted in.
    for (int i = 3; i >= 0; --i)
        v = v << 8 | static_cast<uint8_t>(bytes[offset + i]);
    return v;
}

uint16_t EmfRecord::u16(int offset) const {
    if (offset < 0 || offset + 2 > bytes.size()) return 0xdead;
    return static_cast<uint16_t>(static_cast<uint8_t>(bytes[offset]) |
                                 static_cast<uint8_t>(bytes[offset + 1]) << 8);
}

QString EmfRecord::utf16(int offset, int chars) const {
    QString s;
    for (int i = 0; i < chars; ++i)
        s.append(QChar(u16(offset + 2 * i)));
    return s;
}

std::vector<int32_t> EmfRecord::rect(int offset) const {
    return {i32(offset), i32(offset + 4), i32(offset + 8), i32(offset + 12)};
}

std::vector<EmfRecord> EmfFile::ofType(uint32_t type) const {
    std::vector<EmfRecord> out;
    for (const EmfRecord& r : records)
        if (r.type == type) out.push_back(r);
    return out;
}

EmfFile ReadEmf(const QByteArray& data) {
    EmfFile file;
    qsizetype at = 0;
    while (at < data.size()) {
        EmfRecord head;
        head.bytes = data.mid(at, 8);
        const uint32_t size = head.u32(4);
        // The size includes the eight bytes of type and size; a 0 let through would never advance
        // the loop. With fewer than eight bytes left the size reads as 0xdeadbeef, which is no
        // multiple of four and so ends here as well.
        if (size < 8 || size % 4 != 0 || at + size > data.size()) {
            file.problems.push_back("bad record size " + std::to_string(size) + " at " +
                                    std::to_string(at));
            break;
        }
        EmfRecord r;
        r.type = head.u32(0);
        r.bytes = data.mid(at, size);
        file.records.push_back(r);
        at += size;
    }
    return file;
}

std::vector<std::string>
PlayObjects(const EmfFile& file,
            const std::function<void(const EmfRecord&, const EmfSelection&)>& draw) {
    std::vector<std::string> faults;
    if (file.records.empty() || file.records.front().type != emr::Header) return {"no header"};
    const uint32_t handles = file.records.front().u16(56);
    std::map<uint32_t, EmfRecord> live;
    EmfSelection sel;
    const auto isSelected = [&](uint32_t slot) {
        // The selection holds copies, so identity is judged by bytes. Those include the slot
        // number at offset 8, which keeps two otherwise equal objects apart.
        const auto same = [&](const std::optional<EmfRecord>& r) {
            return r && live.count(slot) && r->bytes == live.at(slot).bytes;
        };
        return same(sel.pen) || same(sel.brush) || same(sel.font);
    };
    for (size_t i = 1; i < file.records.size(); ++i) {
        const EmfRecord& r = file.records[i];
        const std::string where = " in record " + std::to_string(i);
        switch (r.type) {
        case emr::CreatePen:
        case emr::ExtCreatePen:
        case emr::CreateBrushIndirect:
        case emr::ExtCreateFontIndirectW: {
            const uint32_t slot = r.u32(8);
            if (slot == 0 || slot >= handles) faults.push_back("slot out of table" + where);
            if (live.count(slot)) faults.push_back("slot in use" + where);
            // Even after a fault the new object takes the slot, so play goes on with the latest
            // create.
            live[slot] = r;
            break;
        }
        case emr::SelectObject: {
            const uint32_t h = r.u32(8);
            if (h == emr::NullPen) {
                sel.pen.reset();
                sel.stockPen = h;
            } else if (h == emr::NullBrush) {
                sel.brush.reset();
                sel.stockBrush = h;
            } else if (h & 0x80000000u) {
                // Stock numbers have the high bit set: up to 0x80000005 they count as brushes, the
                // next three as pens, and the rest clear the font.
                const bool brush = h <= 0x80000005u, pen = h >= 0x80000006u && h <= 0x80000008u;
                if (brush) sel.brush.reset(), sel.stockBrush = h;
                if (pen) sel.pen.reset(), sel.stockPen = h;
                if (!brush && !pen) sel.font.reset();
            } else if (!live.count(h)) {
                faults.push_back("select of a dead object" + where);
            } else {
                const EmfRecord& obj = live.at(h);
                if (obj.type == emr::CreatePen || obj.type == emr::ExtCreatePen) sel.pen = obj;
                if (obj.type == emr::CreateBrushIndirect) sel.brush = obj;
                if (obj.type == emr::ExtCreateFontIndirectW) sel.font = obj;
            }
            break;
        }
        case emr::DeleteObject: {
            const uint32_t h = r.u32(8);
            if (!live.count(h))
                faults.push_back("delete of a dead object" + where);
            else if (isSelected(h))
                faults.push_back("delete of a selected object" + where);
            live.erase(h);
            break;
        }
        default:
            if (draw) draw(r, sel);
        }
    }
    for (const auto& [slot, r] : live)
        faults.push_back("object " + std::to_string(slot) + " alive at the end");
    return faults;
}
