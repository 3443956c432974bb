#include "app/VisWindow.h"

#include "app/FileDialogs.h"
#include "app/PaintBox.h"
#include "app/VisOptionsDialog.h"
#include "plot/GraphStart.h"
#include "plot/PrintBackground.h"
#include "plot/TreeSelection.h"
#include "session/Workspace.h"

#include <QCloseEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
TPlotOutputRules VisOutput(const QString& title) {
    return {{title, 14, false}, {"Pintaro", "Scatter plot"}};
}

QToolButton* SpeedButton(const char* name, const QString& text, const QString& hint) {
    auto* b = new QToolButton;
    b->setObjectName(name);
    b->setText(text);
    b->setToolTip(hint);
    return b;
}
} // namespace

TVisWindow::TVisWindow(const TPlotContext& context, Workspace& ws,
                       std::unique_ptr<TOptionsGrid>& options, const TVisHost& host,
                       TVisWindowKind kind, QWidget* parent)
    : TPlotWindow(context, kind.objectName, kind.caption, kind.placementKey,
                  VisOutput(kind.printTitle), parent),
      ws_(ws), options_(options), host_(host), kind_(std::move(kind)) {
    paintBox()->setToolTip("Right click for options");
    buildMenus();
    buildButtonPanel();
    seqTimer_.setObjectName("SeqTimer");
    connect(&seqTimer_, &QTimer::timeout, this, [this] { SeqTimerTimer(); });
    if (host_.selection) host_.selection->ShapePending = true;
}

TVisWindow::~TVisWindow() = default;

void TVisWindow::buildMenus() {
    saveAnimation_ =
        addFileItem("SaveAnimationMenu", "Save animation...", [this] { SaveAnimationMenuClick(); });
    saveAnimation_->setEnabled(false);
    QMenu* m = optionsMenu();
    optionsItem_ = addItem(m, "OptionsMenu", "Plot options...", [this] { OptionsMenuClick(); });
    defaultsItem_ = addItem(m, "DefaultsMenu", "Defaults", [this] { DefaultsMenuClick(); });
    m->addSeparator();
    buildCheckItems(m);
}

QAction* TVisWindow::checkItem(QMenu* m, const char* name, const QString& text, bool on,
                               bool TOptionsGrid::*field) {
    QAction* a = addItem(m, name, text, [] {});
    a->setCheckable(true);
    a->setChecked(on);
    // The additive tree's items keep their state in the options, which its drawing reads; the
    // tree's only in their marks, but for "Fill", whose option the drawing reads in both.
    connect(a, &QAction::toggled, this, [this, field](bool checked) {
        if (field && (kind_.graph || field == &TOptionsGrid::PointFill))
            (*options_).*field = checked;
        paintBox()->update();
    });
    return a;
}

void TVisWindow::buildCheckItems(QMenu* m) {
    const TOptionsGrid& o = *options_;
    grid_ = checkItem(m, "GridMenu", "Grid", o.GridShow, &TOptionsGrid::GridShow);
    QMenu* trans = m->addMenu("Transformed points");
    trans->setObjectName("TransformedMenu");
    transShow_ = checkItem(trans, "TransShowMenu", "Show", o.TransformedPointsShow,
                           &TOptionsGrid::TransformedPointsShow);
    addItem(trans, "TransColorMenu", "Color...",
            [this] { chooseColor(&TOptionsGrid::PointColor); });
    transFill_ = checkItem(trans, "TransFillMenu", "Fill", true, &TOptionsGrid::PointFill);
    const bool links = ws_.nLinks > 0 && ws_.LinkMatrix;
    showLinks_ =
        checkItem(m, "showlinksMenu", kind_.graph ? "show links" : "Show links", links, nullptr);
    showLinks_->setEnabled(links);
    // The tree's item only shows whether links are drawn.
    if (!kind_.graph)
        connect(showLinks_, &QAction::triggered, showLinks_,
                [this, links] { showLinks_->setChecked(links); });
    referenceMenu_ = m->addMenu("Reference");
    referenceMenu_->setObjectName("ReferenceMenu");
    refShow_ = checkItem(referenceMenu_, "RefShowMenu", "Show", o.ReferenceShow,
                         &TOptionsGrid::ReferenceShow);
    addItem(referenceMenu_, "RefColorMenu", "Color...",
            [this] { chooseColor(&TOptionsGrid::ReferenceColor); });
    refFill_ = checkItem(referenceMenu_, "RefFillMenu", "Fill", o.ReferenceFill,
                         &TOptionsGrid::ReferenceFill);
    refArrow_ = checkItem(referenceMenu_, "RefArrowMenu", "Arrow", o.ReferenceArrowShow,
                          &TOptionsGrid::ReferenceArrowShow);
    if (kind_.graph) {
        relativeMenu_ = m->addMenu("Relative to");
        relativeMenu_->setObjectName("RelativeToMenu");
        relReference_ = addItem(relativeMenu_, "RelativeToReferenceMenu", "Reference", [] {});
        relStart_ = addItem(relativeMenu_, "RelativeToStartingformMenu", "Starting form", [] {});
        relReference_->setCheckable(true);
        relStart_->setCheckable(true);
        relReference_->setChecked(true);
        relativeMenu_->setEnabled(false);
    }
    showImage_ = checkItem(m, "ShowimageMenu", "Background image", false, nullptr);
    showImage_->setEnabled(ws_.RefHasImage);
}

void TVisWindow::buildButtonPanel() {
    buttonPanel_ = new QFrame;
    buttonPanel_->setObjectName("ButtonPanel");
    buttonPanel_->setFixedHeight(kind_.graph ? 28 : 32);
    play_ = SpeedButton("PlaySeqSB", "Play", "Show sequence of plots");
    loop_ = SpeedButton("LoopSeqSB", "Loop", "Loop sequence continuously");
    stop_ = SpeedButton("StopSeqSB", "Stop", "Stop sequence");
    play_->setCheckable(true);
    loop_->setCheckable(true);
    stop_->setEnabled(false);
    connect(play_, &QToolButton::clicked, this, [this] { PlaySeqSBClick(); });
    connect(loop_, &QToolButton::clicked, this, [this] { LoopSeqSBClick(); });
    connect(stop_, &QToolButton::clicked, this, [this] { StopSeqSBClick(); });
    auto* seqPanel = new QFrame;
    seqPanel->setObjectName("SeqPanel");
    seqPanel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    seqPanel->setMinimumWidth(90);
    seqLabel_ = new QLabel(seqPanel);
    seqLabel_->setObjectName("SeqLabel");
    (new QHBoxLayout(seqPanel))->addWidget(seqLabel_);
    closeBtn_ = new QPushButton("Close");
    closeBtn_->setObjectName("CloseBtn");
    connect(closeBtn_, &QPushButton::clicked, this, &QWidget::close);
    auto* row = new QHBoxLayout(buttonPanel_);
    row->setContentsMargins(4, 2, 4, 2);
    for (QWidget* w : {static_cast<QWidget*>(play_), static_cast<QWidget*>(loop_),
                       static_cast<QWidget*>(stop_), static_cast<QWidget*>(seqPanel)})
        row->addWidget(w);
    row->addStretch();
    row->addWidget(closeBtn_);
    row->addSpacing(kind_.graph ? 0 : 76 - closeBtn_->sizeHint().width());

    auto* central = new QWidget;
    auto* column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buttonPanel_);
    column->addWidget(paintBox(), 1);
    setCentralWidget(central);
    buttonPanel_->setVisible(host_.selection && host_.selection->SeqList);
}

void TVisWindow::chooseColor(TColor TOptionsGrid::*field) {
    const QColor c = context().dialogs->chooseColor(this, ToQColor((*options_).*field));
    if (c.isValid()) (*options_).*field = ToTColor(c);
    paintBox()->update();
}

void TVisWindow::showPoint() {
    if (kind_.graph)
        buttonPanel_->hide();
    else
        for (QWidget* w : {play_, loop_, stop_})
            w->hide();
    updateAnimationItem();
    show();
    paintBox()->update();
}

void TVisWindow::showSequence() {
    buttonPanel_->show();
    for (QWidget* w : {play_, loop_, stop_})
        w->show();
    stop_->setEnabled(false);
    updateAnimationItem();
    show();
    paintBox()->update();
}

void TVisWindow::clearSeqLabel() {
    seqLabel_->clear();
}

QString TVisWindow::seqLabel() const {
    return seqLabel_->text();
}

TVisOptionsDialog* TVisWindow::optionsDialog() const {
    return dialog_;
}

void TVisWindow::updateAnimationItem() {
    const TTreeSelection* s = host_.selection;
    saveAnimation_->setEnabled(s && s->SequenceMode && s->SeqList && s->SeqList->Count() >= 2);
}

TVisView TVisWindow::view() const {
    TVisView v;
    v.Grid = grid_->isChecked();
    v.TransformedShow = transShow_->isChecked();
    v.ReferenceShow = refShow_->isChecked();
    v.ReferenceFill = refFill_->isChecked();
    v.ReferenceArrow = refArrow_->isChecked();
    v.ShowLinks = showLinks_->isChecked();
    v.BackgroundImage = showImage_->isChecked();
    return v;
}

TVisPlotStyle TVisWindow::style() const {
    const TOptionsGrid& o = *options_;
    TVisPlotStyle s;
    s.xMargin = o.xMargin;
    s.yMargin = o.yMargin;
    s.radius = o.radius;
    s.PointWidth = o.PointWidth;
    s.PointColor = o.PointColor;
    s.PointFill = o.PointFill;
    s.LabelPoints = o.LabelPoints;
    s.LabelSize = o.LabelSize;
    s.LabelColor = o.LabelColor;
    s.BackgroundColor = o.BackgroundColor;
    s.ReferenceColor = o.ReferenceColor;
    s.CurveWidth = o.CurveWidth;
    s.CurveStyle = PenStyleOrdinal(o.CurveStyle);
    s.CurveColor = o.CurveColor;
    s.LinksColor = o.LinksColor;
    s.LinksWidth = o.LinksWidth;
    s.LinksStyle = PenStyleOrdinal(o.LinksStyle);
    s.GridWidth = o.GridWidth;
    s.GridColor = o.GridColor;
    s.GridStyle = PenStyleOrdinal(o.GridStyle);
    s.SquareGrid = o.SquareGrid;
    s.nX = o.nX;
    s.nY = o.nY;
    s.MaxArrowProp = o.MaxArrowProp;
    return s;
}

const QImage* TVisWindow::readPicture(const std::string& path) {
    auto it = pictures_.find(path);
    if (it == pictures_.end())
        it = pictures_.emplace(path, QImage(QString::fromStdString(path))).first;
    return it->second.isNull() ? nullptr : &it->second;
}

const QImage* TVisWindow::referencePicture() {
    return ws_.RefHasImage ? readPicture(ws_.RefImagePath) : nullptr;
}

TVisInputs TVisWindow::inputs(const Txy& coeffs) {
    TVisInputs in;
    in.RefSpecimen = ws_.RefSpecimen.get();
    in.RefOriginal = ws_.RefOriginal.get();
    in.RefRotation = ws_.RefRotation.get();
    in.Coeffs = &coeffs;
    in.LinkMatrix = ws_.LinkMatrix.get();
    in.nLinks = ws_.LinkMatrix ? ws_.nLinks : 0;
    in.Picture = referencePicture();
    return in;
}

void TVisWindow::drawPlot(QPainter& canvas, int width, int height, int) {
    if (!host_.selection) return;
    drawn_ = drawShape(canvas, width, height, host_.selection->CurrentCoeffs);
}

QSize TVisWindow::outputSize() const {
    return {drawn_.UsedWidth, drawn_.UsedHeight};
}

const TOptions& TVisWindow::plotOptions() const {
    return *options_;
}

void TVisWindow::paintScreen(QPainter& canvas, int width, int height) {
    beforePaint();
    updateAnimationItem();
    SetPrintBackground(palette().color(QPalette::Button));
    drawPlot(canvas, width, height, 0);
}

void TVisWindow::plotMouseRelease(QMouseEvent* e) {
    if (e->button() == Qt::RightButton && !Playing()) OptionsMenuClick();
}

void TVisWindow::resizeEvent(QResizeEvent* e) {
    TPlotWindow::resizeEvent(e);
    paintBox()->update();
}

// Closing discards the plot's sequence and its pending computations and releases its speed
// buttons, also while a sequence plays, so the plot never stays in a mode without its window.
void TVisWindow::releasePlot() {
    seqTimer_.stop();
    player_.Playing = false;
    host_.releaseButtons();
    if (host_.selection) {
        host_.selection->ShapePending = false;
        host_.selection->SeqList.reset();
    }
    if (host_.start) host_.start->StartPending = false;
}

void TVisWindow::closeEvent(QCloseEvent* e) {
    releasePlot();
    if (dialog_) dialog_->close();
    pictures_.clear();
    TPlotWindow::closeEvent(e);
}
