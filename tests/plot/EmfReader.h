#pragma once
// Reads enhanced metafiles back for the tests, written from the format's documentation and
// independent of the writer's code.
#include <QByteArray>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace emr {
constexpr uint32_t Header = 1, Polygon = 3, Polyline = 4, PolyPolyline = 7, PolyPolygon = 8,
                   Eof = 14, SetPixelV = 15, SetBkMode = 18, SetPolyFillMode = 19,
                   SetStretchBltMode = 21, SetTextAlign = 22, SetTextColor = 24, SetBkColor = 25,
                   MoveToEx = 27, IntersectClipRect = 30, SelectObject = 37, CreatePen = 38,
                   CreateBrushIndirect = 39, DeleteObject = 40, Ellipse = 42, Rectangle = 43,
                   LineTo = 54, ExtSelectClipRgn = 75, StretchDIBits = 81,
                   ExtCreateFontIndirectW = 82, ExtTextOutW = 84, Polygon16 = 86, Polyline16 = 87,
                   PolyPolyline16 = 90, PolyPolygon16 = 91, ExtCreatePen = 95;
constexpr uint32_t NullBrush = 0x80000005, NullPen = 0x80000008;
} // namespace emr

struct EmfRecord {
    uint32_t type = 0;
    QByteArray bytes; // the whole record, type and size included

    uint32_t size() const { return static_cast<uint32_t>(bytes.size()); }
    uint32_t u32(int offset) const;
    int32_t i32(int offset) const { return static_cast<int32_t>(u32(offset)); }
    uint16_t u16(int offset) const;
    int16_t i16(int offset) const { return static_cast<int16_t>(u16(offset)); }
    QString utf16(int offset, int chars) const;
    std::vector<int32_t> rect(int offset) const; // left, top, right, bottom
};

struct EmfFile {
    std::vector<EmfRecord> records;
    std::vector<std::string> problems; // structural faults found while reading

    std::vector<EmfRecord> ofType(uint32_t type) const;
    size_t count(uint32_t type) const { return ofType(type).size(); }
};

// Splits the data into records; a size that is not a positive multiple of four, or that runs
// past the end, is a problem and ends the reading.
EmfFile ReadEmf(const QByteArray& data);

// What is selected when a drawing record is played: the records that created the pen, brush and
// font (none for a stock object), and the stock object numbers otherwise.
struct EmfSelection {
    std::optional<EmfRecord> pen, brush, font;
    uint32_t stockPen = 0, stockBrush = 0;
};

// Plays the object records: every create uses a free slot below the header's handle count, every
// select names a live object or a stock one, every delete a live object that is not selected.
// Calls draw for every other record with the selection in force. Returns the faults found and
// the objects still alive at the end.
std::vector<std::string>
PlayObjects(const EmfFile& file,
            const std::function<void(const EmfRecord&, const EmfSelection&)>& draw = nullptr);
