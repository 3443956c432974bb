/*
 * Paints small pictures through PaintEmf, reads the bytes back with ReadEmf and compares record
 * counts and fields with values worked out by hand. Where the pen, brush or font matters, Drawings
 * replays the object records and pairs each drawing record with the selection in force, failing
 * the test if the replay reports a fault. Fields are addressed by their byte offset from the start
 * of the record, type and size included. Coordinates are expected in device pixels, after the
 * painter's transform.
 */
#include "EmfReader.h"
#include "EmfTestPicture.h"

#include <QFontMetricsF>
#include <QPainter>

#include <gtest/gtest.h>

namespace {
constexpr uint32_t PsGeometric = 0x10000, PsEndcapSquare = 0x100, PsEndcapFlat = 0x200,
                   PsJoinBevel = 0x1000, PsJoinRound = 0;

// Both members are copies, because the selection handed to the callback belongs to PlayObjects and
// changes as the replay goes on.
struct Drawn {
    EmfRecord record;
    EmfSelection selection;
};

// The drawing records of a picture with what was selected for each.
std::vector<Drawn> Drawings(const QByteArray& data, uint32_t type) {
    std::vector<Drawn> out;
    const auto faults = PlayObjects(ReadEmf(data), [&](const EmfRecord& r, const EmfSelection& s) {
        if (r.type == type) out.push_back({r, s});
    });
    // The message is evaluated only when the expectation fails, so front() is not reached on an
    // empty list.
    EXPECT_TRUE(faults.empty()) << faults.front();
    return out;
}

// Each point takes four bytes, a signed 16-bit x followed by y, so point i starts at offset + 4 *
// i.
std::vector<std::vector<int32_t>> Points16(const EmfRecord& r, int offset, int count) {
    std::vector<std::vector<int32_t>> pts;
    for (int i = 0; i < count; ++i)
        pts.push_back({r.i16(offset + 4 * i), r.i16(offset + 4 * i + 2)});
    return pts;
}

TEST(EmfRecords, KnownPictureHoldsItsShapes) {
    const QByteArray data = PaintEmf(300, 200, DrawKnownPicture);
    const EmfFile f = ReadEmf(data);
    EXPECT_EQ(f.count(emr::Ellipse), 5u);
    // The background, the yellow box and the frame; the fourth rectangle is turned and becomes a
    // polygon.
    EXPECT_EQ(f.count(emr::Rectangle), 3u);
    // One line across the top plus five styles at two widths make 11, each a MoveToEx and LineTo
    // pair.
    EXPECT_EQ(f.count(emr::MoveToEx), 11u);
    EXPECT_EQ(f.count(emr::LineTo), 11u);
    EXPECT_EQ(f.count(emr::Polyline16), 1u);
    EXPECT_EQ(f.count(emr::Polygon16), 2u); // the turned rectangle and the curve
    EXPECT_EQ(f.count(emr::ExtTextOutW), 2u);
    EXPECT_EQ(f.count(emr::StretchDIBits), 1u);

    const auto circles = Drawings(data, emr::Ellipse);
    ASSERT_EQ(circles.size(), 5u);
    for (int i = 0; i < 4; ++i) {
        const Drawn& c = circles[static_cast<size_t>(i)];
        // Box edges right and bottom are excluded: a 20-pixel rectangle spans 21 pixels.
        EXPECT_EQ(c.record.rect(8), (std::vector<int32_t>{20 + 30 * i, 60, 41 + 30 * i, 81}));
        // Stops the test here if a stock object is selected, since the optionals are dereferenced
        // below.
        ASSERT_TRUE(c.selection.brush && c.selection.pen);
        EXPECT_EQ(c.selection.brush->u32(16), 0x00FF00u); // solid green
        EXPECT_EQ(c.selection.brush->u32(12), 0u);
        EXPECT_EQ(c.selection.pen->u32(40), 0u); // black
    }
    // Drawn at the origin under translate(40, 150): the 30-pixel circle spans 31 pixels, so its
    // right edge is 40 + 31 = 71.
    EXPECT_EQ(circles[4].record.rect(8), (std::vector<int32_t>{40, 150, 71, 181}));
    // Colours keep red in the lowest byte, so (0, 255, 255) reads as 0xFFFF00.
    EXPECT_EQ(circles[4].selection.brush->u32(16), 0xFFFF00u); // cyan

    const auto lines = Drawings(data, emr::Polyline16);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].record.u32(24), 3u);
    EXPECT_EQ(Points16(lines[0].record, 28, 3),
              (std::vector<std::vector<int32_t>>{{200, 60}, {240, 85}, {280, 60}}));
    EXPECT_EQ(lines[0].selection.pen->u32(32), 2u); // width
}

TEST(EmfRecords, PenStylesWidthsAndColours) {
    struct Case {
        QPen pen;
        uint32_t style, width, color;
    };
    // Pens of width 1 are expected as a bare style number, and width 0 is recorded as 1. Wider
    // pens carry the geometric flag with cap and join; the 3-pixel pen sets neither, so Qt's
    // defaults, square cap and bevel join, are expected.
    const std::vector<Case> cases = {
        {QPen(Qt::red, 1, Qt::SolidLine), 0, 1, 0x0000FF},
        {QPen(Qt::green, 1, Qt::DashLine), 1, 1, 0x00FF00},
        {QPen(Qt::blue, 1, Qt::DotLine), 2, 1, 0xFF0000},
        {QPen(QColor(1, 2, 3), 1, Qt::DashDotLine), 3, 1, 0x030201},
        {QPen(Qt::black, 1, Qt::DashDotDotLine), 4, 1, 0},
        {QPen(Qt::black, 0), 0, 1, 0},
        {QPen(Qt::black, 3, Qt::DashLine), PsGeometric | 1 | PsEndcapSquare | PsJoinBevel, 3, 0},
        {QPen(Qt::black, 2, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin),
         PsGeometric | PsEndcapFlat | PsJoinRound, 2, 0},
    };
    for (const Case& c : cases) {
        const auto lines = Drawings(PaintEmf(50, 50,
                                             [&](QPainter& p) {
                                                 p.setPen(c.pen);
                                                 p.drawLine(5, 5, 40, 5);
                                             }),
                                    emr::LineTo);
        ASSERT_EQ(lines.size(), 1u);
        const auto& pen = lines[0].selection.pen;
        ASSERT_TRUE(pen) << c.style;
        EXPECT_EQ(pen->u32(28), c.style);
        EXPECT_EQ(pen->u32(32), c.width);
        EXPECT_EQ(pen->u32(36), 0u); // solid pen brush
        EXPECT_EQ(pen->u32(40), c.color);
    }
}

TEST(EmfRecords, BrushesAndTheNullPen) {
    struct Case {
        QPen pen;
        QBrush brush;
        bool created;
        uint32_t style, color, hatch;
    };
    const std::vector<Case> cases = {
        {QPen(Qt::NoPen), QBrush(Qt::red), true, 0, 0x0000FF, 0},
        {QPen(Qt::NoPen), QBrush(Qt::blue, Qt::CrossPattern), true, 2, 0xFF0000, 4},
        {QPen(Qt::black), QBrush(Qt::NoBrush), false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        const auto rects = Drawings(PaintEmf(50, 50,
                                             [&](QPainter& p) {
                                                 p.setPen(c.pen);
                                                 p.setBrush(c.brush);
                                                 p.drawEllipse(QRect(5, 5, 10, 10));
                                             }),
                                    emr::Ellipse);
        ASSERT_EQ(rects.size(), 1u);
        const EmfSelection& s = rects[0].selection;
        // Qt::NoPen must select the stock null pen and create no object, while any other style
        // must have a creating record.
        EXPECT_EQ(s.pen.has_value(), c.pen.style() != Qt::NoPen);
        if (!s.pen) {
            EXPECT_EQ(s.stockPen, emr::NullPen);
        }
        ASSERT_EQ(s.brush.has_value(), c.created);
        if (!c.created) {
            EXPECT_EQ(s.stockBrush, emr::NullBrush);
            // A stock brush has no creating record, so there are no fields to compare.
            continue;
        }
        EXPECT_EQ(s.brush->u32(12), c.style);
        EXPECT_EQ(s.brush->u32(16), c.color);
        EXPECT_EQ(s.brush->u32(20), c.hatch);
    }
}

TEST(EmfRecords, TransformsMoveShapes) {
    // translate(50, 20): an ellipse moves; scale(2, 3): a rectangle grows; a line moves.
    const QByteArray data = PaintEmf(200, 200, [](QPainter& p) {
        p.translate(50, 20);
        p.drawEllipse(QRect(0, 0, 10, 10));
        p.drawLine(0, 0, 10, 0);
        p.resetTransform();
        p.scale(2, 3);
        p.drawRect(QRect(1, 1, 5, 5));
        p.resetTransform();
        p.translate(100, 100);
        p.rotate(90);
        p.drawRect(QRectF(0, 0, 10, 5));
    });
    const EmfFile f = ReadEmf(data);
    ASSERT_EQ(f.count(emr::Ellipse), 1u);
    // The right edge is 50 + 10 + 1 = 61 and the bottom 20 + 10 + 1 = 31, the one being the
    // excluded edge.
    EXPECT_EQ(f.ofType(emr::Ellipse)[0].rect(8), (std::vector<int32_t>{50, 20, 61, 31}));
    EXPECT_EQ(f.ofType(emr::MoveToEx)[0].i32(8), 50);
    EXPECT_EQ(f.ofType(emr::MoveToEx)[0].i32(12), 20);
    EXPECT_EQ(f.ofType(emr::LineTo)[0].i32(8), 60);
    EXPECT_EQ(f.ofType(emr::LineTo)[0].i32(12), 20);
    ASSERT_EQ(f.count(emr::Rectangle), 1u);
    // The corners are scaled first and the excluded pixel is added afterwards: right is (1 + 5) *
    // 2 + 1 = 13, bottom (1 + 5) * 3 + 1 = 19.
    EXPECT_EQ(f.ofType(emr::Rectangle)[0].rect(8), (std::vector<int32_t>{2, 3, 13, 19}));
    // Turned by 90 degrees, (x, y) becomes (-y, x): a polygon of the mapped corners.
    ASSERT_EQ(f.count(emr::Polygon16), 1u);
    // Taken by value because ofType returns a temporary vector; a reference to its element would
    // dangle. The corner (10, 5) turns to (-5, 10) and, moved by 100, lands on (95, 110).
    const EmfRecord turned = f.ofType(emr::Polygon16)[0];
    ASSERT_EQ(turned.u32(24), 5u);
    EXPECT_EQ(Points16(turned, 28, 4),
              (std::vector<std::vector<int32_t>>{{100, 100}, {100, 110}, {95, 110}, {95, 100}}));
}

TEST(EmfRecords, TextKeepsFontColourAndAdvances) {
    // Greek and a character outside the BMP: Qt draws each script run as its own text item.
    const QString text = QString::fromUtf8("Größe α 𝛂");
    const QByteArray data = PaintEmf(300, 100, [&](QPainter& p) {
        p.setPen(QColor(10, 20, 30));
        p.setFont(QFont("Arial", 10));
        p.drawText(20, 40, text);
        QFont big("Arial", 14);
        big.setBold(true);
        big.setItalic(true);
        p.setFont(big);
        p.translate(100, 10);
        p.scale(2, 2);
        p.drawText(0, 30, "Pan");
    });
    const EmfFile f = ReadEmf(data);
    // Both strings are drawn with the same pen colour, so a single record has to serve them. Red
    // 0x0A is in the low byte, giving 0x1E140A.
    ASSERT_EQ(f.count(emr::SetTextColor), 1u);
    EXPECT_EQ(f.ofType(emr::SetTextColor)[0].u32(8), 0x1E140Au);
    ASSERT_EQ(f.count(emr::SetTextAlign), 1u);
    EXPECT_EQ(f.ofType(emr::SetTextAlign)[0].u32(8), 24u); // baseline, left
    auto texts = Drawings(data, emr::ExtTextOutW);
    // The number of runs in the first string is left open; at least one is needed besides "Pan",
    // which is drawn last.
    ASSERT_GE(texts.size(), 2u);
    // Must be a copy, since pop_back destroys the element. Afterwards texts holds only the runs of
    // the first string.
    const Drawn pan = texts.back();
    texts.pop_back();

    // The runs join up to the text, each starting where the advances of the runs before end.
    QString joined;
    int x = 20;
    for (const Drawn& d : texts) {
        const EmfRecord& t = d.record;
        EXPECT_NEAR(t.i32(36), x, 1); // reference point on the baseline
        EXPECT_EQ(t.i32(40), 40);
        // The count is in UTF-16 units, so the character outside the BMP counts twice and has two
        // advances. The string and advance offsets at 48 and 72 are relative to the record's
        // start.
        const int n = static_cast<int>(t.u32(44));
        joined += t.utf16(static_cast<int>(t.u32(48)), n); // UTF-16 code units
        for (int i = 0; i < n; ++i)
            x += t.i32(static_cast<int>(t.u32(72)) + 4 * i);
    }
    EXPECT_EQ(joined, text);
    QImage at96(1, 1, QImage::Format_RGB32); // 96 dpi, as the metafile's device
    // 96 dots per inch / 0.0254 metres is about 3780. Measuring against this image keeps the
    // screen's own resolution out of the expected width.
    at96.setDotsPerMeterX(3780);
    at96.setDotsPerMeterY(3780);
    // Advances are whole pixels in the record, so their sum may drift a little from the fractional
    // width.
    EXPECT_NEAR(x - 20, QFontMetricsF(QFont("Arial", 10), &at96).horizontalAdvance(text), 2.0);

    const EmfRecord& font = *texts.front().selection.font;
    EXPECT_EQ(font.size(), 332u);
    // 10 * 96 / 72 = 13.33, rounded to 13; the negative sign marks an em height.
    EXPECT_EQ(font.i32(12), -13); // 10 points at 96 dpi, as an em height
    EXPECT_EQ(font.i32(28), 400);
    EXPECT_EQ(font.utf16(40, 6), QString("Arial") + QChar(0));

    // Scaled by 2: twice the height of 14 points; bold and italic.
    EXPECT_EQ(pan.record.i32(36), 100);
    // The baseline point (0, 30) is scaled by 2 and then moved by (100, 10): y is 30 * 2 + 10 =
    // 70.
    EXPECT_EQ(pan.record.i32(40), 70);
    EXPECT_EQ(pan.record.utf16(static_cast<int>(pan.record.u32(48)), 3), "Pan");
    const EmfRecord& font2 = *pan.selection.font;
    // 14 * 96 / 72 * 2 = 37.33 gives 37. Rounding before scaling would give 19 * 2 = 38.
    EXPECT_EQ(font2.i32(12), -37);
    EXPECT_EQ(font2.i32(28), 700);
    EXPECT_EQ(static_cast<uint8_t>(font2.bytes[32]), 1); // italic
}

TEST(EmfRecords, ImagesAsBottomUpDibs) {
    const QImage img = KnownImage();
    const QByteArray data = PaintEmf(100, 100, [&](QPainter& p) {
        p.translate(10, 10);
        p.drawImage(QRect(0, 0, 8, 6), img);
        p.drawImage(QRectF(20, 20, 40, 40), img, QRectF(1, 1, 2, 2));
        p.resetTransform();
        p.translate(100, 0);
        // Now x maps to 100 - x, so the span 0 to 4 lands on 96 to 100. The expected record keeps
        // a positive width and holds the mirrored pixels instead.
        p.scale(-1, 1); // mirrored left to right
        p.drawImage(QRect(0, 50, 4, 3), img);
    });
    const EmfFile f = ReadEmf(data);
    const auto dibs = f.ofType(emr::StretchDIBits);
    ASSERT_EQ(dibs.size(), 3u);
    struct Expect {
        std::vector<int32_t> dest; // x, y, cx, cy
        QRect source;
        QImage image;
    };
    const Expect expect[] = {{{10, 10, 8, 6}, img.rect(), img},
                             {{30, 30, 40, 40}, QRect(1, 1, 2, 2), img},
                             {{96, 50, 4, 3}, img.rect(), img.mirrored(true, false)}};
    for (size_t k = 0; k < 3; ++k) {
        const EmfRecord& d = dibs[k];
        // Only the source part is expected in the record: the second image stores 2 x 2 pixels,
        // not the whole 4 x 3.
        const QRect src = expect[k].source;
        EXPECT_EQ((std::vector<int32_t>{d.i32(24), d.i32(28), d.i32(72), d.i32(76)}),
                  expect[k].dest);
        EXPECT_EQ(d.i32(40), src.width());
        EXPECT_EQ(d.i32(44), src.height());
        const int bmi = static_cast<int>(d.u32(48)), bits = static_cast<int>(d.u32(56));
        EXPECT_EQ(d.u32(bmi), 40u);
        EXPECT_EQ(d.i32(bmi + 4), src.width());
        EXPECT_EQ(d.i32(bmi + 8), src.height()); // positive: bottom-up rows
        EXPECT_EQ(d.u16(bmi + 14), 24);
        EXPECT_EQ(d.u32(bmi + 16), 0u);
        // Rows are padded to a multiple of four bytes: 4 pixels need 12 bytes and stay at 12,
        // while 2 pixels need 6 and take 8.
        const int stride = (3 * src.width() + 3) / 4 * 4;
        EXPECT_EQ(d.u32(60), static_cast<uint32_t>(stride * src.height()));
        for (int y = 0; y < src.height(); ++y)
            for (int x = 0; x < src.width(); ++x) {
                // The top row is stored last: with 3 rows of 12 bytes, y = 0 starts 24 bytes into
                // the bits. Each pixel is blue, green, red, hence the reversed indices below.
                const int at = bits + (src.height() - 1 - y) * stride + 3 * x;
                const QRgb want = expect[k].image.pixel(src.x() + x, src.y() + y);
                EXPECT_EQ(qRgb(static_cast<uint8_t>(d.bytes[at + 2]),
                               static_cast<uint8_t>(d.bytes[at + 1]),
                               static_cast<uint8_t>(d.bytes[at])),
                          want)
                    << x << "," << y;
            }
    }
}

TEST(EmfRecords, ClipRectanglesFollowThePainter) {
    const QByteArray data = PaintEmf(100, 100, [](QPainter& p) {
        p.setClipRect(QRect(10, 10, 50, 40));
        p.drawLine(0, 0, 99, 99);
        p.setClipping(false);
        p.drawLine(0, 99, 99, 0);
        p.save();
        p.translate(5, 5);
        p.setClipRect(QRect(0, 0, 10, 10));
        p.drawLine(0, 0, 20, 20);
        // Brings back the state saved while clipping was off, so the last line must again be drawn
        // unclipped.
        p.restore();
        p.drawLine(0, 0, 20, 20);
    });
    const EmfFile f = ReadEmf(data);
    std::vector<std::string> seen;
    // Only clip and line records are noted, in file order, because the test is about which clip is
    // in force when each line is drawn.
    for (const EmfRecord& r : f.records) {
        if (r.type == emr::IntersectClipRect) {
            const auto c = r.rect(8);
            seen.push_back("clip " + std::to_string(c[0]) + " " + std::to_string(c[1]) + " " +
                           std::to_string(c[2]) + " " + std::to_string(c[3]));
        }
        if (r.type == emr::ExtSelectClipRgn)
            seen.push_back(r.u32(8) == 0 && r.u32(12) == 5 ? "reset" : "region");
        if (r.type == emr::LineTo) seen.push_back("line");
    }
    // IntersectClipRect can only narrow the current clip, so a reset must come before each new
    // rectangle. The edges are plain sums without the extra pixel of drawn shapes: 10 + 50 = 60
    // and 10 + 40 = 50.
    EXPECT_EQ(seen, (std::vector<std::string>{"reset", "clip 10 10 60 50", "line", "reset", "line",
                                              "reset", "clip 5 5 15 15", "line", "reset", "line"}));
}
} // namespace
