/*
 * Converts colours and line styles between their stored numbers, their names and the Qt types, and
 * builds the pens for drawing. The ordinal of a TPenStyle links it all: it is the number in the
 * file and the index into both the name list and the Qt style table. These must therefore stay in
 * the same order.
 */
#include "plot/options/PlotPens.h"

#include "core/ElmkException.h"

#include <algorithm>

QColor ToQColor(TColor c) {
    // Red sits in the lowest byte: 32768 is 0x8000 and gives red 0, green 128, blue 0. Bits above
    // the lowest 24 are ignored.
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

TColor ToTColor(const QColor& c) {
    // Converts a colour given in another model, such as HSV, to RGB first. Its alpha is not kept.
    const QColor rgb = c.toRgb();
    return rgb.red() + 256 * rgb.green() + 65536 * rgb.blue();
}

TPenStyle PenStyleFromOrdinal(int ordinal) {
    // The cast below checks nothing, and the ordinal later indexes tables of five entries, so
    // other numbers must stop here.
    if (ordinal < 0 || ordinal > 4)
        throw ElmkException("'" + std::to_string(ordinal) + "' is not a valid line style");
    return static_cast<TPenStyle>(ordinal);
}

int PenStyleOrdinal(TPenStyle s) {
    return static_cast<int>(s);
}

const QStringList& PenStyleNames() {
    static const QStringList names = {"Solid", "Dash", "Dot", "DashDot", "DashDotDot"};
    return names;
}

QString PenStyleName(TPenStyle s) {
    return PenStyleNames().at(PenStyleOrdinal(s));
}

std::optional<TPenStyle> PenStyleNamed(const QString& name) {
    // The match is exact, including case: "Dot" gives index 2, while "dot" gives no style.
    const qsizetype i = PenStyleNames().indexOf(name);
    if (i < 0) return std::nullopt;
    return static_cast<TPenStyle>(i);
}

QPen PlotPen(TColor color, int width, TPenStyle style) {
    static constexpr Qt::PenStyle kQtStyles[] = {Qt::SolidLine, Qt::DashLine, Qt::DotLine,
                                                 Qt::DashDotLine, Qt::DashDotDotLine};
    // A width of -2 becomes 0, which Qt draws one pixel wide at any scale.
    QPen pen(ToQColor(color), std::max(0, width), kQtStyles[PenStyleOrdinal(style)]);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    return pen;
}
