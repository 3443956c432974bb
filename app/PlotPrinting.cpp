/*
 * Runs one print job from start to end around a caller's drawing routine, holding a drawing error
 * back until the title is written and the painter is closed.
 */
#include "app/PlotPrinting.h"

#include "core/ElmkException.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPrinter>

#include <exception>

void PrintPlot(QPrinter& printer, int screenDpi, const TPrintLayout& layout,
               const TDrawRoutine& draw) {
    QPainter p;
    if (!p.begin(&printer)) throw ElmkException("The printer cannot be started");
    QFont font("Arial");
    font.setStyleHint(QFont::SansSerif);
    font.setPointSize(layout.titleSize);
    p.setFont(font);
    const int fontHeight = QFontMetrics(font, &printer).height();
    // At 96 dpi with a font 60 printer pixels high, the strip is 48 + 60 + 5 = 113 pixels.
    const int a = screenDpi / 2 + fontHeight + 5;
    const int pageWidth = printer.width(), pageHeight = printer.height();
    std::exception_ptr failure;
    try {
        draw(p, pageWidth, layout.drawOnWholePage ? pageHeight : pageHeight - a);
    } catch (...) {
        failure = std::current_exception();
    }
    // The drawing routine may have left other settings on the painter.
    p.setFont(font);
    p.setPen(Qt::black);
    p.setBrush(Qt::NoBrush);
    // drawText() takes the baseline, so the ascent is added to put the top of the text at
    // pageHeight - a.
    p.drawText(5, pageHeight - a + QFontMetrics(font, &printer).ascent(), layout.title);
    p.end();
    if (failure) std::rethrow_exception(failure);
}
