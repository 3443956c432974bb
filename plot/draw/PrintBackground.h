#pragma once
#include <QColor>

// The colour with which the consensus and visualization drawings first fill their whole canvas,
// before they fill the plotted area with their options' background colour. Every screen paint
// of those windows sets it to the button-face colour, every "Print plot..." to the printing
// window's background colour; it keeps its last value until it is set again, so pictures and
// clipboard metafiles take whatever the last paint or print left.
QColor PrintBackground();
void SetPrintBackground(const QColor& c);
