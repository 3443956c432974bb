#pragma once
#include "plot/devices/EmfRecordStream.h"

#include <QImage>
#include <QString>

#include <cstdint>
#include <vector>

// Record types of the enhanced metafile format that this writer emits.
enum class EmfRecordType : uint32_t {
    Header = 1,
    Polygon = 3,
    Polyline = 4,
    PolyPolyline = 7,
    PolyPolygon = 8,
    Eof = 14,
    SetPixelV = 15,
    SetBkMode = 18,
    SetPolyFillMode = 19,
    SetStretchBltMode = 21,
    SetTextAlign = 22,
    SetTextColor = 24,
    SetBkColor = 25,
    MoveToEx = 27,
    IntersectClipRect = 30,
    SelectObject = 37,
    CreateBrushIndirect = 39,
    DeleteObject = 40,
    Ellipse = 42,
    Rectangle = 43,
    LineTo = 54,
    ExtSelectClipRgn = 75,
    StretchDIBits = 81,
    ExtCreateFontIndirectW = 82,
    ExtTextOutW = 84,
    Polygon16 = 86,
    Polyline16 = 87,
    PolyPolyline16 = 90,
    PolyPolygon16 = 91,
    ExtCreatePen = 95,
};

// GDI values the records carry.
namespace Gdi {
constexpr uint32_t Transparent = 1, Opaque = 2; // background modes
constexpr uint32_t Alternate = 1, Winding = 2;  // polygon fill modes
constexpr uint32_t ColorOnColor = 3;            // stretch mode
constexpr uint32_t TaBaseline = 24;             // text alignment, left
constexpr uint32_t RgnCopy = 5;                 // clip region mode
constexpr uint32_t PsSolid = 0, PsDash = 1, PsDot = 2, PsDashDot = 3, PsDashDotDot = 4,
                   PsUserStyle = 7;
constexpr uint32_t PsEndcapRound = 0, PsEndcapSquare = 0x100, PsEndcapFlat = 0x200;
constexpr uint32_t PsJoinRound = 0, PsJoinBevel = 0x1000, PsJoinMiter = 0x2000;
constexpr uint32_t PsGeometric = 0x10000;
constexpr uint32_t BsSolid = 0, BsHatched = 2;
constexpr uint32_t HsHorizontal = 0, HsVertical = 1, HsFDiagonal = 2, HsBDiagonal = 3, HsCross = 4,
                   HsDiagCross = 5;
constexpr uint32_t StockWhiteBrush = 0x80000000, StockNullBrush = 0x80000005,
                   StockBlackPen = 0x80000007, StockNullPen = 0x80000008,
                   StockSystemFont = 0x8000000D;
} // namespace Gdi

// A colour as the format stores it: red + 256 green + 65536 blue.
using EmfColor = uint32_t;

struct EmfPen {
    uint32_t style = Gdi::PsSolid; // line style with the geometric, end-cap and join flags
    uint32_t width = 1;
    EmfColor color = 0;
    std::vector<uint32_t> dashes; // dash and gap lengths of a user style
    bool operator==(const EmfPen&) const = default;
};

struct EmfBrush {
    uint32_t style = Gdi::BsSolid;
    EmfColor color = 0;
    uint32_t hatch = 0;
    bool operator==(const EmfBrush&) const = default;
};

struct EmfFont {
    int32_t height = -16; // negative: the character (em) height in pixels
    int32_t width = 0;
    int32_t escapement = 0; // tenths of a degree, counter-clockwise
    int32_t weight = 400;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    QString face;
    bool operator==(const EmfFont&) const = default;
};

// What the header describes besides the record totals.
struct EmfHeaderInfo {
    int width = 0; // picture size in pixels at 96 dpi
    int height = 0;
    EmfRect bounds;               // the pixels drawn on, inclusive
    QString application, picture; // the description; both empty for none
    uint32_t bytes = 0;           // the whole file
    uint32_t records = 0;         // header and end record included
    uint16_t handles = 1;         // object table slots, slot 0 included
};

// The header record; its size is a multiple of four.
QByteArray EmfHeaderRecord(const EmfHeaderInfo& info);
// Size in bytes of the header record for a description.
uint32_t EmfHeaderSize(const QString& application, const QString& picture);
// The end-of-file record (no palette).
QByteArray EmfEofRecord();

void AppendValueRecord(EmfRecordStream& s, EmfRecordType type, uint32_t value);
void AppendSelectObject(EmfRecordStream& s, uint32_t handle);
void AppendDeleteObject(EmfRecordStream& s, uint32_t handle);
void AppendExtCreatePen(EmfRecordStream& s, uint32_t handle, const EmfPen& pen);
void AppendCreateBrush(EmfRecordStream& s, uint32_t handle, const EmfBrush& brush);
void AppendCreateFont(EmfRecordStream& s, uint32_t handle, const EmfFont& font);

// Drawing records add their bounds to the stream's bounds.
void AppendMoveTo(EmfRecordStream& s, EmfPoint p);
void AppendLineTo(EmfRecordStream& s, EmfPoint p, const EmfRect& bounds);
// Polylines and polygons use 16-bit coordinates when every point fits.
void AppendPoly(EmfRecordStream& s, bool closed, const std::vector<std::vector<EmfPoint>>& polys,
                const EmfRect& bounds);
// An ellipse or rectangle in a box whose right and bottom edges are excluded.
void AppendBoxRecord(EmfRecordStream& s, EmfRecordType type, const EmfRect& box,
                     const EmfRect& bounds);
void AppendSetPixel(EmfRecordStream& s, EmfPoint p, EmfColor color);
// Text at a baseline reference point, with the advance of every UTF-16 code unit.
void AppendTextOut(EmfRecordStream& s, EmfPoint reference, const QString& text,
                   const std::vector<int32_t>& advances, const EmfRect& bounds);
// The image stretched into the box (right and bottom excluded), as a 24-bit bottom-up DIB.
void AppendStretchDIBits(EmfRecordStream& s, const EmfRect& box, const QImage& image);
void AppendIntersectClipRect(EmfRecordStream& s, const EmfRect& box);
// Replaces the clip region by the union of rectangles (boxes), or resets it when there is none.
void AppendSelectClipRegion(EmfRecordStream& s, const std::vector<EmfRect>& boxes);
