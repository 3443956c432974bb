#include "SvgShapes.h"

#include <QStringList>
#include <QXmlStreamReader>

std::vector<SvgShape> SvgShapes(const QByteArray& svg, bool* ok) {
    std::vector<SvgShape> shapes;
    QStringList strokes{QString()};
    QXmlStreamReader xml(svg);
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isEndElement()) {
            if (xml.name() == QLatin1String("g")) strokes.removeLast();
            continue;
        }
        if (!xml.isStartElement()) continue;
        const auto attrs = xml.attributes();
        const QString stroke =
            attrs.hasAttribute("stroke") ? attrs.value("stroke").toString() : strokes.last();
        if (xml.name() == QLatin1String("g")) {
            strokes << stroke;
            continue;
        }
        SvgShape s{xml.name().toString(), stroke == "none" ? QString() : stroke, 0, {}};
        if (attrs.hasAttribute("points"))
            s.points = int(attrs.value("points").toString().split(' ', Qt::SkipEmptyParts).size());
        if (s.element == "text") s.text = xml.readElementText();
        shapes.push_back(s);
    }
    if (ok) *ok = !xml.hasError();
    if (xml.hasError()) shapes.clear();
    return shapes;
}

int CountShapes(const std::vector<SvgShape>& shapes, const QString& element, const QString& stroke,
                int points) {
    int n = 0;
    for (const SvgShape& s : shapes)
        if (s.element == element && (stroke.isEmpty() || s.stroke == stroke) &&
            (points < 0 || s.points == points))
            ++n;
    return n;
}
