#pragma once
#include <QImage>

// The image in 32-bit RGB without transparency: transparent parts show a white page, as the
// picture formats written here (EMF bitmaps, GIF frames) keep no alpha.
QImage OpaqueImage(const QImage& image);
