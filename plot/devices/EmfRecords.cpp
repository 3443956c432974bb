/*
 * Encodes the drawing, object and control records of an enhanced metafile. Each Append function
 * opens a record on the caller's stream, writes the fields in the order the format fixes and ends
 * the record; those that paint also add their bounds to the stream. The header and end-of-file
 * records are built in streams of their own and returned as bytes, since the header carries totals
 * and bounds that are known only once the drawing is complete. EmfHeaderSize gives the header's
 * length without building it, so it can be counted in the file size.
 */
#include "plot/devices/EmfRecords.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {
constexpr uint32_t EmfSignature = 0x464D4520; // " EMF"
constexpr uint32_t EmfVersion = 0x00010000;
// The fixed sizes of the header, text and bitmap records include the 8 bytes of type and size,
// because offsets inside a record count from its start.
constexpr uint32_t HeaderFixedSize = 108; // header with both extensions
constexpr uint32_t TextOutFixedSize = 76;
constexpr uint32_t StretchDIBitsFixedSize = 80;
constexpr uint32_t BitmapInfoHeaderSize = 40;
constexpr uint32_t SrcCopy = 0x00CC0020;
constexpr int LogFontFaceChars = 32;
constexpr int PanoseFullNameChars = 64, PanoseStyleChars = 32;
constexpr uint8_t DefaultCharset = 1;
// The reference device: 1920 x 1440 pixels on 508 x 381 mm, exactly 96 pixels an inch.
constexpr int32_t RefWidthPx = 1920, RefHeightPx = 1440, RefWidthMm = 508, RefHeightMm = 381;

QString Description(const QString& application, const QString& picture) {
    // With either name present the nulls are all written: "Plot" and "Fig" give 4 + 1 + 3 + 2 = 10
    // code units.
    if (application.isEmpty() && picture.isEmpty()) return {};
    return application + QChar(0) + picture + QChar(0) + QChar(0);
}

int32_t HundredthsOfMm(int pixels) {
    // An inch is 96 pixels or 2540 hundredths, so 1920 pixels give 50800, which agrees with the
    // 508 mm of the reference device.
    return static_cast<int32_t>(std::lround(pixels * 2540.0 / 96.0));
}

void Begin(EmfRecordStream& s, EmfRecordType type) {
    s.begin(static_cast<uint32_t>(type));
}

// The record type sets one coordinate width for all its points, so a single value outside -32768
// to 32767 sends the whole record to the 32-bit form.
bool FitsIn16Bits(const std::vector<std::vector<EmfPoint>>& polys) {
    const auto ok = [](int32_t v) {
        return v >= std::numeric_limits<int16_t>::min() && v <= std::numeric_limits<int16_t>::max();
    };
    for (const auto& poly : polys)
        for (const EmfPoint& p : poly)
            if (!ok(p.x) || !ok(p.y)) return false;
    return true;
}

EmfRecordType PolyType(bool closed, bool several, bool small) {
    if (several)
        return closed ? (small ? EmfRecordType::PolyPolygon16 : EmfRecordType::PolyPolygon)
                      : (small ? EmfRecordType::PolyPolyline16 : EmfRecordType::PolyPolyline);
    return closed ? (small ? EmfRecordType::Polygon16 : EmfRecordType::Polygon)
                  : (small ? EmfRecordType::Polyline16 : EmfRecordType::Polyline);
}

void WriteFixedUtf16(EmfRecordStream& s, const QString& text, int chars) {
    // Keeps one unit free so that the field ends in at least one zero: a 40-unit name in a 32-unit
    // field is cut to 31.
    const QString t = text.left(chars - 1);
    s.utf16(t);
    for (int i = static_cast<int>(t.size()); i < chars; ++i)
        s.u16(0);
}
} // namespace

uint32_t EmfHeaderSize(const QString& application, const QString& picture) {
    const auto chars = static_cast<uint32_t>(Description(application, picture).size());
    // Must agree with the padding done by end(). Ten code units take 20 bytes and give 128; eleven
    // take 22, round up to 24 and give 132.
    return HeaderFixedSize + (2 * chars + 3) / 4 * 4;
}

QByteArray EmfHeaderRecord(const EmfHeaderInfo& info) {
    const QString description = Description(info.application, info.picture);
    EmfRecordStream s;
    Begin(s, EmfRecordType::Header);
    s.rect(info.bounds);
    // The frame covers the whole picture in hundredths of a millimetre, while the bounds before it
    // cover only the pixels drawn on.
    s.rect({0, 0, HundredthsOfMm(info.width), HundredthsOfMm(info.height)});
    s.u32(EmfSignature);
    s.u32(EmfVersion);
    s.u32(info.bytes);
    s.u32(info.records);
    s.u16(info.handles);
    s.u16(0);
    s.u32(static_cast<uint32_t>(description.size()));
    s.u32(description.isEmpty() ? 0 : HeaderFixedSize);
    s.u32(0); // no palette entries
    s.point({RefWidthPx, RefHeightPx});
    s.point({RefWidthMm, RefHeightMm});
    s.u32(0); // no pixel format
    s.u32(0);
    s.u32(0); // no OpenGL records
    // The device size again, in micrometres.
    s.point({RefWidthMm * 1000, RefHeightMm * 1000});
    // The fields so far fill exactly HeaderFixedSize bytes, the offset stored above for the
    // description. Adding or removing a field means changing that constant too.
    s.utf16(description);
    s.end();
    return s.bytes();
}

QByteArray EmfEofRecord() {
    EmfRecordStream s;
    Begin(s, EmfRecordType::Eof);
    s.u32(0);  // no palette entries
    s.u32(16); // where they would be
    s.u32(20); // the size of this record
    s.end();
    return s.bytes();
}

void AppendValueRecord(EmfRecordStream& s, EmfRecordType type, uint32_t value) {
    Begin(s, type);
    s.u32(value);
    s.end();
}

void AppendSelectObject(EmfRecordStream& s, uint32_t handle) {
    AppendValueRecord(s, EmfRecordType::SelectObject, handle);
}

void AppendDeleteObject(EmfRecordStream& s, uint32_t handle) {
    AppendValueRecord(s, EmfRecordType::DeleteObject, handle);
}

void AppendExtCreatePen(EmfRecordStream& s, uint32_t handle, const EmfPen& pen) {
    Begin(s, EmfRecordType::ExtCreatePen);
    s.u32(handle);
    // Offset and size of the bitmap header, then offset and size of its bits.
    for (int i = 0; i < 4; ++i)
        s.u32(0); // no brush bitmap
    s.u32(pen.style);
    s.u32(pen.width);
    s.u32(Gdi::BsSolid);
    s.u32(pen.color);
    s.u32(0);
    // The dash lengths trail the fixed fields, so this count must equal the number of values that
    // follow; a pen without dashes writes 0 and ends here.
    s.u32(static_cast<uint32_t>(pen.dashes.size()));
    for (uint32_t d : pen.dashes)
        s.u32(d);
    s.end();
}

void AppendCreateBrush(EmfRecordStream& s, uint32_t handle, const EmfBrush& brush) {
    Begin(s, EmfRecordType::CreateBrushIndirect);
    s.u32(handle);
    s.u32(brush.style);
    s.u32(brush.color);
    s.u32(brush.hatch);
    s.end();
}

void AppendCreateFont(EmfRecordStream& s, uint32_t handle, const EmfFont& font) {
    Begin(s, EmfRecordType::ExtCreateFontIndirectW);
    s.u32(handle);
    s.i32(font.height);
    s.i32(font.width);
    s.i32(font.escapement);
    s.i32(font.escapement); // orientation
    s.i32(font.weight);
    s.u8(font.italic ? 1 : 0);
    s.u8(font.underline ? 1 : 0);
    s.u8(font.strikeOut ? 1 : 0);
    s.u8(DefaultCharset);
    s.u8(0); // output precision, clip precision, quality, pitch and family: defaults
    s.u8(0);
    s.u8(0);
    s.u8(0);
    WriteFixedUtf16(s, font.face, LogFontFaceChars);
    // The extended form (full name, style, version ... panose) that players expect; left empty.
    WriteFixedUtf16(s, QString(), PanoseFullNameChars);
    WriteFixedUtf16(s, QString(), PanoseStyleChars);
    // Six 32-bit fields, ten panose bytes and two of padding make 36 bytes. With 92 for the basic
    // font and 192 for the two names, the font data comes to 320 bytes.
    for (int i = 0; i < 6 * 4 + 10 + 2; ++i)
        s.u8(0);
    s.end();
}

void AppendMoveTo(EmfRecordStream& s, EmfPoint p) {
    Begin(s, EmfRecordType::MoveToEx);
    s.point(p);
    s.end();
}

// The line starts at the current position, so a move or an earlier line must come first. The
// record holds only the end point; the bounds go to the stream alone and have to cover both ends.
void AppendLineTo(EmfRecordStream& s, EmfPoint p, const EmfRect& bounds) {
    Begin(s, EmfRecordType::LineTo);
    s.point(p);
    s.end();
    s.addBounds(bounds);
}

void AppendPoly(EmfRecordStream& s, bool closed, const std::vector<std::vector<EmfPoint>>& polys,
                const EmfRect& bounds) {
    const bool small = FitsIn16Bits(polys);
    const bool several = polys.size() > 1;
    uint32_t total = 0;
    for (const auto& poly : polys)
        total += static_cast<uint32_t>(poly.size());
    Begin(s, PolyType(closed, several, small));
    s.rect(bounds);
    // Only the multi-part types have a part count and a list of lengths. Polygons of 3 and 4
    // points write 2, 7, 3, 4 and then seven points without separators.
    if (several) {
        s.u32(static_cast<uint32_t>(polys.size()));
        s.u32(total);
        for (const auto& poly : polys)
            s.u32(static_cast<uint32_t>(poly.size()));
    } else {
        s.u32(total);
    }
    for (const auto& poly : polys)
        for (const EmfPoint& p : poly) {
            // Must follow the same flag that chose the record type, or a reader would take the
            // points at the wrong width. The small form uses 4 bytes a point instead of 8.
            if (small) {
                s.u16(static_cast<uint16_t>(static_cast<int16_t>(p.x)));
                s.u16(static_cast<uint16_t>(static_cast<int16_t>(p.y)));
            } else {
                s.point(p);
            }
        }
    s.end();
    s.addBounds(bounds);
}

void AppendBoxRecord(EmfRecordStream& s, EmfRecordType type, const EmfRect& box,
                     const EmfRect& bounds) {
    Begin(s, type);
    s.rect(box);
    s.end();
    s.addBounds(bounds);
}

void AppendSetPixel(EmfRecordStream& s, EmfPoint p, EmfColor color) {
    Begin(s, EmfRecordType::SetPixelV);
    s.point(p);
    s.u32(color);
    s.end();
    // Edges are inclusive, so a rectangle with equal corners covers the one pixel.
    s.addBounds({p.x, p.y, p.x, p.y});
}

void AppendTextOut(EmfRecordStream& s, EmfPoint reference, const QString& text,
                   const std::vector<int32_t>& advances, const EmfRect& bounds) {
    const auto chars = static_cast<uint32_t>(text.size());
    // The advances start after the text rounded up to four bytes: 3 code units take 6 bytes,
    // padded to 8, which gives offset 84.
    const uint32_t dxOffset = TextOutFixedSize + (2 * chars + 3) / 4 * 4;
    Begin(s, EmfRecordType::ExtTextOutW);
    s.rect(bounds);
    s.u32(1);    // compatible graphics mode
    s.f32(0.0f); // no scale factors
    s.f32(0.0f);
    s.point(reference);
    s.u32(chars);
    s.u32(TextOutFixedSize);
    s.u32(0);          // no options
    s.rect(EmfRect{}); // no opaquing or clipping rectangle
    s.u32(dxOffset);
    s.utf16(text);
    // Brings the stream to dxOffset before the advances are written.
    s.padTo4();
    // A reader expects one advance for each code unit, so missing ones are written as 0 and
    // surplus ones are ignored.
    for (uint32_t i = 0; i < chars; ++i)
        s.i32(i < advances.size() ? advances[i] : 0);
    s.end();
    s.addBounds(bounds);
}

void AppendStretchDIBits(EmfRecordStream& s, const EmfRect& box, const QImage& image) {
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    const int w = rgb.width(), h = rgb.height();
    // DIB rows are padded to four bytes: 5 pixels take 15 bytes and a stride of 16.
    const uint32_t stride = (3 * static_cast<uint32_t>(w) + 3) / 4 * 4;
    const uint32_t bitsSize = stride * static_cast<uint32_t>(h);
    // The box excludes its right and bottom edges but bounds include theirs, hence the 1 taken
    // off.
    const EmfRect bounds{box.left, box.top, box.right - 1, box.bottom - 1};

    Begin(s, EmfRecordType::StretchDIBits);
    s.rect(bounds);
    s.i32(box.left);
    s.i32(box.top);
    s.i32(0); // the whole source image
    s.i32(0);
    s.i32(w);
    s.i32(h);
    s.u32(StretchDIBitsFixedSize);
    s.u32(BitmapInfoHeaderSize);
    s.u32(StretchDIBitsFixedSize + BitmapInfoHeaderSize);
    s.u32(bitsSize);
    s.u32(0); // colours are RGB values
    s.u32(SrcCopy);
    // The destination is given as a corner and an extent, and the extent comes this late in the
    // fixed fields.
    s.i32(box.right - box.left);
    s.i32(box.bottom - box.top);
    // BITMAPINFOHEADER of a bottom-up 24-bit DIB without compression.
    s.u32(BitmapInfoHeaderSize);
    s.i32(w);
    s.i32(h);
    s.u16(1);
    s.u16(24);
    s.u32(0);
    s.u32(bitsSize);
    s.i32(3780); // 96 dpi in pixels a metre
    s.i32(3780);
    s.u32(0);
    s.u32(0);
    // Zero-filled, so the padding at the end of each row is defined.
    QByteArray bits(static_cast<qsizetype>(bitsSize), '\0');
    for (int y = 0; y < h; ++y) {
        // The bottom row is stored first: y = 0 reads source row h - 1.
        const uchar* src = rgb.constScanLine(h - 1 - y);
        char* dst = bits.data() + static_cast<qsizetype>(stride) * y;
        for (int x = 0; x < w; ++x) {
            // DIB pixels are blue, green, red, while RGB888 holds red first.
            dst[3 * x] = static_cast<char>(src[3 * x + 2]);
            dst[3 * x + 1] = static_cast<char>(src[3 * x + 1]);
            dst[3 * x + 2] = static_cast<char>(src[3 * x]);
        }
    }
    s.raw(bits);
    s.end();
    s.addBounds(bounds);
}

void AppendIntersectClipRect(EmfRecordStream& s, const EmfRect& box) {
    Begin(s, EmfRecordType::IntersectClipRect);
    s.rect(box);
    s.end();
}

void AppendSelectClipRegion(EmfRecordStream& s, const std::vector<EmfRect>& boxes) {
    constexpr uint32_t RegionHeaderSize = 32;
    const auto n = static_cast<uint32_t>(boxes.size());
    Begin(s, EmfRecordType::ExtSelectClipRgn);
    // Two boxes give 32 + 2 * 16 = 64 bytes of region data. A size of 0 in copy mode is what
    // removes the clipping.
    s.u32(n == 0 ? 0 : RegionHeaderSize + 16 * n);
    s.u32(Gdi::RgnCopy);
    if (n > 0) {
        // Starts empty, so the first union simply yields the first box.
        EmfRect all;
        for (const EmfRect& b : boxes)
            all = all.united(b);
        s.u32(RegionHeaderSize);
        s.u32(1); // rectangles
        s.u32(n);
        s.u32(16 * n);
        s.rect(all);
        for (const EmfRect& b : boxes)
            s.rect(b);
    }
    s.end();
}
