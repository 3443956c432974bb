#include "plot/draw/ConsensusPlot.h"

#include "core/NumberFormat.h"
#include "plot/draw/DrawArrow.h"
#include "plot/draw/PlotScale.h"
#include "plot/draw/PrintBackground.h"

#include <QPainter>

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
    if (o.LabelPoints) canvas.setFont(LabelFont(o.LabelSize));
    if (Links && data.links) drawLinks(canvas, *data.consensus, *data.links);
    for (int i = 1; i <= data.consensus->nLM(); ++i)
        drawLandmark(canvas, data, i);
}

void TConsensusPlot::drawLinks(QPainter& canvas, const TSpecimen& consensus,
                               const Tmatrix& links) const {
    const TOptionsConsen& o = options();
    canvas.setPen(PlotPen(o.LinksColor, o.LinksWidth, o.LinksStyle));
    canvas.setBrush(Qt::NoBrush);
    const int n = consensus.nLM();
    for (int k = 1; k <= links.nRows() && links.nCols() >= 2; ++k) {
        const double a = links.Getij(k, 1), b = links.Getij(k, 2);
        // a link file made for other data may name landmarks this consensus lacks
        if (!(a >= 1 && a <= n && b >= 1 && b <= n)) continue;
        canvas.drawLine(Map(o, consensus.GetXY(nearest(a))), Map(o, consensus.GetXY(nearest(b))));
    }
}

void TConsensusPlot::drawLandmark(QPainter& canvas, const TConsensusData& data, int i) const {
    const TOptionsConsen& o = options();
    const QColor pointColor = ToQColor(o.PointColor);
    canvas.setPen(PlotPen(o.PointColor, 1, TPenStyle::Solid));
    canvas.setBrush(Qt::NoBrush);
    const QPoint g = Map(o, data.consensus->GetXY(i));
    if (o.radius > 0) {
        canvas.setBrush(o.PointFill ? QBrush(pointColor) : QBrush(Qt::NoBrush));
        canvas.drawEllipse(g, o.radius, o.radius);
    }
    if (o.LabelPoints) {
        canvas.setBrush(Qt::NoBrush);
        const QPen pen = canvas.pen();
        canvas.setPen(Qt::black);
        // the number's top left corner at (gx + radius, gy - 2 radius)
        canvas.drawText(g.x() + o.radius, g.y() - 2 * o.radius + canvas.fontMetrics().ascent(),
                        QString::number(i));
        canvas.setPen(pen);
    }
    if (!(Points || Vectors) || !data.aligned) return;
    canvas.setBrush(Qt::NoBrush);
    for (const auto& specimen : *data.aligned) {
        // specimens of other data (a reference read since Consensus) have other landmarks
        if (specimen->nLM() != data.consensus->nLM()) continue;
        const QPoint s = Map(o, specimen->GetXY(i));
        if (Points && o.radius > 0) {
            canvas.setBrush(o.PointFill ? QBrush(Qt::NoBrush) : QBrush(pointColor));
            // the pen keeps the width and style last set: after an arrow, the arrow's
            QPen pen = canvas.pen();
            pen.setColor(pointColor);
            canvas.setPen(pen);
            canvas.drawEllipse(s, o.radius, o.radius);
        }
        if (Vectors && o.ArrowWidth > 0)
            DrawArrow(canvas, o.ArrowWidth, o.ArrowStyle, o.ArrowColor, o.MaxArrowProp, g.x(),
                      g.y(), s.x(), s.y());
    }
}
