/*
 * A widget that passes its paint, mouse and resize events to callbacks set by its owner, and skips
 * those left unset.
 */
#include "app/PaintBox.h"

#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>

TPaintBox::TPaintBox(QWidget* parent) : QWidget(parent) {
    setObjectName("PaintBox");
    setToolTip("Right click for options");
    // Without tracking, moves arrive only while a mouse button is held, as in a drag.
    setMouseTracking(false);
}

QImage TPaintBox::pixels() {
    return grab().toImage();
}

void TPaintBox::paintEvent(QPaintEvent*) {
    if (!onPaint) return;
    QPainter p(this);
    onPaint(p, width(), height());
}

void TPaintBox::mousePressEvent(QMouseEvent* e) {
    if (onMousePress) onMousePress(e);
}

void TPaintBox::mouseMoveEvent(QMouseEvent* e) {
    if (onMouseMove) onMouseMove(e);
}

void TPaintBox::mouseReleaseEvent(QMouseEvent* e) {
    if (onMouseRelease) onMouseRelease(e);
}

void TPaintBox::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    if (onResize) onResize();
}
