/*
 * Supplies the metafile tests with their input: a fixed picture, a small image with a known colour
 * at each pixel, and a helper that paints a callback onto an EmfDevice and returns the resulting
 * bytes. The tests compare exact counts and coordinates, so a change to the drawing calls must be
 * matched in their expected values.
 */
#include "EmfTestPicture.h"

#include "plot/devices/EmfDevice.h"

#include <QPainter>
#include <QPainterPath>

QImage KnownImage() {
    QImage img(4, 3, QImage::Format_RGB32);
    // No two pixels share a colour, so a flipped or shifted copy shows up: (0, 0) is (0, 0, 200)
    // and (3, 2) is (180, 200, 200).
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            img.setPixel(x, y, qRgb(60 * x, 100 * y, 200));
    return img;
}

void DrawKnownPicture(QPainter& p) {
    p.fillRect(QRect(0, 0, 300, 200), QColor(240, 240, 240));
    p.drawImage(QRect(200, 120, 80, 60), KnownImage());
    p.drawLine(10, 10, 290, 10);
    const Qt::PenStyle styles[] = {Qt::SolidLine, Qt::DashLine, Qt::DotLine, Qt::DashDotLine,
                                   Qt::DashDotDotLine};
    for (int i = 0; i < 5; ++i) {
        p.setPen(QPen(Qt::red, 1, styles[i]));
        p.drawLine(10, 20 + 6 * i, 140, 20 + 6 * i);
        p.setPen(QPen(Qt::blue, 3, styles[i]));
        p.drawLine(150, 20 + 6 * i, 290, 20 + 6 * i);
    }
    p.setPen(Qt::black);
    p.setBrush(Qt::green);
    for (int i = 0; i < 4; ++i)
        p.drawEllipse(QRect(20 + 30 * i, 60, 20, 20));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRect(10, 55, 130, 30));
    p.fillRect(QRect(150, 55, 40, 30), Qt::yellow);
    p.setPen(QPen(Qt::darkGreen, 2));
    p.drawPolyline(QPolygon({QPoint(200, 60), QPoint(240, 85), QPoint(280, 60)}));
    p.setPen(Qt::black);
    p.setFont(QFont("Arial", 10));
    p.drawText(20, 110, "Gorilla gorilla");
    QFont bold("Arial", 14);
    bold.setBold(true);
    bold.setItalic(true);
    p.setFont(bold);
    p.setPen(Qt::darkBlue);
    p.drawText(20, 135, "Pan troglodytes");
    p.save();
    p.translate(40, 150);
    p.setBrush(Qt::cyan);
    p.drawEllipse(QRect(0, 0, 30, 30));
    p.rotate(30);
    p.drawRect(QRect(50, 0, 40, 20));
    p.restore();
    QPainterPath path;
    path.moveTo(150, 190);
    path.cubicTo(160, 140, 180, 140, 190, 190);
    path.closeSubpath();
    p.setBrush(Qt::magenta);
    p.drawPath(path);
}

QByteArray PaintEmf(int width, int height, const std::function<void(QPainter&)>& draw) {
    EmfDevice device(width, height, "Pintaro", "Scatter plot");
    {
        // The painter must be gone before data() is called: its destructor ends the painting on
        // the device.
        QPainter p(&device);
        draw(p);
    }
    return device.data();
}
