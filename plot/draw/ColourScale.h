#pragma once
#include <QColor>
#include <QString>

class QPainter;
class QRect;

// The colour scales of the plots that shade by a value.

// A diverging scale for a signed value t in [-1, 1]: blue below 0, white at 0, red above
// (values beyond the ends take the end colours).
QColor DivergingColour(double t);

// A sequential scale for t in [0, 1], from dark blue through teal and green to yellow, whose
// lightness grows all the way (so that it also reads in grey).
QColor SequentialColour(double t);

// A horizontal colour bar in `bar` with the texts of its two ends left and right of it and its
// title left of those, in the painter's font and pen; returns the width used from bar.left()
// minus the title and low text (that is, the whole width the item takes).
struct TColourBar {
    QString title;
    QString low, high;
    bool diverging = false;
};
int ColourBarWidth(QPainter& canvas, const TColourBar& scale, int barWidth);
void DrawColourBar(QPainter& canvas, const TColourBar& scale, int left, int top, int barWidth,
                   int height);
