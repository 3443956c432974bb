#pragma once
#include "plot/devices/PictureFile.h"

#include <QString>

class QPrinter;

// How a plot window puts its plot on paper.
struct TPrintLayout {
    QString title;                // written at the foot of the page
    int titleSize = 14;           // points, "Arial"
    bool drawOnWholePage = false; // false: the drawing leaves the title's strip free
};

// Prints a plot on one page of a printer whose dialog was confirmed: the drawing on the page's
// width and height (less the title's strip of a = screenDpi / 2 + the title font's height in
// printer pixels + 5), then the title in black at (5, page height - a). The title is written
// and the job ended also when the drawing fails; the error then goes on to the caller.
void PrintPlot(QPrinter& printer, int screenDpi, const TPrintLayout& layout,
               const TDrawRoutine& draw);
