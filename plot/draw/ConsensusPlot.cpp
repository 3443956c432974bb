#include "plot/draw/ConsensusPlot.h"

#include "core/NumberFormat.h"
#include "plot/draw/DrawArrow.h"
#include "plot/draw/DrawDots.h"
#include "plot/draw/PlotScale.h"
#include "plot/draw/PrintBackground.h"
#include "plot/layout/VisGeometry.h"

#include <QList>
#include <QPainter>

#include <cstdint>
#include <unordered_set>

namespace {
QPoint Map(const TOptions& o, Tcoords p) {
    return MapDataPoint(o, p.x, p.y);
}

// The label font of the plots: "Arial" (Liberation Sans where Arial is not installed).
QFont LabelFont(int pointSize) {
    QFont f("Arial");
    f.setStyleHint(QFont::SansSerif);
    f.setPointSize(std::max(1, pointSize));
    return f;
}
} // namespace

TConsensusPlot::TConsensusPlot(std::unique_ptr<TOptionsConsen>& options,
                               std::function<TConsensusData()> data)
    : options_(options), data_(std::move(data)) {}

void TConsensusPlot::DrawConsensus(QPainter& canvas, int width, int height) {
    const TConsensusData data = data_();
    if (!data.consensus) return;
    TOptionsConsen& o = options();
    if (NeedRescale || data.extent != scaledExtent_) {
        const auto& e = data.extent;
        SetIsotropicScale(o, e[0], e[3], e[2], e[1], width, height, TAspectBasis::WholeCanvas);
        scaledExtent_ = e;
        NeedRescale = false;
    }
    canvas.fillRect(0, 0, width, height, PrintBackground());
    const QPoint corner = MapDataPoint(o, o.max_x, o.min_y);
    UsedWidth = corner.x() + o.xMargin;
    UsedHeight = corner.y() + o.yMargin;
    canvas.fillRect(0, 0, UsedWidth, UsedHeight, ToQColor(o.BackgroundColor));
    if (Links && data.links) drawLinks(canvas, *data.consensus, *data.links);
    if ((Points || Vectors) && data.aligned) drawSpecimens(canvas, data);
    drawConsensusPoints(canvas, *data.consensus);
    if (o.LabelPoints) drawLabels(canvas, *data.consensus);
}

void TConsensusPlot::drawLinks(QPainter& canvas, const TSpecimen& consensus,
                               const Tmatrix& links) const {
    const TOptionsConsen& o = options();
    canvas.setPen(PlotPen(o.LinksColor, o.LinksWidth, o.LinksStyle));
    canvas.setBrush(Qt::NoBrush);
    const int n = consensus.nLM();
    QList<QLine> lines;
    for (int k = 1; k <= links.nRows() && links.nCols() >= 2; ++k) {
        const double a = links.Getij(k, 1), b = links.Getij(k, 2);
        // a link file made for other data may name landmarks this consensus lacks
        if (!(a >= 1 && a <= n && b >= 1 && b <= n)) continue;
        lines.append(
            QLine(Map(o, consensus.GetXY(nearest(a))), Map(o, consensus.GetXY(nearest(b)))));
    }
    canvas.drawLines(lines);
}

// The aligned specimens' landmarks. On an image every arrow goes in one batch of lines, then
// every point, and a pixel that several specimens share is drawn once, which looks the same and
// keeps a repaint of thousands of specimens fast. Vector pictures and printers get an arrow and
// a circle per specimen and landmark, each an object of its own.
void TConsensusPlot::drawSpecimens(QPainter& canvas, const TConsensusData& data) const {
    if (!IsRasterCanvas(canvas)) {
        drawEverySpecimen(canvas, data);
        return;
    }
    const TOptionsConsen& o = options();
    const int nLM = data.consensus->nLM();
    QList<QLine> arrows;
    QList<QPoint> points;
    std::unordered_set<std::uint64_t> seen;
    for (int i = 1; i <= nLM; ++i) {
        const QPoint g = Map(o, data.consensus->GetXY(i));
        seen.clear();
        for (const auto& specimen : *data.aligned) {
            // specimens of other data (a reference read since Consensus) have other landmarks
            if (specimen->nLM() != nLM) continue;
            const QPoint s = Map(o, specimen->GetXY(i));
            const std::uint64_t key =
                (std::uint64_t(std::uint32_t(s.x())) << 32) | std::uint32_t(s.y());
            if (!seen.insert(key).second) continue;
            points.append(s);
            if (!(Vectors && o.ArrowWidth > 0)) continue;
            arrows.append(QLine(g, s));
            const TArrowHead head = ArrowHead(g.x(), g.y(), s.x(), s.y(), o.MaxArrowProp);
            if (!head.drawn) continue;
            arrows.append(QLine(head.left.x, head.left.y, s.x(), s.y()));
            arrows.append(QLine(s.x(), s.y(), head.right.x, head.right.y));
        }
    }
    if (!arrows.isEmpty()) {
        canvas.setPen(PlotPen(o.ArrowColor, o.ArrowWidth, o.ArrowStyle));
        canvas.setBrush(Qt::NoBrush);
        canvas.drawLines(arrows);
    }
    if (!Points || o.radius <= 0) return;
    const QColor pointColor = ToQColor(o.PointColor);
    // the specimens' points are rings where the consensus points are filled, and the reverse
    DrawDots(canvas, points, o.radius, QPen(pointColor, 1),
             o.PointFill ? QBrush(Qt::NoBrush) : QBrush(pointColor));
}

void TConsensusPlot::drawEverySpecimen(QPainter& canvas, const TConsensusData& data) const {
    const TOptionsConsen& o = options();
    const int nLM = data.consensus->nLM();
    const QColor pointColor = ToQColor(o.PointColor);
    for (int i = 1; i <= nLM; ++i) {
        const QPoint g = Map(o, data.consensus->GetXY(i));
        for (const auto& specimen : *data.aligned) {
            if (specimen->nLM() != nLM) continue;
            const QPoint s = Map(o, specimen->GetXY(i));
            if (Vectors && o.ArrowWidth > 0)
                DrawArrow(canvas, o.ArrowWidth, o.ArrowStyle, o.ArrowColor, o.MaxArrowProp, g.x(),
                          g.y(), s.x(), s.y());
            if (Points && o.radius > 0) {
                canvas.setPen(QPen(pointColor, 1));
                canvas.setBrush(o.PointFill ? QBrush(Qt::NoBrush) : QBrush(pointColor));
                canvas.drawEllipse(s, o.radius, o.radius);
            }
        }
    }
}

void TConsensusPlot::drawConsensusPoints(QPainter& canvas, const TSpecimen& consensus) const {
    const TOptionsConsen& o = options();
    if (o.radius <= 0) return;
    const QColor pointColor = ToQColor(o.PointColor);
    QList<QPoint> points;
    for (int i = 1; i <= consensus.nLM(); ++i)
        points.append(Map(o, consensus.GetXY(i)));
    DrawDots(canvas, points, o.radius, QPen(pointColor, 1),
             o.PointFill ? QBrush(pointColor) : QBrush(Qt::NoBrush));
}

// The landmark numbers over everything else, beside their points: the number's bottom left
// corner a little right of and above the point's circle.
void TConsensusPlot::drawLabels(QPainter& canvas, const TSpecimen& consensus) const {
    const TOptionsConsen& o = options();
    canvas.setFont(LabelFont(o.LabelSize));
    canvas.setPen(Qt::black);
    canvas.setBrush(Qt::NoBrush);
    const int gap = std::max(o.radius, 0) + 2;
    for (int i = 1; i <= consensus.nLM(); ++i) {
        const QPoint g = Map(o, consensus.GetXY(i));
        canvas.drawText(g.x() + gap, g.y() - gap, QString::number(i));
    }
}
