#pragma once
#include "plot/devices/EmfRecords.h"

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QPen>
#include <QTransform>

#include <optional>

// Qt's pens, brushes and fonts as the metafile's objects, in device pixels under a transform.

EmfColor ToEmfColor(const QColor& color);
// The drawn width of a pen in device pixels, never below one.
double PenWidthPixels(const QPen& pen, const QTransform& t);
// No pen for Qt::NoPen or a fully transparent colour.
std::optional<EmfPen> ToEmfPen(const QPen& pen, const QTransform& t);
// No brush for Qt::NoBrush or a fully transparent colour. Gradients and dense or texture
// patterns become a solid brush of a representative colour.
std::optional<EmfBrush> ToEmfBrush(const QBrush& brush);
// pixelSize is the font's em height and averageWidth its average character width, in logical
// pixels; rotation becomes the escapement.
EmfFont ToEmfFont(const QFont& font, double pixelSize, double averageWidth, const QTransform& t);
