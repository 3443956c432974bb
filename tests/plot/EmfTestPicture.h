#pragma once
#include "EmfReader.h"

#include <QByteArray>
#include <QImage>

#include <functional>

class QPainter;

// The picture most EMF tests draw, on a 300 x 200 device: a background, lines in the five pen
// styles at widths 1 and 3, four green circles in a frame, a filled rectangle, a polyline, two
// texts, a translated circle and a turned rectangle, a closed curve and a 4 x 3 image.
void DrawKnownPicture(QPainter& p);
// The image of the known picture.
QImage KnownImage();

// Paints on an EmfDevice of the given size (with the description "Pintaro" / "Scatter plot")
// and returns the file.
QByteArray PaintEmf(int width, int height, const std::function<void(QPainter&)>& draw);
