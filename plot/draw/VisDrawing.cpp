#include "plot/draw/VisDrawing.h"

#include "core/ElmkException.h"
#include "core/NumberFormat.h"
#include "shape/ThinPlateSpline.h"

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPen>
#include <QPolygon>

namespace {
QColor colorOf(std::int32_t c) {
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

Qt::PenStyle penStyle(int ordinal) {
    switch (ordinal) {
    case 1:
        return Qt::DashLine;
    case 2:
        return Qt::DotLine;
    case 3:
        return Qt::DashDotLine;
    case 4:
        return Qt::DashDotDotLine;
    default:
        return Qt::SolidLine;
    }
}

QPoint qt(Ticoords p) {
    return {p.x, p.y};
}

void circle(QPainter& canvas, Ticoords c, int radius) {
    canvas.drawEllipse(QRect(c.x - radius, c.y - radius, 2 * radius, 2 * radius));
}

void arrow(QPainter& canvas, Ticoords from, Ticoords to, double maxHead) {
    canvas.drawLine(qt(from), qt(to));
    TArrowHead head = ArrowHead(from.x, from.y, to.x, to.y, maxHead);
    if (!head.drawn) return;
    canvas.drawLine(qt(head.left), qt(to));
    canvas.drawLine(qt(to), qt(head.right));
}

void drawPolyline(QPainter& canvas, const std::vector<Ticoords>& points) {
    QPolygon polygon;
    for (Ticoords p : points)
        polygon << qt(p);
    canvas.drawPolyline(polygon);
}

void drawLinks(QPainter& canvas, const TVisPlotStyle& style, const TVisLayers& in,
               const TVisScale& scale, const TSpecimen& T) {
    canvas.setPen(QPen(colorOf(style.LinksColor), style.LinksWidth, penStyle(style.LinksStyle)));
    for (int k = 1; k <= in.nLinks; ++k) {
        int i = nearest(in.LinkMatrix->Getij(k, 1)), j = nearest(in.LinkMatrix->Getij(k, 2));
        if (i < 1 || j < 1 || i > T.nLM() || j > T.nLM()) continue;
        Tcoords a = T.GetXY(i), b = T.GetXY(j);
        canvas.drawLine(qt(scale.MapDataPoint(a.x, a.y)), qt(scale.MapDataPoint(b.x, b.y)));
    }
}

void drawLandmarks(QPainter& canvas, const TVisPlotStyle& style, const TVisView& view,
                   const TVisScale& scale, const TSpecimen& base, const TSpecimen& T, int width,
                   int arrowWidth) {
    QFontMetrics metrics(canvas.font(), canvas.device());
    for (int i = 1; i <= base.nLM(); ++i) {
        Tcoords b = base.GetXY(i), m = T.GetXY(i);
        Ticoords r = scale.MapDataPoint(b.x, b.y);
        if (view.ReferenceShow) {
            canvas.setPen(QPen(colorOf(style.ReferenceColor), style.PointWidth));
            canvas.setBrush(view.ReferenceFill ? QBrush(colorOf(style.ReferenceColor))
                                               : QBrush(Qt::NoBrush));
            circle(canvas, r, style.radius);
        }
        Ticoords t = scale.MapDataPoint(m.x, m.y);
        if (view.TransformedShow) {
            canvas.setPen(QPen(colorOf(style.PointColor), style.PointWidth));
            canvas.setBrush(style.PointFill ? QBrush(colorOf(style.PointColor))
                                            : QBrush(Qt::NoBrush));
            circle(canvas, t, style.radius);
        }
        if (view.ReferenceArrow) {
            int w = arrowWidth < 0 ? canvas.pen().width() : arrowWidth;
            canvas.setPen(QPen(colorOf(style.ReferenceColor), w));
            arrow(canvas, r, t, style.MaxArrowProp * width);
        }
        if (style.LabelPoints) {
            canvas.setPen(colorOf(style.LabelColor));
            canvas.setBrush(Qt::NoBrush);
            canvas.drawText(t.x + style.radius, t.y - 2 * style.radius + metrics.ascent(),
                            QString::number(i));
        }
    }
}

void drawCurves(QPainter& canvas, const TVisPlotStyle& style, const TxyList& curves,
                const TVisScale& scale, const TSpecimen& base, const Txy& spline) {
    canvas.setBrush(Qt::NoBrush);
    canvas.setPen(QPen(colorOf(style.CurveColor), style.CurveWidth, penStyle(style.CurveStyle)));
    for (const auto& curve : curves) {
        std::vector<Ticoords> points;
        for (int j = 1; j <= curve->n(); ++j) {
            Tcoords p = curve->GetXY(j);
            double fx = p.x, fy = p.y;
            SplineMap(base, &spline, p.x, p.y, fx, fy);
            points.push_back(scale.MapDataPoint(fx, fy));
        }
        drawPolyline(canvas, points);
    }
}

void drawGrid(QPainter& canvas, const TVisPlotStyle& style, const TVisShape& v,
              const TVisScale& scale) {
    canvas.setPen(QPen(colorOf(style.GridColor), style.GridWidth, penStyle(style.GridStyle)));
    TGridCounts g =
        GridCounts(v.xmax - v.xmin, v.ymax - v.ymin, style.nX, style.nY, style.SquareGrid);
    for (const auto& line : GridPolylines(scale, *v.base, *v.spline, v.xmin, v.ymin, g))
        drawPolyline(canvas, line);
}
} // namespace

TVisDrawn DrawVisShape(QPainter& canvas, const TVisPlotStyle& style, const TVisView& view,
                       const TVisShape& v, const TVisLayers& layers, QColor printBackground,
                       int width, int height) {
    TVisScale scale = SetIsotropicScale(v.xmin, v.ymin, v.xmax, v.ymax, width, height,
                                        style.xMargin, style.yMargin);
    canvas.save();
    struct Restore {
        QPainter& c;
        ~Restore() { c.restore(); }
    } restore{canvas};

    canvas.fillRect(0, 0, width, height, printBackground);
    Ticoords corner = scale.MapDataPoint(v.xmax, v.ymin);
    TVisDrawn drawn{corner.x + style.xMargin, corner.y + style.yMargin};
    canvas.fillRect(0, 0, drawn.UsedWidth, drawn.UsedHeight, colorOf(style.BackgroundColor));
    if (layers.Picture && !layers.Picture->isNull() && view.BackgroundImage)
        canvas.drawImage(QRect(QPoint(style.xMargin, style.yMargin),
                               QPoint(drawn.UsedWidth - style.xMargin - 1,
                                      drawn.UsedHeight - style.yMargin - 1)),
                         *layers.Picture);
    if (view.Grid) drawGrid(canvas, style, v, scale);
    if (view.ShowLinks && view.TransformedShow && layers.LinkMatrix)
        drawLinks(canvas, style, layers, scale, *v.T);
    canvas.setPen(QPen(Qt::black, 1, Qt::SolidLine));
    if (style.LabelPoints) {
        QFont font("Arial");
        font.setPointSize(style.LabelSize);
        canvas.setFont(font);
    }
    drawLandmarks(canvas, style, view, scale, *v.base, *v.T, width, layers.ArrowWidth);
    if (layers.Curves) drawCurves(canvas, style, *layers.Curves, scale, *v.base, *v.spline);
    return drawn;
}

TVisDrawn DrawVisualization(QPainter& canvas, const TVisPlotStyle& style, const TVisView& view,
                            const TVisInputs& in, QColor printBackground, int width, int height) {
    if (!in.RefSpecimen || !in.Coeffs) throw ElmkException("No shape to draw");
    const QImage* picture = in.Picture && !in.Picture->isNull() ? in.Picture : nullptr;
    TVisShape v = BuildVisShape(*in.RefSpecimen, in.RefOriginal, in.RefRotation, *in.Coeffs,
                                picture ? picture->width() : 0, picture ? picture->height() : 0);
    // The curves are kept as the reference was read, so they are drawn only over a reference
    // read from a file, carried by the spline like the landmarks.
    TVisLayers layers{picture, in.LinkMatrix, in.nLinks,
                      in.RefOriginal ? in.RefSpecimen->Curves() : nullptr};
    return DrawVisShape(canvas, style, view, v, layers, printBackground, width, height);
}
