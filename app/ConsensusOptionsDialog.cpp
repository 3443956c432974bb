/*
 * Edits the drawing options of the consensus plot in a window of its own. consensusOpSetup copies
 * an option record into the widgets and the three colour fields and then shows the dialog; edited
 * goes the other way and lays the widget values over a record passed in. The dialog does not store
 * options itself: Apply and OK call the onApply callback, and whoever set it calls edited to fetch
 * the result. Colours live in member fields rather than in widgets, because a button can only show
 * a swatch.
 */
#include "app/ConsensusOptionsDialog.h"

#include "app/FileDialogs.h"
#include "app/WindowPlacement.h"
#include "core/NumberFormat.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {
// The range also limits values set from code: an option outside lo..hi is shown as the nearest
// limit, and edited then returns that limit. A LabelSize of 2, for example, becomes 3.
QSpinBox* Spin(const char* name, const QString& hint, int lo, int hi) {
    auto* s = new QSpinBox;
    s->setObjectName(name);
    s->setToolTip(hint);
    s->setRange(lo, hi);
    return s;
}

QCheckBox* Check(const char* name, const QString& text) {
    auto* c = new QCheckBox(text);
    c->setObjectName(name);
    return c;
}
} // namespace

TconsensusOpF::TconsensusOpF(TUserDialogs& dialogs, TIniFile* ini, QWidget* parent)
    : QDialog(parent), dialogs_(dialogs), ini_(ini) {
    setObjectName("consensusOpF");
    setWindowTitle("Consensus plot options");
    // Closing destroys the dialog, so a pointer to it must not be used after close; each opening
    // builds a new one.
    setAttribute(Qt::WA_DeleteOnClose);

    auto* margins = new QGroupBox("Margins");
    auto* ml = new QFormLayout(margins);
    xMargin_ = Spin("XMargSpin", "X margin around plot", 0, 99);
    yMargin_ = Spin("YMargSpin", "Y margin around plot", 0, 99);
    ml->addRow("X", xMargin_);
    ml->addRow("Y", yMargin_);

    auto* points = new QGroupBox("Points");
    auto* pl = new QFormLayout(points);
    radius_ = Spin("RadiusSpin", "Radius of dot at landmark", 0, 99);
    // The button is given the address of the field, so a chosen colour waits in pointColor_ until
    // edited reads it.
    pointColorButton_ = colorButton("Button1", "Color of landmark points", &pointColor_);
    labelPoints_ = Check("LabelPointsCheck", "Label points");
    labelSize_ = Spin("LabelSizeSpin", "Size of labels in points", 3, 72);
    pointFill_ = Check("PointFillCheck", "Fill");
    pl->addRow("Radius", radius_);
    pl->addRow(pointColorButton_, pointFill_);
    pl->addRow(labelPoints_, labelSize_);

    auto* arrows = new QGroupBox("Arrows");
    auto* al = new QFormLayout(arrows);
    arrowWidth_ = Spin("WidthSpin", "Width of arrows", 0, 9);
    arrowStyle_ = new QComboBox;
    arrowStyle_->setObjectName("ArrowStyleCombo");
    arrowStyle_->setToolTip("Line style");
    arrowStyle_->addItems(PenStyleNames());
    maxArrow_ = new QLineEdit;
    maxArrow_->setObjectName("MaxArrowEdit");
    maxArrow_->setToolTip("Maximum length of arrowhead");
    arrowColorButton_ = colorButton("Button2", "Color of arrow", &arrowColor_);
    al->addRow("Width", arrowWidth_);
    al->addRow("Style", arrowStyle_);
    al->addRow("Max. head", maxArrow_);
    al->addRow(arrowColorButton_);
    // Only the thinnest pen draws dashes and dots.
    connect(arrowWidth_, &QSpinBox::valueChanged, this, [this](int w) {
        // Width 0 resets the style too, since the test is for exactly 1. The signal fires only
        // when the width changes: a dashed style picked while the width stays at 3 is not caught
        // here, which is why apply and edited repeat the rule.
        if (w != 1) arrowStyle_->setCurrentText(PenStyleName(TPenStyle::Solid));
    });

    auto* background = new QGroupBox("Background");
    auto* bl = new QHBoxLayout(background);
    backgroundColorButton_ = colorButton("Button3", "Background color", &backgroundColor_);
    bl->addWidget(backgroundColorButton_);

    auto* ok = new QPushButton("OK");
    ok->setObjectName("OKButton");
    ok->setToolTip("Save and then close this window");
    auto* cancel = new QPushButton("Cancel");
    cancel->setObjectName("CancelButton");
    cancel->setToolTip("Close this window");
    auto* apply = new QPushButton("Apply");
    apply->setObjectName("Apply");
    apply->setToolTip("Save the changes to the plot");
    connect(ok, &QPushButton::clicked, this, &TconsensusOpF::OKButtonClick);
    // Cancel goes through close(), so closeEvent still stores the placement. Edits since the last
    // Apply are dropped simply because nothing calls edited.
    connect(cancel, &QPushButton::clicked, this, &QDialog::close);
    connect(apply, &QPushButton::clicked, this, &TconsensusOpF::ApplyClick);

    auto* grid = new QGridLayout;
    grid->addWidget(margins, 0, 0);
    grid->addWidget(points, 0, 1);
    grid->addWidget(background, 1, 0);
    grid->addWidget(arrows, 1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addWidget(apply);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    try {
        LoadWindowPlacement(*this, ini_, "lmkConsOp");
    } catch (const std::exception&) {
        // A damaged placement only means the dialog opens at its default place.
    }
}

// The click handler keeps the pointer, so color must point to something that lives as long as the
// dialog, such as one of its own fields.
QPushButton* TconsensusOpF::colorButton(const char* name, const QString& hint, TColor* color) {
    auto* b = new QPushButton("Color");
    b->setObjectName(name);
    b->setToolTip(hint);
    connect(b, &QPushButton::clicked, this, [this, b, color] {
        const QColor chosen = dialogs_.chooseColor(this, ToQColor(*color));
        // An invalid colour means that none was chosen; field and swatch stay as they were.
        if (!chosen.isValid()) return;
        *color = ToTColor(chosen);
        showColor(b, *color);
    });
    return b;
}

void TconsensusOpF::showColor(QPushButton* b, TColor c) {
    QPixmap swatch(12, 12);
    swatch.fill(ToQColor(c));
    b->setIcon(QIcon(swatch));
}

void TconsensusOpF::consensusOpSetup(const TOptionsConsen& o) {
    xMargin_->setValue(o.xMargin);
    yMargin_->setValue(o.yMargin);
    radius_->setValue(o.radius);
    labelPoints_->setChecked(o.LabelPoints);
    labelSize_->setValue(o.LabelSize);
    pointFill_->setChecked(o.PointFill);
    arrowWidth_->setValue(o.ArrowWidth);
    // Set after the width, whose change handler may select Solid. The stored style is therefore
    // what shows at first, even beside a width other than 1, until apply puts it back to Solid.
    arrowStyle_->setCurrentText(PenStyleName(o.ArrowStyle));
    // The text is rounded to two decimals and padded to five characters. A proportion of 0.333
    // shows as 0.33, and edited parses that text, not the original number.
    maxArrow_->setText(QString::fromStdString(Format("%5.2f", o.MaxArrowProp)));
    pointColor_ = o.PointColor;
    arrowColor_ = o.ArrowColor;
    backgroundColor_ = o.BackgroundColor;
    showColor(pointColorButton_, pointColor_);
    showColor(arrowColorButton_, arrowColor_);
    showColor(backgroundColorButton_, backgroundColor_);
    show();
}

// Starts from a copy of current, so options without a widget here keep their values.
TOptionsConsen TconsensusOpF::edited(const TOptionsConsen& current) const {
    TOptionsConsen o = current;
    // Parsed from free text, so this is the step that can be refused. The work is done on the
    // copy, and a throw leaves current untouched.
    o.MaxArrowProp = StrToFloat(maxArrow_->text().toStdString());
    o.xMargin = xMargin_->value();
    o.yMargin = yMargin_->value();
    o.radius = radius_->value();
    o.LabelPoints = labelPoints_->isChecked();
    o.LabelSize = labelSize_->value();
    o.PointFill = pointFill_->isChecked();
    o.ArrowWidth = arrowWidth_->value();
    // With any width but 1 the combo box is ignored. With width 1, a text that PenStyleNamed does
    // not know keeps the style of current.
    if (o.ArrowWidth != 1)
        o.ArrowStyle = TPenStyle::Solid;
    else if (auto style = PenStyleNamed(arrowStyle_->currentText()))
        o.ArrowStyle = *style;
    o.PointColor = pointColor_;
    o.ArrowColor = arrowColor_;
    o.BackgroundColor = backgroundColor_;
    return o;
}

void TconsensusOpF::ApplyClick() {
    apply();
}

void TconsensusOpF::OKButtonClick() {
    // The dialog closes only if the options were taken; after a refusal it stays open with the
    // user's entries.
    if (apply()) close();
}

bool TconsensusOpF::apply() {
    // Brings the combo box in line with what edited is about to return for this width.
    if (arrowWidth_->value() != 1) arrowStyle_->setCurrentText(PenStyleName(TPenStyle::Solid));
    // Without a callback the result is true, so OK still closes the window.
    return !onApply || onApply();
}

void TconsensusOpF::closeEvent(QCloseEvent* e) {
    SaveWindowPlacement(*this, ini_, "lmkConsOp");
    QDialog::closeEvent(e);
}
