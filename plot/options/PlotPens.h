#pragma once
#include <QColor>
#include <QPen>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

// A colour as the settings file keeps it: red + 256 x green + 65536 x blue (255 is red, 32768
// the green of intensity 128, 16711680 blue).
using TColor = std::int32_t;
QColor ToQColor(TColor c);
TColor ToTColor(const QColor& c);

// The line styles of the plots, kept in the settings file by their ordinal.
enum class TPenStyle { Solid = 0, Dash = 1, Dot = 2, DashDot = 3, DashDotDot = 4 };

// The style of an ordinal read from the settings file; other numbers raise ElmkException.
TPenStyle PenStyleFromOrdinal(int ordinal);
int PenStyleOrdinal(TPenStyle s);
// "Solid", "Dash", "Dot", "DashDot", "DashDotDot", in the order of the ordinals.
const QStringList& PenStyleNames();
QString PenStyleName(TPenStyle s);
std::optional<TPenStyle> PenStyleNamed(const QString& name);

// A pen of the plots; a negative width counts as 0 (the thinnest line).
QPen PlotPen(TColor color, int width, TPenStyle style);
