/*
 * Lays an image with an alpha channel over white; other images are just converted to 32-bit RGB.
 */
#include "plot/devices/OpaqueImage.h"

#include <QPainter>

QImage OpaqueImage(const QImage& image) {
    if (!image.hasAlphaChannel()) return image.convertToFormat(QImage::Format_RGB32);
    QImage flat(image.size(), QImage::Format_RGB32);
    flat.fill(Qt::white);
    QPainter p(&flat);
    p.drawImage(0, 0, image);
    return flat;
}
