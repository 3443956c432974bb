/*
 * The common frame of the options dialogs: a row of OK, Cancel and Apply under controls that the
 * caller supplies, with colour buttons and a remembered placement. OK and Apply both run apply,
 * which calls beforeApply and then the onApply callback. The free functions at the end make the
 * small controls that such dialogs are filled with.
 */
#include "app/OptionsDialogFrame.h"

#include "app/FileDialogs.h"
#include "app/WindowPlacement.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QPixmap>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

TOptionsDialogFrame::TOptionsDialogFrame(TUserDialogs& dialogs, TIniFile* ini,
                                         const char* objectName, const QString& caption,
                                         QString placementKey, QWidget* parent)
    : QDialog(parent), dialogs_(dialogs), ini_(ini), placementKey_(std::move(placementKey)) {
    setObjectName(objectName);
    setWindowTitle(caption);
    // Closing deletes the dialog, so it must be created with new, and a pointer to it must not be
    // used after that.
    setAttribute(Qt::WA_DeleteOnClose);
}

// Call once, with the controls ready: it installs the dialog's only top-level layout and then
// places the window by its size.
void TOptionsDialogFrame::setControls(QLayout* controls, const TButtonRowHints& hints) {
    auto* ok = OptionButton("OKButton", "OK", hints.ok);
    auto* cancel = OptionButton("CancelButton", "Cancel", hints.cancel);
    auto* apply = OptionButton("Apply", "Apply", hints.apply);
    connect(ok, &QPushButton::clicked, this, &TOptionsDialogFrame::OKButtonClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::close);
    connect(apply, &QPushButton::clicked, this, &TOptionsDialogFrame::ApplyClick);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton* b : {ok, cancel, apply}) {
        b->setAutoDefault(hints.autoDefault);
        buttons->addWidget(b);
    }
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(controls);
    layout->addLayout(buttons);
    try {
        LoadWindowPlacement(*this, ini_, placementKey_);
    } catch (const std::exception&) {
        // A damaged placement only means the dialog opens at its default place.
    }
    // Beside the window it changes, so that Apply shows there at once.
    if (!testAttribute(Qt::WA_Moved)) {
        // The size must be settled first, since the position comes from it: a dialog of 300 by 200
        // moves to (-301, -201), wholly off the origin.
        adjustSize();
        move(-size().width() - 1, -size().height() - 1); // not placed yet: no place it covers
    }
    PlaceBeside(*this, parentWidget());
}

// A chosen colour is written through color at once, without waiting for Apply, so color must
// outlive the dialog. An invalid choice changes nothing.
QPushButton* TOptionsDialogFrame::colorButton(const char* name, const QString& hint,
                                              TColor* color) {
    auto* b = OptionButton(name, "Color", hint);
    colorButtons_ << qMakePair(b, color);
    connect(b, &QPushButton::clicked, this, [this, color] {
        const QColor chosen = dialogs_.chooseColor(this, ToQColor(*color));
        if (!chosen.isValid()) return;
        *color = ToTColor(chosen);
        showColors();
    });
    return b;
}

void TOptionsDialogFrame::showColors() {
    for (const auto& [button, color] : colorButtons_) {
        QPixmap swatch(12, 12);
        swatch.fill(ToQColor(*color));
        button->setIcon(QIcon(swatch));
    }
}

void TOptionsDialogFrame::ApplyClick() {
    apply();
}

void TOptionsDialogFrame::OKButtonClick() {
    if (apply()) close();
}

// Without a callback this succeeds. When onApply returns false, OK leaves the dialog open.
bool TOptionsDialogFrame::apply() {
    beforeApply();
    return !onApply || onApply();
}

// OK and Cancel both end in close(), so the placement is saved either way.
void TOptionsDialogFrame::closeEvent(QCloseEvent* e) {
    SaveWindowPlacement(*this, ini_, placementKey_);
    QDialog::closeEvent(e);
}

QSpinBox* OptionSpin(const char* name, int lo, int hi, const QString& hint) {
    auto* s = new QSpinBox;
    s->setObjectName(name);
    s->setRange(lo, hi);
    s->setToolTip(hint);
    return s;
}

QCheckBox* OptionCheck(const char* name, const QString& text) {
    auto* c = new QCheckBox(text);
    c->setObjectName(name);
    return c;
}

QComboBox* PenStyleCombo(const char* name) {
    auto* c = new QComboBox;
    c->setObjectName(name);
    c->addItems(PenStyleNames());
    return c;
}

QPushButton* OptionButton(const char* name, const QString& text, const QString& hint) {
    auto* b = new QPushButton(text);
    b->setObjectName(name);
    b->setToolTip(hint);
    return b;
}

// Reacts only to changes: going from 1 to 2 selects the solid style, and going back to 1 does not
// restore the earlier one.
void ForceSolidWhenWide(QDialog* owner, QSpinBox* width, QComboBox* style) {
    QObject::connect(width, &QSpinBox::valueChanged, owner, [style](int w) {
        if (w != 1) style->setCurrentText(PenStyleName(TPenStyle::Solid));
    });
}
