#pragma once
#include <QByteArray>
#include <QString>

#include <vector>

// The drawing elements of an SVG picture, each with the stroke colour it is drawn in (its own or
// that of the groups around it) and, for polylines, its number of points.
struct SvgShape {
    QString element; // "circle", "ellipse", "polyline", "line", "text", "rect", ...
    QString stroke;  // "#008000"; empty when none is set
    int points = 0;
    QString text; // the characters of a text element
};

// Parses the picture; an SVG that is not well-formed XML gives no shapes and `ok` false.
std::vector<SvgShape> SvgShapes(const QByteArray& svg, bool* ok = nullptr);

// How many shapes of the element there are, in the stroke colour when one is given and with the
// number of points when it is not negative.
int CountShapes(const std::vector<SvgShape>& shapes, const QString& element,
                const QString& stroke = {}, int points = -1);
