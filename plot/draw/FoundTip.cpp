/*
 * Repaints one tip's label as a highlighted box, placed by LabelTopLeft from the text width
 * measured on the canvas's own device.
 */
#include "plot/draw/FoundTip.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>

void PaintFoundTip(QPainter& canvas, const TTreePlotStyle& style, const TTreeLabel& tip,
                   bool flipped) {
    QFont font("Arial");
    font.setPointSize(style.LabelHeight);
    const QFontMetrics metrics(font, canvas.device());
    const QString text = QString::fromStdString(tip.text);
    const int width = metrics.horizontalAdvance(text);
    const Ticoords corner = LabelTopLeft(tip.anchor, width, style.radius, flipped);
    const QRect box(corner.x - 2, corner.y - 1, width + 4, metrics.height() + 2);
    // The colour keeps red in its low byte: 255 is pure red, 16711680 pure blue.
    const std::int32_t c = style.VisPointColor;
    canvas.save();
    canvas.setFont(font);
    canvas.fillRect(box, QColor(255, 255, 0));
    canvas.setPen(QPen(QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF), 1));
    canvas.drawRect(box);
    canvas.setPen(Qt::black);
    // drawText takes the baseline, so the ascent is added to the corner's top.
    canvas.drawText(corner.x, corner.y + metrics.ascent(), text);
    canvas.restore();
}
