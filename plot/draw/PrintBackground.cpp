/*
 * Keeps one colour for the whole program, white until first set.
 */
#include "plot/draw/PrintBackground.h"

namespace {
QColor& Current() {
    static QColor c(Qt::white);
    return c;
}
} // namespace

QColor PrintBackground() {
    return Current();
}

void SetPrintBackground(const QColor& c) {
    Current() = c;
}
