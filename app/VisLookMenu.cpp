/*
 * Keeps the look settings of a figure in the window and its menu, and hands them to a view when
 * one is drawn. Each menu command changes its setting and asks for a repaint; addLook() then
 * copies the settings into the view. It reads the check marks directly, so buildLookItems() must
 * have run first.
 */
#include "app/PaintBox.h"
#include "app/VisWindow.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>

// The items of a figure's look: the magnification of the change (also in the caption), the heat
// map of the change of area and the legend.

namespace {
constexpr double kFactors[] = {1, 2, 3, 5, 10};
}

void TVisWindow::buildLookItems(QMenu* m) {
    magnifyMenu_ = m->addMenu("Magnification");
    // An action group is exclusive by default, so choosing one factor unticks the one before.
    magnifyMenu_->setObjectName("MagnificationMenu");
    auto* group = new QActionGroup(magnifyMenu_);
    for (double k : kFactors) {
        // For a factor of 2 the object name is "Magnify2Menu" and the text "x2".
        const QString name = "Magnify" + QString::number(k) + "Menu";
        QAction* a = addItem(magnifyMenu_, name.toLatin1().constData(), "x" + QString::number(k),
                             [this, k] { setMagnification(k); });
        a->setCheckable(true);
        a->setChecked(k == 1);
        group->addAction(a);
    }
    heatMap_ = addItem(m, "HeatMapMenu", "Heat map", [this] { paintBox()->update(); });
    heatMap_->setCheckable(true);
    legend_ = addItem(m, "LegendMenu", "Legend", [this] { paintBox()->update(); });
    legend_->setCheckable(true);
    legend_->setChecked(true);
}

void TVisWindow::setMagnification(double factor) {
    magnification_ = factor;
    const QString text = MagnificationText(factor);
    // Built from the plain caption each time, so factors do not pile up in the title.
    setWindowTitle(text.isEmpty() ? kind_.caption : kind_.caption + " " + text);
    paintBox()->update();
}

void TVisWindow::addLook(TVisView& v) const {
    v.Magnification = magnification_;
    v.HeatMap = heatMap_->isChecked();
    v.Legend = legend_->isChecked();
}
