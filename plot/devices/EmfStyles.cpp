/*
 * Translates Qt colours, pens, brushes and fonts into the plain values that the metafile records
 * store. The transform is used up here: a pen's width and dashes are scaled by it, and a font has
 * it split into height, width and angle. The stored colours have no alpha, so transparency matters
 * only when it is complete, in which case the pen or brush is left out.
 */
#include "plot/devices/EmfStyles.h"

#include <QGradient>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {
uint32_t LineStyle(Qt::PenStyle style) {
    switch (style) {
    case Qt::DashLine:
        return Gdi::PsDash;
    case Qt::DotLine:
        return Gdi::PsDot;
    case Qt::DashDotLine:
        return Gdi::PsDashDot;
    case Qt::DashDotDotLine:
        return Gdi::PsDashDotDot;
    case Qt::CustomDashLine:
        return Gdi::PsUserStyle;
    // NoPen would also end up here, but ToEmfPen returns before asking for a line style.
    default:
        return Gdi::PsSolid;
    }
}

uint32_t CapStyle(Qt::PenCapStyle cap) {
    switch (cap) {
    case Qt::FlatCap:
        return Gdi::PsEndcapFlat;
    case Qt::RoundCap:
        return Gdi::PsEndcapRound;
    default:
        return Gdi::PsEndcapSquare;
    }
}

uint32_t JoinStyle(Qt::PenJoinStyle join) {
    switch (join) {
    case Qt::RoundJoin:
        return Gdi::PsJoinRound;
    case Qt::BevelJoin:
        return Gdi::PsJoinBevel;
    default:
        return Gdi::PsJoinMiter;
    }
}

std::optional<uint32_t> Hatch(Qt::BrushStyle style) {
    switch (style) {
    case Qt::HorPattern:
        return Gdi::HsHorizontal;
    case Qt::VerPattern:
        return Gdi::HsVertical;
    case Qt::CrossPattern:
        return Gdi::HsCross;
    case Qt::BDiagPattern:
        return Gdi::HsBDiagonal;
    case Qt::FDiagPattern:
        return Gdi::HsFDiagonal;
    case Qt::DiagCrossPattern:
        return Gdi::HsDiagCross;
    default:
        return std::nullopt;
    }
}

QColor BrushColor(const QBrush& brush) {
    const QGradient* g = brush.gradient();
    if (!g || g->stops().isEmpty()) return brush.color();
    // Averages the first and last stops and ignores those between: red to blue gives 127, 0, 127.
    const QColor a = g->stops().front().second, b = g->stops().back().second;
    return QColor((a.red() + b.red()) / 2, (a.green() + b.green()) / 2, (a.blue() + b.blue()) / 2,
                  (a.alpha() + b.alpha()) / 2);
}

double Scale(const QTransform& t) {
    // The geometric mean of the two scales, so 2 by 8 gives 4. The absolute value keeps mirrored
    // transforms from producing a negative root.
    return std::sqrt(std::abs(t.determinant()));
}
} // namespace

EmfColor ToEmfColor(const QColor& color) {
    const QColor c = color.toRgb();
    return static_cast<EmfColor>(c.red()) | static_cast<EmfColor>(c.green()) << 8 |
           static_cast<EmfColor>(c.blue()) << 16;
}

double PenWidthPixels(const QPen& pen, const QTransform& t) {
    // A cosmetic pen keeps its width under any transform.
    const double w = pen.isCosmetic() ? pen.widthF() : pen.widthF() * Scale(t);
    return std::max(1.0, w);
}

std::optional<EmfPen> ToEmfPen(const QPen& pen, const QTransform& t) {
    if (pen.style() == Qt::NoPen || pen.color().alpha() == 0) return std::nullopt;
    EmfPen p;
    p.width = static_cast<uint32_t>(std::lround(PenWidthPixels(pen, t)));
    p.color = ToEmfColor(pen.color());
    // Decides whether dash lengths are stored and whether a thin pen may stay cosmetic; custom
    // dashes take the geometric form even at one pixel.
    const uint32_t line = LineStyle(pen.style());
    // Lengths are based on the rounded width: a pattern of 4, 2 at width 3 gives 12 and 6. The
    // minimum of 1 keeps short dashes and gaps from vanishing.
    if (line == Gdi::PsUserStyle) {
        // Qt gives dash and gap lengths in pen widths.
        for (qreal d : pen.dashPattern())
            p.dashes.push_back(static_cast<uint32_t>(std::max(1L, std::lround(d * p.width))));
    }
    // A one-pixel pen is a cosmetic pen, whose dash styles players draw at their fixed sizes.
    if (p.width <= 1 && line != Gdi::PsUserStyle)
        p.style = line;
    else
        p.style = Gdi::PsGeometric | line | CapStyle(pen.capStyle()) | JoinStyle(pen.joinStyle());
    return p;
}

std::optional<EmfBrush> ToEmfBrush(const QBrush& brush) {
    const QColor color = BrushColor(brush);
    // For a gradient this tests the averaged alpha, so one from transparent to opaque gets 127 and
    // still yields a brush.
    if (brush.style() == Qt::NoBrush || color.alpha() == 0) return std::nullopt;
    EmfBrush b;
    b.color = ToEmfColor(color);
    // Styles without a matching hatch keep the default solid style.
    if (auto hatch = Hatch(brush.style())) {
        b.style = Gdi::BsHatched;
        b.hatch = *hatch;
    }
    return b;
}

EmfFont ToEmfFont(const QFont& font, double pixelSize, double averageWidth, const QTransform& t) {
    // The mapped unit vectors along and across the baseline give the font's scale and angle.
    const double sx = std::hypot(t.m11(), t.m12()), sy = std::hypot(t.m21(), t.m22());
    const double angle = std::atan2(t.m12(), t.m11()) * 180.0 / std::numbers::pi;
    EmfFont f;
    f.height = -static_cast<int32_t>(std::max(1L, std::lround(pixelSize * sy)));
    // Qt's y axis points down, so a positive angle turns clockwise while the escapement counts the
    // other way. A 90 degree rotation gives -900.
    f.escapement = static_cast<int32_t>(std::lround(-angle * 10.0));
    // The relative tolerance keeps rounding noise in a plain rotation from counting as a stretch.
    // A width left at 0 lets the player use the face's own proportions.
    if (std::abs(sx - sy) > 1e-6 * std::max(sx, sy) && sy > 0) {
        // Stretched text: players take the stretch from the average character width.
        f.width = static_cast<int32_t>(std::max(1L, std::lround(averageWidth * sx)));
    }
    f.weight = std::clamp(static_cast<int>(font.weight()), 100, 900);
    f.italic = font.italic();
    f.underline = font.underline();
    f.strikeOut = font.strikeOut();
    f.face = font.family();
    return f;
}
