#pragma once
#include "plot/devices/EmfDeviceContext.h"
#include "plot/devices/EmfRecordStream.h"

#include <QBrush>
#include <QPaintEngine>
#include <QPen>
#include <QRegion>
#include <QTransform>

#include <vector>

// Turns QPainter calls into enhanced-metafile records in device pixels. Transforms are applied
// here: shapes that stay axis-aligned stay rectangles and ellipses, others become polygons;
// paths are flattened to polygons; text keeps its font, scaled and turned with the transform.
// Records accumulate over painting sessions, like the pixels of an image.
class EmfPaintEngine : public QPaintEngine {
public:
    EmfPaintEngine();

    bool begin(QPaintDevice* device) override;
    bool end() override;
    void updateState(const QPaintEngineState& state) override;

    using QPaintEngine::drawEllipse;
    using QPaintEngine::drawLines;
    using QPaintEngine::drawPoints;
    using QPaintEngine::drawPolygon;
    using QPaintEngine::drawRects;
    void drawLines(const QLineF* lines, int count) override;
    void drawRects(const QRectF* rects, int count) override;
    void drawEllipse(const QRectF& r) override;
    void drawPolygon(const QPointF* points, int count, PolygonDrawMode mode) override;
    void drawPath(const QPainterPath& path) override;
    void drawPoints(const QPointF* points, int count) override;
    void drawPixmap(const QRectF& r, const QPixmap& pm, const QRectF& sr) override;
    void drawImage(const QRectF& r, const QImage& image, const QRectF& sr,
                   Qt::ImageConversionFlags flags = Qt::AutoColor) override;
    void drawTextItem(const QPointF& p, const QTextItem& item) override;
    Type type() const override { return User; }

    const EmfRecordStream& records() const { return stream_; }
    uint16_t handleSlots() const { return dc_.handleSlots(); }

private:
    void updateClip(const QPaintEngineState& state);
    void combineClip(const QRegion& region, Qt::ClipOperation op);
    void syncClip();
    bool selectStroke(); // false when nothing is stroked
    void selectFill(bool withPen);
    EmfPoint map(const QPointF& p) const;
    std::vector<EmfPoint> map(const QPolygonF& polygon) const;
    int32_t halfPen() const;
    EmfRect strokeBounds(const std::vector<std::vector<EmfPoint>>& polys) const;
    bool axisAligned() const { return transform_.type() <= QTransform::TxScale; }
    void drawBox(EmfRecordType type, const QRectF& r);
    void drawPolygons(const std::vector<std::vector<EmfPoint>>& polys, bool closed);

    EmfRecordStream stream_;
    EmfDeviceContext dc_{stream_};
    QPen pen_;
    QBrush brush_;
    QTransform transform_;
    Qt::BGMode bgMode_ = Qt::TransparentMode;
    QBrush bgBrush_;
    QRegion clip_; // in device pixels
    bool clipSet_ = false;
    bool clipEnabled_ = true;
};
