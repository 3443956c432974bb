/*
 * Builds the options dialog of the two visualization plots, loads it from a TOptionsGrid and reads
 * an edited copy back. Colours and the label font have no control that holds them, so they wait in
 * members, which VisOpSetup() fills and edited() reads. Apply and OK both go through apply(),
 * which calls onApply if it is set. A pen wider than 1 goes with a solid style, and both the
 * controls and the values read from them are brought into line with that. The editLinks flag
 * selects the additive-tree form of the dialog.
 */
#include "app/VisOptionsDialog.h"

#include "app/FileDialogs.h"
#include "app/WindowPlacement.h"
#include "core/ElmkException.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QVBoxLayout>

#include <limits>

namespace {
// Values set from code are limited to this range too, so an option outside it is shown, and later
// returned by edited(), as the nearest bound.
QSpinBox* Spin(const char* name, int lo, int hi) {
    auto* s = new QSpinBox;
    s->setObjectName(name);
    s->setRange(lo, hi);
    return s;
}

QCheckBox* Check(const char* name, const QString& text) {
    auto* c = new QCheckBox(text);
    c->setObjectName(name);
    return c;
}

QComboBox* StyleCombo(const char* name) {
    auto* c = new QComboBox;
    c->setObjectName(name);
    c->addItems(PenStyleNames());
    return c;
}

QPushButton* Button(const char* name, const QString& text, const QString& hint) {
    auto* b = new QPushButton(text);
    b->setObjectName(name);
    b->setToolTip(hint);
    return b;
}

// Only the thinnest pen draws dashes and dots: a wider one sets its style box to "Solid".
void ForceSolidWhenWide(QDialog* owner, QSpinBox* width, QComboBox* style) {
    // The dialog is the connection's context object, so the connection ends with it. The signal
    // comes only when the width really changes, and the style box stays open to later choices,
    // which is why StyleOf() tests the width again.
    QObject::connect(width, &QSpinBox::valueChanged, owner, [style](int w) {
        if (w != 1) style->setCurrentText(PenStyleName(TPenStyle::Solid));
    });
}

// The width decides first: at width 3 the result is Solid whatever the box says. At width 1 the
// box's text is looked up, and a name that is not recognised leaves the current style in place.
TPenStyle StyleOf(const QSpinBox* width, const QComboBox* style, TPenStyle current) {
    if (width->value() != 1) return TPenStyle::Solid;
    return PenStyleNamed(style->currentText()).value_or(current);
}
} // namespace

TVisOptionsDialog::TVisOptionsDialog(TUserDialogs& dialogs, TIniFile* ini, bool editLinks,
                                     bool links, QWidget* parent)
    : QDialog(parent), dialogs_(dialogs), ini_(ini), editLinks_(editLinks),
      placementKey_(editLinks ? "PlotGraphVisOpF" : "ArbolinvisOp") {
    // The object name and the placement key are the same for the additive tree but differ for the
    // plain tree, so neither can stand in for the other.
    setObjectName(editLinks ? "PlotGraphVisOpF" : "PlotTreeVisOpF");
    setWindowTitle(editLinks ? "Additive tree visualization plot options"
                             : "Tree visualization plot options");
    // Closing deletes the dialog, so it must be created with new and not be used after close().
    setAttribute(Qt::WA_DeleteOnClose);
    auto* grid = new QGridLayout;
    grid->addWidget(marginsGroup(), 0, 0);
    // The points and grid groups span two rows, beside the margins and the sequence group stacked
    // in column 0.
    grid->addWidget(pointsGroup(), 0, 1, 2, 1);
    grid->addWidget(sequenceGroup(), 1, 0);
    grid->addWidget(gridGroup(), 0, 2, 2, 1);
    grid->addWidget(curvesGroup(), 2, 0);
    // The links group is always built, because VisOpSetup() fills its controls in both forms of
    // the dialog; it can be used only when the tree form has links and they are switched on.
    grid->addWidget(linksGroup(editLinks && links), 2, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(buttonRow());
    try {
        LoadWindowPlacement(*this, ini_, placementKey_);
    } catch (const std::exception&) {
        // A damaged placement only means the dialog opens at its default place.
    }
}

QGroupBox* TVisOptionsDialog::marginsGroup() {
    auto* box = new QGroupBox("Margins");
    auto* l = new QFormLayout(box);
    xMargin_ = Spin("XMargSpin", 1, 99);
    yMargin_ = Spin("YMargSpin", 1, 99);
    l->addRow("X", xMargin_);
    l->addRow("Y", yMargin_);
    return box;
}

QGroupBox* TVisOptionsDialog::pointsGroup() {
    auto* box = new QGroupBox("Points");
    auto* l = new QFormLayout(box);
    radius_ = Spin("RadiusSpin", 1, 20);
    pointWidth_ = Spin("PointWidthSpin", 1, 20);
    pointFill_ = Check("PointFillCheck", "Fill?");
    labelPoints_ = Check("LabelPointsCheck", "Label?");
    auto* font = Button(editLinks_ ? "LabelFontBtn" : "FontBtn", editLinks_ ? "Font" : "Font...",
                        "Size and color of the labels");
    // The font dialog changes only the held size and colour; they reach the plot with the next
    // Apply or OK.
    connect(font, &QPushButton::clicked, this, [this] { chooseFont(); });
    l->addRow("Radius", radius_);
    l->addRow("Width", pointWidth_);
    l->addRow(colorButton("Button1", "Color of transformed points", &pointColor_));
    l->addRow(pointFill_);
    l->addRow(labelPoints_);
    l->addRow(font);
    auto* background = new QGroupBox("Background");
    (new QHBoxLayout(background))
        ->addWidget(colorButton("Button3", "Background color", &backgroundColor_));
    l->addRow(background);
    return box;
}

QGroupBox* TVisOptionsDialog::gridGroup() {
    auto* box = new QGroupBox("Grids");
    auto* l = new QFormLayout(box);
    gridWidth_ = Spin("GridSpin", 1, 5);
    gridStyle_ = StyleCombo("GridStyleCombo");
    nX_ = Spin("nXSpin", 2, 99);
    nY_ = Spin("nYSpin", 2, 99);
    square_ = Check("SquareCheck", "Square");
    // Both controls must exist before this call, since the connection captures the style box's
    // pointer by value.
    ForceSolidWhenWide(this, gridWidth_, gridStyle_);
    l->addRow("Width", gridWidth_);
    l->addRow("Style", gridStyle_);
    l->addRow(colorButton("Button4", "Color of grid", &gridColor_));
    l->addRow("X", nX_);
    l->addRow("Y", nY_);
    l->addRow(square_);
    return box;
}

QGroupBox* TVisOptionsDialog::curvesGroup() {
    auto* box = new QGroupBox("Curves");
    auto* l = new QFormLayout(box);
    curveWidth_ = Spin("WidthSpin", 1, 5);
    curveStyle_ = StyleCombo("CurveStyleCombo");
    ForceSolidWhenWide(this, curveWidth_, curveStyle_);
    l->addRow("Width", curveWidth_);
    l->addRow("Style", curveStyle_);
    l->addRow(colorButton("Button2", "Color of curves", &curveColor_));
    return box;
}

QGroupBox* TVisOptionsDialog::linksGroup(bool enabled) {
    auto* box = new QGroupBox("Links");
    box->setObjectName("LinksBox");
    auto* l = new QFormLayout(box);
    linksWidth_ = Spin("LinksWidthSpin", 1, 5);
    linksStyle_ = StyleCombo("LinksStyleCombo");
    ForceSolidWhenWide(this, linksWidth_, linksStyle_);
    l->addRow("Width", linksWidth_);
    l->addRow("Style", linksStyle_);
    l->addRow(colorButton("LinksColorBtn", "Color of links", &linksColor_));
    // Disabling the box also disables the controls inside it, but their values can still be set
    // and read from code.
    box->setEnabled(enabled);
    return box;
}

QGroupBox* TVisOptionsDialog::sequenceGroup() {
    auto* box = new QGroupBox("Sequence");
    auto* l = new QFormLayout(box);
    seqDelay_ = new QLineEdit;
    seqDelay_->setObjectName("SeqDelayEdit");
    seqDelay_->setToolTip("Delay (in milliseconds) between frames");
    // The validator keeps out signs and letters but lets through an empty text and numbers that
    // are too large, such as 70000, so edited() has to check the value again.
    seqDelay_->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), this));
    l->addRow("Delay", seqDelay_);
    return box;
}

QWidget* TVisOptionsDialog::buttonRow() {
    auto* ok = Button("OKButton", "OK", "Apply changes and exit");
    auto* cancel = Button("CancelButton", "Cancel", "Cancel, do not save changes");
    auto* apply = Button("Apply", "Apply", "Apply changes to plot");
    connect(ok, &QPushButton::clicked, this, &TVisOptionsDialog::OKButtonClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::close);
    connect(apply, &QPushButton::clicked, this, &TVisOptionsDialog::ApplyClick);
    auto* row = new QWidget;
    auto* l = new QHBoxLayout(row);
    l->addStretch();
    for (QPushButton* b : {ok, cancel, apply})
        l->addWidget(b);
    return row;
}

// Pairs the button with the member that holds its colour. showColors() goes through these pairs,
// so a button made here gets its swatch without further code. The pointer must stay valid as long
// as the dialog, which holds for the members passed in.
QPushButton* TVisOptionsDialog::colorButton(const char* name, const QString& hint, TColor* color) {
    auto* b = Button(name, "Color", hint);
    colorButtons_ << qMakePair(b, color);
    connect(b, &QPushButton::clicked, this, [this, color] {
        const QColor chosen = dialogs_.chooseColor(this, ToQColor(*color));
        // An invalid colour means no choice, so the held colour stays.
        if (!chosen.isValid()) return;
        *color = ToTColor(chosen);
        showColors();
    });
    return b;
}

void TVisOptionsDialog::showColors() {
    for (const auto& [button, color] : colorButtons_) {
        QPixmap swatch(12, 12);
        swatch.fill(ToQColor(*color));
        button->setIcon(QIcon(swatch));
    }
}

void TVisOptionsDialog::chooseFont() {
    // The font dialog works on copies, so a refused choice leaves the size and colour held here
    // unchanged.
    int size = labelSize_;
    QColor color = ToQColor(labelColor_);
    if (!dialogs_.chooseLabelFont(this, size, color)) return;
    labelSize_ = size;
    labelColor_ = ToTColor(color);
}

// Loads every control and held value from the options, then shows the dialog. Setting a width can
// fire the handler that turns a style box to Solid: a grid width going from 1 to 3 does so at
// once, before the stored style is set.
void TVisOptionsDialog::VisOpSetup(const TOptionsGrid& o) {
    hide();
    xMargin_->setValue(o.xMargin);
    yMargin_->setValue(o.yMargin);
    radius_->setValue(o.radius);
    pointWidth_->setValue(o.PointWidth);
    pointFill_->setChecked(o.PointFill);
    labelPoints_->setChecked(o.LabelPoints);
    gridWidth_->setValue(o.GridWidth);
    nX_->setValue(o.nX);
    nY_->setValue(o.nY);
    square_->setChecked(o.SquareGrid);
    curveWidth_->setValue(o.CurveWidth);
    linksWidth_->setValue(o.LinksWidth);
    // the styles after the widths, so that the stored style is what the boxes show
    gridStyle_->setCurrentText(PenStyleName(o.GridStyle));
    curveStyle_->setCurrentText(PenStyleName(o.CurveStyle));
    linksStyle_->setCurrentText(PenStyleName(o.LinksStyle));
    seqDelay_->setText(QString::number(o.SeqDelay));
    pointColor_ = o.PointColor;
    backgroundColor_ = o.BackgroundColor;
    gridColor_ = o.GridColor;
    curveColor_ = o.CurveColor;
    linksColor_ = o.LinksColor;
    labelColor_ = o.LabelColor;
    labelSize_ = o.LabelSize;
    // The swatches are drawn from the members, so this comes after all the colours are loaded.
    showColors();
    show();
}

// Returns a copy of the current options with the dialog's values put in, and throws ElmkException
// when the delay is not usable. The caller must be ready for that error; the options passed in are
// not changed.
TOptionsGrid TVisOptionsDialog::edited(const TOptionsGrid& current) const {
    bool ok = false;
    const uint delay = seqDelay_->text().toUInt(&ok);
    // An empty text fails the conversion, and 65536 converts but exceeds the 16-bit field; without
    // the check the cast would turn it into 0.
    if (!ok || delay > std::numeric_limits<std::uint16_t>::max())
        throw ElmkException("The delay between frames must be a whole number of milliseconds "
                            "from 0 to 65535");
    TOptionsGrid o = current;
    o.SeqDelay = static_cast<std::uint16_t>(delay);
    o.xMargin = xMargin_->value();
    o.yMargin = yMargin_->value();
    o.radius = radius_->value();
    o.PointWidth = pointWidth_->value();
    o.PointFill = pointFill_->isChecked();
    o.LabelPoints = labelPoints_->isChecked();
    o.LabelSize = labelSize_;
    o.LabelColor = labelColor_;
    o.PointColor = pointColor_;
    o.BackgroundColor = backgroundColor_;
    o.GridColor = gridColor_;
    o.CurveColor = curveColor_;
    o.CurveWidth = curveWidth_->value();
    o.GridWidth = gridWidth_->value();
    o.nX = nX_->value();
    o.nY = nY_->value();
    o.SquareGrid = square_->isChecked();
    // At this point o still holds the current style, which StyleOf() falls back on.
    o.CurveStyle = StyleOf(curveWidth_, curveStyle_, o.CurveStyle);
    o.GridStyle = StyleOf(gridWidth_, gridStyle_, o.GridStyle);
    // Only the additive-tree form edits links; in the other form the link options keep their
    // current values.
    if (editLinks_) {
        o.LinksColor = linksColor_;
        o.LinksWidth = linksWidth_->value();
        o.LinksStyle = StyleOf(linksWidth_, linksStyle_, o.LinksStyle);
    }
    return o;
}

// The result is not needed here, because the dialog stays open either way.
void TVisOptionsDialog::ApplyClick() {
    apply();
}

void TVisOptionsDialog::OKButtonClick() {
    // A refused apply keeps the dialog open with its values.
    if (apply()) close();
}

bool TVisOptionsDialog::apply() {
    // VisOpSetup() sets the styles after the widths, so a curve of width 3 can be shown with a
    // dashed style. StyleOf() would return Solid for it, and this makes the curve and grid boxes
    // show the same before the options are handed on.
    for (auto [width, style] : {std::pair{curveWidth_, curveStyle_}, {gridWidth_, gridStyle_}})
        if (width->value() != 1) style->setCurrentText(PenStyleName(TPenStyle::Solid));
    // With no handler set, apply counts as successful and OK closes the dialog.
    return !onApply || onApply();
}

// Cancel closes through here as well, so the window's placement is saved even when its edits are
// not.
void TVisOptionsDialog::closeEvent(QCloseEvent* e) {
    SaveWindowPlacement(*this, ini_, placementKey_);
    QDialog::closeEvent(e);
}
