/*
 * Keeps the painter's state and turns its draw calls into metafile records. updateState mostly
 * just remembers what changed; a draw call then brings the device context up to date through
 * syncClip, selectStroke and selectFill before it appends its shape, so a pen or brush that no
 * shape uses leaves no record. Coordinates are mapped and rounded here, and shapes carry bounds
 * that allow for the pen's width. Between sessions the painter state is reset in begin and the
 * created objects are dropped in end, while stream and slot table live on.
 */
#include "plot/devices/EmfPaintEngine.h"

#include "plot/devices/EmfStyles.h"
#include "plot/devices/OpaqueImage.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainterPath>
#include <QPixmap>
#include <QTextItem>

#include <algorithm>
#include <cmath>

namespace {
// Every feature but perspective: the engine draws them all itself (some approximately, such as
// gradients as solid colours), so QPainter never rasterizes a primitive behind our back.
const QPaintEngine::PaintEngineFeatures EngineFeatures =
    QPaintEngine::PaintEngineFeatures(QPaintEngine::AllFeatures) &
    ~QPaintEngine::PaintEngineFeatures(QPaintEngine::PerspectiveTransform);

// The clamp keeps the rounded value well inside 32 bits, with room for the pixels that callers add
// for edges and pen widths. NaN and infinities become 0.
int32_t Pixel(double v) {
    if (!std::isfinite(v)) return 0;
    return static_cast<int32_t>(std::lround(std::clamp(v, -1e9, 1e9)));
}

// A rectangle in the format's box form: right and bottom edges excluded.
EmfRect Box(const QRectF& r) {
    // The edges are rounded one by one, not the size: left 10.4 and width 5.2 give 10 and 16, so
    // rectangles that share an edge still meet after rounding.
    const QRectF n = r.normalized();
    return {Pixel(n.left()), Pixel(n.top()), Pixel(n.right()), Pixel(n.bottom())};
}

EmfRect Inclusive(const EmfRect& box) {
    return {box.left, box.top, box.right - 1, box.bottom - 1};
}

EmfRect Grown(const EmfRect& r, int32_t by) {
    return {r.left - by, r.top - by, r.right + by, r.bottom + by};
}
} // namespace

EmfPaintEngine::EmfPaintEngine() : QPaintEngine(EngineFeatures) {}

bool EmfPaintEngine::begin(QPaintDevice*) {
    // A new painter starts from QPainter's defaults; it sends the states it changes.
    pen_ = QPen();
    brush_ = QBrush();
    transform_ = QTransform();
    bgMode_ = Qt::TransparentMode;
    bgBrush_ = QBrush(Qt::white);
    clip_ = QRegion();
    clipSet_ = false;
    clipEnabled_ = true;
    setActive(true);
    return true;
}

bool EmfPaintEngine::end() {
    // Must come while the stream still takes this session's records: the deletions are records
    // themselves.
    dc_.releaseAll();
    setActive(false);
    return true;
}

void EmfPaintEngine::updateState(const QPaintEngineState& state) {
    const DirtyFlags flags = state.state();
    if (flags & DirtyPen) pen_ = state.pen();
    if (flags & DirtyBrush) brush_ = state.brush();
    // The transform has to be stored before updateClip runs, because a clip sent in the same
    // update is given in the new coordinates.
    if (flags & DirtyTransform) transform_ = state.transform();
    if (flags & DirtyBackgroundMode) bgMode_ = state.backgroundMode();
    if (flags & DirtyBackground) bgBrush_ = state.backgroundBrush();
    if (flags & (DirtyClipPath | DirtyClipRegion | DirtyClipEnabled)) updateClip(state);
}

// QPainter gives clips in the coordinates of the transform sent with them; a save/restore replays
// them from a reset (NoClip). A clip applies while one is set and clipping is enabled.
void EmfPaintEngine::updateClip(const QPaintEngineState& state) {
    const DirtyFlags flags = state.state();
    if (flags & DirtyClipPath) {
        // Mapped to device pixels at once, so later changes of the transform leave the clip where
        // it is.
        const QPainterPath path = transform_.map(state.clipPath());
        combineClip(QRegion(path.toFillPolygon().toPolygon(), path.fillRule()),
                    state.clipOperation());
    }
    if (flags & DirtyClipRegion)
        combineClip(transform_.map(state.clipRegion()), state.clipOperation());
    if (flags & DirtyClipEnabled) clipEnabled_ = state.isClipEnabled();
}

void EmfPaintEngine::combineClip(const QRegion& region, Qt::ClipOperation op) {
    switch (op) {
    case Qt::NoClip:
        clip_ = QRegion();
        clipSet_ = false;
        break;
    case Qt::ReplaceClip:
        clip_ = region;
        clipSet_ = true;
        break;
    case Qt::IntersectClip:
        // With no clip set the whole picture is visible, so the intersection is the region itself.
        // Intersecting with the empty clip_ instead would hide everything.
        clip_ = clipSet_ ? clip_.intersected(region) : region;
        clipSet_ = true;
        break;
    }
}

void EmfPaintEngine::syncClip() {
    std::vector<EmfRect> boxes;
    if (clipSet_ && clipEnabled_) {
        // QRect::right() is left + width - 1, but the boxes exclude their right edge: a rectangle
        // at 10 of width 5 must end at 15, not 14. The bottom edge is treated alike.
        for (const QRect& r : clip_)
            boxes.push_back({r.left(), r.top(), r.left() + r.width(), r.top() + r.height()});
        if (boxes.empty()) boxes.push_back({0, 0, 0, 0}); // an empty clip hides everything
    }
    dc_.setClip(boxes);
}

// On false nothing has been written, not even the clip, so a caller that goes on to fill must do
// both clip and pen itself, as selectFill does.
bool EmfPaintEngine::selectStroke() {
    const auto pen = ToEmfPen(pen_, transform_);
    if (!pen) return false;
    syncClip();
    dc_.selectPen(pen);
    // Opaque mode fills the gaps of dashed lines with the background colour, as in Qt.
    if (bgMode_ == Qt::OpaqueMode) {
        dc_.setBkMode(Gdi::Opaque);
        dc_.setBkColor(ToEmfColor(bgBrush_.color()));
    } else {
        dc_.setBkMode(Gdi::Transparent);
    }
    return true;
}

void EmfPaintEngine::selectFill(bool withPen) {
    if (!withPen || !selectStroke()) {
        syncClip();
        // Without the null pen, a shape filled now would be outlined with whatever pen was
        // selected before.
        dc_.selectPen(std::nullopt);
    }
    dc_.selectBrush(ToEmfBrush(brush_));
}

EmfPoint EmfPaintEngine::map(const QPointF& p) const {
    const QPointF m = transform_.map(p);
    return {Pixel(m.x()), Pixel(m.y())};
}

std::vector<EmfPoint> EmfPaintEngine::map(const QPolygonF& polygon) const {
    std::vector<EmfPoint> points;
    points.reserve(static_cast<size_t>(polygon.size()));
    for (const QPointF& p : polygon)
        points.push_back(map(p));
    return points;
}

// How far a stroke reaches beyond its centre line, in whole pixels.
int32_t EmfPaintEngine::halfPen() const {
    // A pen of 1 pixel gives 0, one of 3 gives 1 and one of 4 gives 2.
    return static_cast<int32_t>(std::floor(PenWidthPixels(pen_, transform_) / 2));
}

// Points enter as boxes of a single pixel with both edges included. A line from (2, 3) to (8, 3)
// gives {2, 3, 8, 3}, and a pen 3 pixels wide grows that to {1, 2, 9, 4}.
EmfRect EmfPaintEngine::strokeBounds(const std::vector<std::vector<EmfPoint>>& polys) const {
    EmfRect r;
    for (const auto& poly : polys)
        for (const EmfPoint& p : poly)
            r = r.united({p.x, p.y, p.x, p.y});
    if (r.empty() || pen_.style() == Qt::NoPen) return r;
    return Grown(r, halfPen());
}

void EmfPaintEngine::drawLines(const QLineF* lines, int count) {
    if (!selectStroke()) return;
    for (int i = 0; i < count; ++i) {
        const EmfPoint a = map(lines[i].p1()), b = map(lines[i].p2());
        AppendMoveTo(stream_, a);
        AppendLineTo(stream_, b, strokeBounds({{a, b}}));
    }
}

// For a rectangle at (10, 10) of 20 x 5 the rounded box {10, 10, 30, 15} becomes {10, 10, 31, 16},
// and its inclusive bounds are {10, 10, 30, 15} before the pen's reach is added. Callers must
// check axisAligned first, since mapRect would turn a rotated shape into its bounding box.
void EmfPaintEngine::drawBox(EmfRecordType type, const QRectF& r) {
    if (pen_.style() == Qt::NoPen && brush_.style() == Qt::NoBrush) return;
    // The format leaves out a box's right and bottom edges, where QPainter draws (with a pen)
    // or fills (without) up to them: the box reaches one pixel further.
    EmfRect box = Box(transform_.mapRect(r));
    box.right += 1;
    box.bottom += 1;
    selectFill(true);
    EmfRect bounds = Inclusive(box);
    if (pen_.style() != Qt::NoPen) bounds = Grown(bounds, halfPen());
    AppendBoxRecord(stream_, type, box, bounds);
}

void EmfPaintEngine::drawRects(const QRectF* rects, int count) {
    for (int i = 0; i < count; ++i) {
        if (axisAligned()) {
            drawBox(EmfRecordType::Rectangle, rects[i]);
        } else {
            // No fill mode is set, as a parallelogram doesn't cross itself and both modes fill it
            // alike.
            drawPolygons({map(QPolygonF(rects[i]))}, true);
        }
    }
}

void EmfPaintEngine::drawEllipse(const QRectF& r) {
    if (axisAligned()) {
        drawBox(EmfRecordType::Ellipse, r);
        return;
    }
    QPainterPath path;
    path.addEllipse(r);
    // The path is still in logical coordinates; drawPath applies the transform.
    drawPath(path);
}

// Expects points in device pixels. Closed polygons take pen and brush, open ones the pen alone; a
// caller whose polygons may overlap or cross themselves sets the fill mode beforehand.
void EmfPaintEngine::drawPolygons(const std::vector<std::vector<EmfPoint>>& polys, bool closed) {
    if (polys.empty()) return;
    if (!closed) {
        if (selectStroke()) AppendPoly(stream_, false, polys, strokeBounds(polys));
        return;
    }
    if (pen_.style() == Qt::NoPen && brush_.style() == Qt::NoBrush) return;
    selectFill(true);
    AppendPoly(stream_, true, polys, strokeBounds(polys));
}

void EmfPaintEngine::drawPolygon(const QPointF* points, int count, PolygonDrawMode mode) {
    if (count < 2) return;
    const QPolygonF polygon(QList<QPointF>(points, points + count));
    // A polyline has no inside, so the mode is left as it is.
    if (mode != PolylineMode)
        dc_.setPolyFillMode(mode == WindingMode ? Gdi::Winding : Gdi::Alternate);
    drawPolygons({map(polygon)}, mode != PolylineMode);
}

void EmfPaintEngine::drawPath(const QPainterPath& path) {
    std::vector<std::vector<EmfPoint>> polys;
    bool allClosed = true;
    // The polygons come back already transformed, so their points are only rounded; sending them
    // through map would apply the transform twice.
    for (const QPolygonF& sub : path.toSubpathPolygons(transform_)) {
        if (sub.size() < 2) continue;
        // A single open subpath sends the whole path the two-step way below. Closed subpaths lose
        // nothing there: their last point repeats the first, so the open stroke still goes all the
        // way round.
        allClosed = allClosed && sub.isClosed();
        std::vector<EmfPoint> points;
        for (const QPointF& p : sub)
            points.push_back({Pixel(p.x()), Pixel(p.y())});
        polys.push_back(std::move(points));
    }
    if (polys.empty()) return;
    const bool fill = brush_.style() != Qt::NoBrush;
    dc_.setPolyFillMode(path.fillRule() == Qt::WindingFill ? Gdi::Winding : Gdi::Alternate);
    if (fill && allClosed) {
        drawPolygons(polys, true);
        return;
    }
    // Open subpaths are filled as if closed but stroked open.
    if (fill) {
        selectFill(false);
        AppendPoly(stream_, true, polys, strokeBounds(polys));
    }
    drawPolygons(polys, false);
}

void EmfPaintEngine::drawPoints(const QPointF* points, int count) {
    const auto pen = ToEmfPen(pen_, transform_);
    if (!pen) return;
    const double w = PenWidthPixels(pen_, transform_);
    syncClip();
    for (int i = 0; i < count; ++i) {
        const EmfPoint p = map(points[i]);
        // Thin pens set one pixel in the pen's colour, which needs neither pen nor brush selected.
        if (w < 1.5) {
            AppendSetPixel(stream_, p, pen->color);
            continue;
        }
        // A wide pen's point is a dot of the pen's width, round with round caps.
        const int32_t half = static_cast<int32_t>(std::lround(w / 2));
        // The half width is the same on both sides of the centre pixel: for a pen of 4, half is 2
        // and the box runs from x - 2 to x + 3.
        const EmfRect box{p.x - half, p.y - half, p.x + half + 1, p.y + half + 1};
        // The dot is a filled shape, so the pen's colour goes into a brush. From the second point
        // on both selections are already current and write nothing.
        dc_.selectPen(std::nullopt);
        dc_.selectBrush(EmfBrush{Gdi::BsSolid, pen->color, 0});
        AppendBoxRecord(stream_,
                        pen_.capStyle() == Qt::RoundCap ? EmfRecordType::Ellipse
                                                        : EmfRecordType::Rectangle,
                        box, Inclusive(box));
    }
}

void EmfPaintEngine::drawPixmap(const QRectF& r, const QPixmap& pm, const QRectF& sr) {
    drawImage(r, pm.toImage(), sr);
}

void EmfPaintEngine::drawImage(const QRectF& r, const QImage& image, const QRectF& sr,
                               Qt::ImageConversionFlags) {
    // A fractional source is widened to whole pixels, then cut to the image.
    const QRect source = sr.toAlignedRect().intersected(image.rect());
    if (source.isEmpty() || r.isEmpty()) return;
    QImage part = source == image.rect() ? image : image.copy(source);
    EmfRect box;
    // mapRect returns a box of positive size, so a flip shows only in the signs of m11 and m22.
    if (axisAligned()) {
        box = Box(transform_.mapRect(r));
        // A negative scale mirrors the picture.
        if (transform_.m11() < 0 || transform_.m22() < 0)
            part = part.mirrored(transform_.m11() < 0, transform_.m22() < 0);
    } else {
        // Turned or sheared: the image is transformed here and placed over its bounding box.
        const QTransform t =
            QTransform::fromScale(r.width() / part.width(), r.height() / part.height()) *
            QTransform::fromTranslate(r.x(), r.y()) * transform_;
        // Here t leads from image pixels to the target rectangle and on to the device, in that
        // order. QImage::transformed drops the shift in t, so the position comes from this box.
        box = Box(t.mapRect(QRectF(0, 0, part.width(), part.height())));
        // The turned picture doesn't fill its bounding box; the alpha channel lets the corners be
        // transparent.
        part = part.convertToFormat(QImage::Format_ARGB32_Premultiplied)
                   .transformed(t, Qt::SmoothTransformation);
    }
    // A picture that rounds to no width or height has nothing to show.
    if (box.right <= box.left || box.bottom <= box.top) return;
    syncClip();
    dc_.setStretchBltMode(Gdi::ColorOnColor);
    AppendStretchDIBits(stream_, box, OpaqueImage(part));
}

void EmfPaintEngine::drawTextItem(const QPointF& p, const QTextItem& item) {
    const QString text = item.text();
    if (text.isEmpty()) return;
    const QFont font = item.font();
    const QFontMetricsF fm(font, paintDevice());
    // pixelSize() is -1 for a font set in points; then 12 points at 96 dpi make 12 * 96 / 72 = 16
    // pixels.
    const double pixelSize = font.pixelSize() > 0
                                 ? font.pixelSize()
                                 : font.pointSizeF() * paintDevice()->logicalDpiY() / 72.0;
    syncClip();
    dc_.selectFont(ToEmfFont(font, pixelSize, fm.averageCharWidth(), transform_));
    dc_.setTextColor(ToEmfColor(pen_.color()));
    dc_.setBkMode(Gdi::Transparent); // QPainter fills an opaque background itself
    // p lies on the baseline, so the record's reference point has to as well.
    dc_.setTextAlign(Gdi::TaBaseline);

    // Advances along the baseline, rounded so that they add up to the scaled width of the text.
    const double sx = std::hypot(transform_.m11(), transform_.m12());
    std::vector<int32_t> advances(static_cast<size_t>(text.size()), 0);
    int32_t previous = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // The first half of a surrogate pair keeps advance 0, and the second half receives the
        // width of the whole character.
        if (text.at(i).isHighSurrogate() && i + 1 < text.size()) continue; // measured with its pair
        // Measures the text up to here, not the single character. Ends at 5.4, 10.8 and 16.2 round
        // to 5, 11 and 16, so the advances are 5, 6 and 5; rounding three widths of 5.4 separately
        // would add up to 15.
        const int32_t end = Pixel(fm.horizontalAdvance(text.left(i + 1)) * sx);
        advances[static_cast<size_t>(i)] = end - previous;
        previous = end;
    }
    // Runs from the ascent above the baseline to the descent below it; for turned text the bounds
    // are the box around the mapped rectangle.
    const QRectF extent(p.x(), p.y() - item.ascent(), item.width(), item.ascent() + item.descent());
    AppendTextOut(stream_, map(p), text, advances, Inclusive(Box(transform_.mapRect(extent))));
}
