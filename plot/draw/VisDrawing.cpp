/*
 * Draws a reference shape and its transformed target, with the grid, heat map, links, curves,
 * ellipses and legend that the view asks for. DrawVisualization builds the shape from its inputs
 * and hands it to DrawVisShape, which fixes one scale for the whole drawing and then paints the
 * layers from back to front. The helpers share that scale, so their marks line up, and they take
 * the painter as the previous step left it: font and pen set in DrawVisShape matter further down.
 * The scale is returned with the canvas size, so the caller can relate pixels to the shape.
 */
#include "plot/draw/VisDrawing.h"

#include "plot/draw/ColourScale.h"
#include "plot/layout/SplineAreaChange.h"

#include "core/ElmkException.h"
#include "core/NumberFormat.h"
#include "shape/ThinPlateSpline.h"

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPen>
#include <QPolygon>
#include <QPolygonF>

#include <algorithm>

namespace {
QColor colorOf(std::int32_t c) {
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

// Ordinal 0 and any value outside 1 to 4 give a solid line.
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
    // The rectangle's side is twice the radius: radius 3 around (10, 10) gives a 6 x 6 box
    // starting at (7, 7).
    canvas.drawEllipse(QRect(c.x - radius, c.y - radius, 2 * radius, 2 * radius));
}

void arrow(QPainter& canvas, Ticoords from, Ticoords to, double maxHead) {
    canvas.drawLine(qt(from), qt(to));
    TArrowHead head = ArrowHead(from.x, from.y, to.x, to.y, maxHead);
    // The shaft is already drawn, so an arrow without a head remains a plain line.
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
        // Link ends are landmark numbers counted from 1 and held in a numeric matrix, so they are
        // rounded to whole numbers first.
        int i = nearest(in.LinkMatrix->Getij(k, 1)), j = nearest(in.LinkMatrix->Getij(k, 2));
        // A link to a landmark that the specimen lacks is skipped: with 3 landmarks, a link from 2
        // to 4 draws nothing.
        if (i < 1 || j < 1 || i > T.nLM() || j > T.nLM()) continue;
        Tcoords a = T.GetXY(i), b = T.GetXY(j);
        canvas.drawLine(qt(scale.MapDataPoint(a.x, a.y)), qt(scale.MapDataPoint(b.x, b.y)));
    }
}

// Draws each landmark's reference circle, target circle, arrow and number in that order, so later
// marks lie on top. The loop runs over the landmarks of `base`, so T must have at least as many.
// The number's font must be set on the painter before the call, because it is measured on entry.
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
            // A negative width takes over the current pen's: PointWidth when a circle was just
            // drawn, or 1 when both circles are hidden, from the pen DrawVisShape set. This must
            // be read before the pen is replaced on the next line.
            int w = arrowWidth < 0 ? canvas.pen().width() : arrowWidth;
            canvas.setPen(QPen(colorOf(style.ReferenceColor), w));
            // The limit on the head grows with the canvas: a MaxArrowProp of 0.02 on 500 pixels
            // allows 10.
            arrow(canvas, r, t, style.MaxArrowProp * width);
        }
        if (style.LabelPoints) {
            canvas.setPen(colorOf(style.LabelColor));
            canvas.setBrush(Qt::NoBrush);
            // Adding the ascent puts the top of the number two radii above the target, with its
            // left edge one radius to the right.
            canvas.drawText(t.x + style.radius, t.y - 2 * style.radius + metrics.ascent(),
                            QString::number(i));
        }
    }
}

// Only the curve's own points go through the spline and straight lines join them, so the
// smoothness depends on how densely the curve was digitized. The polyline is left open: its last
// point is not joined to the first.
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

// The 95% ellipse of every landmark of T that has a covariance, around its drawn place.
void drawEllipses(QPainter& canvas, const TVisPlotStyle& style, const TVisView& view,
                  const TVisScale& scale, const TVisShape& v, const TLandmarkCovariances& cov) {
    canvas.save();
    canvas.setRenderHint(QPainter::Antialiasing, true);
    canvas.setPen(QPen(colorOf(style.PointColor), style.PointWidth));
    canvas.setBrush(Qt::NoBrush);
    // The shorter of the two lists sets the limit, so neither is read past its end. Landmarks
    // count from 1 and covariances from 0.
    const int n = std::min(v.T->nLM(), static_cast<int>(cov.size()));
    for (int i = 1; i <= n; ++i) {
        // The magnification goes in as well, so that the ellipses match the magnified shape they
        // surround.
        const auto outline = EllipseOutline(scale, v.T->GetXY(i), cov[std::size_t(i - 1)], v.frame,
                                            view.Magnification);
        QPolygonF polygon;
        for (Tcoords p : outline)
            polygon << QPointF(p.x, p.y);
        if (!polygon.isEmpty()) canvas.drawPolygon(polygon);
    }
    canvas.restore();
}

// Fractions and sizes of the layout: the grid's reach beyond the landmarks as a share of the
// box's longer side, the longest straight piece of a grid line in pixels, the smallest area
// change the heat map's scale spans.
constexpr double kGridShare = 0.08;
constexpr double kGridPiece = 4;
constexpr double kHeatFloor = 0.05;
constexpr int kHeatBar = 120;

TGridCounts gridCounts(const TVisPlotStyle& style, const TVisBox& box) {
    return GridCounts(box.xmax - box.xmin, box.ymax - box.ymin, style.nX, style.nY,
                      style.SquareGrid);
}

int gridSteps(const TGridCounts& g, const TVisScale& scale) {
    // The larger side of a cell in pixels decides, so both directions of the grid are divided
    // finely enough and the pieces get shorter in data units as the drawing grows.
    return GridSteps(std::max(g.dx * scale.FactX, g.dy * scale.FactY), kGridPiece);
}

void drawGrid(QPainter& canvas, const TVisPlotStyle& style, const TVisShape& v,
              const TVisScale& scale, const TVisBox& box) {
    canvas.setPen(QPen(colorOf(style.GridColor), style.GridWidth, penStyle(style.GridStyle)));
    canvas.setBrush(Qt::NoBrush);
    const TGridCounts g = gridCounts(style, box);
    // an odd pen is centred on the middle of a pixel, so that a straight line stays crisp
    const double half = style.GridWidth % 2 == 1 ? 0.5 : 0;
    for (const auto& line :
         GridPolylines(scale, *v.base, *v.spline, box.xmin, box.ymin, g, gridSteps(g, scale))) {
        QPolygonF polygon;
        for (Tcoords p : line)
            polygon << QPointF(p.x + half, p.y + half);
        canvas.drawPolyline(polygon);
    }
}

// Shades the grid's patches by the spline's log area change; returns the scale's limit.
double drawHeatMap(QPainter& canvas, const TVisPlotStyle& style, const TVisShape& v,
                   const TVisScale& scale, const TVisBox& box) {
    const TGridCounts g = gridCounts(style, box);
    // Half the divisions of the grid lines in each direction means about a quarter of the patches
    // to fill; the minimum of 1 keeps a patch when the grid uses a single step.
    const int steps = std::max(1, gridSteps(g, scale) / 2);
    const auto patches = HeatPatches(scale, *v.base, *v.spline, box.xmin, box.ymin, g, steps);
    // The floor keeps a nearly unchanged shape from being shown in full colours, and keeps the
    // division below away from zero.
    const double limit = HeatLimit(patches, kHeatFloor);
    canvas.save();
    for (const THeatPatch& p : patches) {
        // With a limit of 0.5, a log change of -0.25 is coloured at -0.5, halfway to the end of
        // the scale. Folded patches are grey because they have no place on that scale.
        const QColor c = p.folded ? QColor(Qt::darkGray) : DivergingColour(p.logChange / limit);
        canvas.setPen(QPen(c, 1)); // a hairline of its own colour closes the seams
        canvas.setBrush(c);
        QPolygonF quad;
        for (Tcoords q : p.corners)
            quad << QPointF(q.x, q.y);
        canvas.drawPolygon(quad);
    }
    canvas.restore();
    return limit;
}

QFont legendFont() {
    QFont font("Arial");
    font.setPointSize(9);
    return font;
}

int legendHeight(QPainter& canvas) {
    return QFontMetrics(legendFont(), canvas.device()).height() + 10;
}

// Draws one mark with its text and moves x past both, so that calls in a row fill the strip from
// left to right. A stretch of 2 with radius 3 gives a mark 12 pixels wide and 6 high, which sets
// the ellipse apart from the circles.
void legendMark(QPainter& canvas, const TVisPlotStyle& style, std::int32_t color, bool fill, int& x,
                int middle, const QString& text, int stretch = 1) {
    QFontMetrics m(canvas.font(), canvas.device());
    canvas.setPen(QPen(colorOf(color), style.PointWidth));
    canvas.setBrush(fill ? QBrush(colorOf(color)) : QBrush(Qt::NoBrush));
    const int rx = stretch * style.radius;
    canvas.drawEllipse(QRect(x, middle - style.radius, 2 * rx, 2 * style.radius));
    x += 2 * rx + 4;
    canvas.setPen(Qt::black);
    // Centres the text on `middle`: with ascent 12, descent 4 and middle 20 the baseline is 24,
    // and the text spans 12 to 28.
    canvas.drawText(x, middle + (m.ascent() - m.descent()) / 2, text);
    x += m.horizontalAdvance(text) + 14;
}

// The strip below the drawing: the marks of the reference and of the picked shape, the 95%
// ellipses, the magnification and the heat map's colour scale.
void drawLegend(QPainter& canvas, const TVisPlotStyle& style, const TVisView& view, QRect strip,
                double heatLimit, bool ellipses) {
    canvas.save();
    canvas.setFont(legendFont());
    int x = strip.left() + std::max(style.xMargin, 5);
    const int middle = strip.top() + strip.height() / 2;
    if (view.ReferenceShow)
        legendMark(canvas, style, style.ReferenceColor, view.ReferenceFill, x, middle, "Reference");
    if (view.TransformedShow)
        legendMark(canvas, style, style.PointColor, style.PointFill, x, middle, "Target");
    if (ellipses) legendMark(canvas, style, style.PointColor, false, x, middle, "95% ellipse", 2);
    const QString factor = MagnificationText(view.Magnification);
    if (!factor.isEmpty()) {
        QFontMetrics m(canvas.font(), canvas.device());
        canvas.setPen(Qt::black);
        canvas.drawText(x, middle + (m.ascent() - m.descent()) / 2, factor);
        x += m.horizontalAdvance(factor) + 14;
    }
    // A limit of 0 means that no heat map was drawn. Otherwise the bar runs from -limit to +limit,
    // the same range that coloured the patches.
    if (heatLimit > 0) {
        canvas.setPen(Qt::black);
        const TColourBar bar{"log area change", QString::number(-heatLimit, 'f', 2),
                             QString::number(heatLimit, 'f', 2), true};
        DrawColourBar(canvas, bar, x, strip.top(), kHeatBar, strip.height());
    }
    canvas.restore();
}
} // namespace

QString MagnificationText(double factor) {
    // An unmagnified drawing gets an empty text, which drawLegend leaves out; a factor of 2.5
    // gives "x2.5".
    return factor == 1 ? QString() : "x" + QString::number(factor);
}

TVisDrawn DrawVisShape(QPainter& canvas, const TVisPlotStyle& style, const TVisView& view,
                       TVisShape& v, const TVisLayers& layers, QColor printBackground, int width,
                       int height) {
    // Comes before everything else, since the box, the fit and every layer are worked out from the
    // magnified shape in v.
    MagnifyShape(v, view.Magnification);
    TVisBox box = GridBox(v, kGridShare);
    // a square grid centred on the landmarks; on a picture the grid covers the picture
    if (style.SquareGrid && !v.onPicture) box = WholeCellBox(box, style.nX);
    const int strip = view.Legend ? legendHeight(canvas) : 0;
    // every mark keeps its radius, its pen and a pixel of air from the edge
    const int margin =
        std::max({style.xMargin, style.yMargin, style.radius + style.PointWidth + 1});
    // the picture holds the grid as the spline bends it
    constexpr int kBoundSteps = 8;
    const bool ellipses = view.Ellipses && layers.Ellipses;
    // `fit` serves only to choose the scale, because bent grid lines can bulge out of the box. The
    // grid, heat map and picture still use `box`.
    TVisBox fit = BentGridBox(box, *v.base, *v.spline, gridCounts(style, box), kBoundSteps);
    // and the ellipses
    if (ellipses) fit = EllipsesBox(fit, *v.T, *layers.Ellipses, v.frame, view.Magnification);
    // The legend strip is taken off the height first, so the shape is centred in the space above
    // it.
    const TVisScale scale = CentredScale(fit, 0, 0, width, height - strip, margin);
    canvas.save();
    // Restores the painter however the function is left, also when a layer throws, so the save
    // above is always matched.
    struct Restore {
        QPainter& c;
        ~Restore() { c.restore(); }
    } restore{canvas};

    canvas.fillRect(0, 0, width, height, colorOf(style.BackgroundColor));
    if (strip > 0) canvas.fillRect(0, height - strip, width, strip, printBackground);
    if (v.onPicture && layers.Picture && !layers.Picture->isNull() && view.BackgroundImage) {
        // Data y grows upwards and pixel y downwards, so the picture's top left corner is xmin
        // with ymax.
        const Tcoords tl = scale.MapDataPointF(box.xmin, box.ymax);
        const Tcoords br = scale.MapDataPointF(box.xmax, box.ymin);
        canvas.drawImage(QRectF(QPointF(tl.x, tl.y), QPointF(br.x, br.y)), *layers.Picture);
    }
    // the smooth lines antialiased, the marks as crisp as before
    canvas.setRenderHint(QPainter::Antialiasing, true);
    // Filled patches go down before the grid, links and marks, which they would otherwise cover.
    const double heatLimit = view.HeatMap ? drawHeatMap(canvas, style, v, scale, box) : 0;
    if (view.Grid) drawGrid(canvas, style, v, scale, box);
    canvas.setRenderHint(QPainter::Antialiasing, false);
    // Links join the target's landmarks, so they are hidden together with those points.
    if (view.ShowLinks && view.TransformedShow && layers.LinkMatrix)
        drawLinks(canvas, style, layers, scale, *v.T);
    // Also gives the arrows their width of 1 when neither kind of circle is drawn.
    canvas.setPen(QPen(Qt::black, 1, Qt::SolidLine));
    // The font has to be on the painter before drawLandmarks, which measures and draws the numbers
    // with it.
    if (style.LabelPoints) {
        QFont font("Arial");
        font.setPointSize(style.LabelSize);
        canvas.setFont(font);
    }
    drawLandmarks(canvas, style, view, scale, *v.base, *v.T, width, layers.ArrowWidth);
    if (ellipses) drawEllipses(canvas, style, view, scale, v, *layers.Ellipses);
    if (layers.Curves) drawCurves(canvas, style, *layers.Curves, scale, *v.base, *v.spline);
    if (strip > 0)
        drawLegend(canvas, style, view, QRect(0, height - strip, width, strip), heatLimit,
                   ellipses);
    return {width, height, scale};
}

TVisDrawn DrawVisualization(QPainter& canvas, const TVisPlotStyle& style, const TVisView& view,
                            const TVisInputs& in, QColor printBackground, int width, int height) {
    // Checked before any painting, so a failed call leaves the canvas untouched.
    if (!in.RefSpecimen || !in.Coeffs) throw ElmkException("No shape to draw");
    // A null image counts as no picture, and BuildVisShape is then given a size of 0 x 0.
    const QImage* picture = in.Picture && !in.Picture->isNull() ? in.Picture : nullptr;
    TVisShape v = BuildVisShape(*in.RefSpecimen, in.RefOriginal, in.RefRotation, *in.Coeffs,
                                picture ? picture->width() : 0, picture ? picture->height() : 0);
    // The curves are kept as the reference was read, so they are drawn only over a reference
    // read from a file, carried by the spline like the landmarks.
    TVisLayers layers{picture,   in.LinkMatrix,
                      in.nLinks, in.RefOriginal ? in.RefSpecimen->Curves() : nullptr,
                      -1,        in.Ellipses};
    return DrawVisShape(canvas, style, view, v, layers, printBackground, width, height);
}
