/*
 * Builds the options dialog shared by the two tree plots and carries values between its controls
 * and a TOptionsOrd. OrdOpSetup() loads the controls and the held colours, and edited() merges
 * them into a copy of the options it is given. The dialog itself stores no options: Apply and OK
 * call onApply, and its result decides whether OK may close the window. The TTreeOpKind passed in
 * sets the names, captions and placement key that tell the two dialogs apart.
 */
#include "app/TreePlotOptionsDialog.h"

#include "app/FileDialogs.h"
#include "app/WindowPlacement.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPixmap>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {
// The range also limits values set from code: with a range of 3 to 72, setValue(100) shows 72, and
// edited() then returns 72.
QSpinBox* Spin(const char* name, int lo, int hi, const QString& hint = {}) {
    auto* s = new QSpinBox;
    s->setObjectName(name);
    s->setRange(lo, hi);
    s->setToolTip(hint);
    return s;
}

void ShowColor(QPushButton* b, TColor c) {
    QPixmap swatch(12, 12);
    swatch.fill(ToQColor(c));
    b->setIcon(QIcon(swatch));
}
} // namespace

// The const char* fields point to string literals, so they stay valid after the struct is copied
// or destroyed. The two kinds have different placement keys, so each dialog remembers its own
// position.
TTreeOpKind TreeOpKind() {
    return {"PlotTreeOpF",   "Tree plot options", "Tree",
            "TreeWidthSpin", "TreeColorBtn",      "ArbolinOp"};
}

TTreeOpKind GraphOpKind() {
    return {"PlotGraphOpF",  "Additive tree plot options",
            "Graph",         "GraphWidthSpin",
            "GraphColorBtn", "lmkGraphOp"};
}

TPlotTreeOpF::TPlotTreeOpF(const TTreeOpKind& kind, TUserDialogs& dialogs, TIniFile* ini,
                           QWidget* parent)
    : QDialog(parent), dialogs_(dialogs), ini_(ini), placementKey_(kind.placementKey) {
    setObjectName(kind.objectName);
    setWindowTitle(kind.caption);
    // Closing deletes the dialog, so it must be created with new, and a plain pointer to it
    // dangles after the close.
    setAttribute(Qt::WA_DeleteOnClose);

    // The controls are created without a parent; the layouts pass them to their group boxes and to
    // the dialog, which then owns them.
    auto* margins = new QGroupBox("Margins");
    auto* ml = new QFormLayout(margins);
    xMargin_ = Spin("XMargSpin", 0, 99);
    yMargin_ = Spin("YMargSpin", 0, 99);
    ml->addRow("X", xMargin_);
    ml->addRow("Y", yMargin_);

    auto* tree = new QGroupBox(kind.group);
    auto* tl = new QFormLayout(tree);
    treeWidth_ = Spin(kind.widthName, 1, 99);
    // The button keeps the address of treeColor_ and writes the chosen colour there; a member is
    // needed because a local variable would be gone by the time of the click.
    treeColorButton_ = colorButton(kind.colorName, {}, &treeColor_);
    labelHeight_ = Spin("LabelHeightSpin", 3, 72, "Size of labels in points");
    tl->addRow("Width", treeWidth_);
    tl->addRow(treeColorButton_);
    tl->addRow("Label size", labelHeight_);

    auto* axes = new QGroupBox("Axes");
    auto* al = new QFormLayout(axes);
    axesWidth_ = Spin("AxesWidthSpin", 1, 9);
    axesColorButton_ = colorButton("AxesColorBtn", {}, &axesColor_);
    al->addRow("Width", axesWidth_);
    al->addRow(axesColorButton_);

    auto* background = new QGroupBox("Background");
    auto* bl = new QHBoxLayout(background);
    backgroundColorButton_ = colorButton("BackgroundColorBtn", {}, &backgroundColor_);
    bl->addWidget(backgroundColorButton_);

    auto* grid = new QGridLayout;
    grid->addWidget(margins, 0, 0);
    grid->addWidget(tree, 0, 1);
    grid->addWidget(background, 1, 0);
    grid->addWidget(axes, 1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(
        button("OKButton", "OK", "Save and then close this window", [this] { OKButtonClick(); }));
    buttons->addWidget(button("CancelButton", "Cancel", "Close this window", [this] { close(); }));
    buttons->addWidget(
        button("Apply", "Apply", "Save the changes to the plot", [this] { ApplyClick(); }));
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    try {
        LoadWindowPlacement(*this, ini_, placementKey_);
    } catch (const std::exception&) {
        // A damaged placement only means the dialog opens at its default place.
    }
}

QPushButton* TPlotTreeOpF::button(const char* name, const QString& text, const QString& hint,
                                  std::function<void()> onClick) {
    auto* b = new QPushButton(text);
    b->setObjectName(name);
    b->setToolTip(hint);
    // Buttons in a dialog are auto-default unless told otherwise, and Enter in a spin box could
    // then press this one.
    b->setAutoDefault(false);
    connect(b, &QPushButton::clicked, this, [onClick = std::move(onClick)] { onClick(); });
    return b;
}

QPushButton* TPlotTreeOpF::colorButton(const char* name, const QString& hint, TColor* color) {
    auto* b = new QPushButton("Color");
    b->setObjectName(name);
    b->setToolTip(hint);
    connect(b, &QPushButton::clicked, this, [this, b, color] {
        const QColor chosen = dialogs_.chooseColor(this, ToQColor(*color));
        // An invalid colour means no choice, so the held colour and its swatch stay as they are.
        if (!chosen.isValid()) return;
        *color = ToTColor(chosen);
        ShowColor(b, *color);
    });
    return b;
}

void TPlotTreeOpF::OrdOpSetup(const TOptionsOrd& o) {
    hide();
    xMargin_->setValue(o.xMargin);
    yMargin_->setValue(o.yMargin);
    treeWidth_->setValue(o.TreeWidth);
    labelHeight_->setValue(o.LabelHeight);
    axesWidth_->setValue(o.AxesWidth);
    treeColor_ = o.TreeColor;
    axesColor_ = o.AxesColor;
    backgroundColor_ = o.BackgroundColor;
    // The colour buttons show only what ShowColor() last gave them, so the swatches are redrawn
    // after the members change.
    ShowColor(treeColorButton_, treeColor_);
    ShowColor(axesColorButton_, axesColor_);
    ShowColor(backgroundColorButton_, backgroundColor_);
    show();
}

TOptionsOrd TPlotTreeOpF::edited(const TOptionsOrd& current) const {
    // Starting from a copy keeps the options that have no control here, such as radius, at their
    // current values.
    TOptionsOrd o = current;
    o.xMargin = xMargin_->value();
    o.yMargin = yMargin_->value();
    o.TreeWidth = treeWidth_->value();
    o.LabelHeight = labelHeight_->value();
    o.AxesWidth = axesWidth_->value();
    o.TreeColor = treeColor_;
    o.AxesColor = axesColor_;
    o.BackgroundColor = backgroundColor_;
    return o;
}

void TPlotTreeOpF::ApplyClick() {
    if (onApply) onApply();
}

void TPlotTreeOpF::OKButtonClick() {
    // Without a handler OK simply closes. With one, a false result keeps the dialog open, so the
    // entered values can be corrected.
    if (!onApply || onApply()) close();
}

// OK and Cancel both end in close(), so the placement is saved even when the edits are dropped.
void TPlotTreeOpF::closeEvent(QCloseEvent* e) {
    SaveWindowPlacement(*this, ini_, placementKey_);
    QDialog::closeEvent(e);
}
