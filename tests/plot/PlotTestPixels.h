#pragma once
#include <QImage>
#include <QRect>

// A gray canvas of width x height pixels, so that every colour a drawing puts on it shows.
QImage Canvas(int width, int height);

// Pixels of text, which is drawn smoothed: dark rather than black.
int CountDark(const QImage& image, const QRect& area);
