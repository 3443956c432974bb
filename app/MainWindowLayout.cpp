/*
 * Builds the main window: buildLayout stacks the Input, Compute and Display boxes above a Close
 * button, then has buildMenus fill the menu bar. Push buttons made by button and menu entries made
 * by item pass a click through run to a member function of the window, so a button and an entry
 * given the same handler do the same thing. Controls tied to a Command are also handed to bind,
 * and those needed later by name are kept in member pointers. fitToContents then fixes the
 * window's size from the finished contents.
 */
#include "app/MainWindow.h"

#include <QAction>
#include <QActionGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

using C = Command;

// Adds an entry to m, which owns the action, and sends its click to handler. The slot takes no
// argument, so the checked flag that Qt sends with triggered is dropped; the handler of a
// checkable entry has to get its state elsewhere, such as from the action itself. Calling
// setChecked from code does not emit triggered and so does not run the handler.
QAction* TArbolinF::item(QMenu* m, const char* name, const QString& text,
                         void (TArbolinF::*handler)()) {
    QAction* a = m->addAction(text);
    a->setObjectName(name);
    // Both lambdas copy this and handler, so nothing refers to the locals of item after it
    // returns. Passing this as the context object ends the connection when the window is
    // destroyed.
    connect(a, &QAction::triggered, this,
            [this, handler] { run([this, handler] { (this->*handler)(); }); });
    return a;
}

// Makes a push button that has no parent yet: the caller must put it in a layout, which gives it
// its owner. The click takes the same path through run as a menu entry made by item.
QPushButton* TArbolinF::button(const char* name, const QString& text, const QString& hint,
                               void (TArbolinF::*handler)()) {
    auto* b = new QPushButton(text);
    b->setObjectName(name);
    b->setToolTip(hint);
    b->setStatusTip(hint);
    // Short captions such as "Fit" still get a button 118 pixels wide, while a longer caption can
    // make its button wider.
    b->setMinimumWidth(118);
    connect(b, &QPushButton::clicked, this,
            [this, handler] { run([this, handler] { (this->*handler)(); }); });
    return b;
}

namespace {
// A label of the Input group: a long file name is cut at the window's edge (the tool tip shows
// it whole) instead of widening the fixed-size window.
QLabel* FileLabel(const char* name) {
    auto* l = new QLabel;
    l->setObjectName(name);
    // Ignored leaves the text's width out of the layout's reckoning, so a new file name does not
    // change the width that fitToContents computes. The vertical policy stays Preferred, so the
    // label still asks for the height of its text.
    l->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    return l;
}
} // namespace

// Freezes the window at the size its contents ask for at this moment. Since the size is then
// fixed, contents that later need more room require another call.
void TArbolinF::fitToContents() {
    adjustSize();
    // expandedTo takes the larger width and the larger height separately. A hint of 480 by 300
    // becomes 520 by 300, and one of 610 by 300 stays as it is; the 0 sets no lower limit on the
    // height.
    setFixedSize(sizeHint().expandedTo(minimumSizeHint()).expandedTo(QSize(520, 0)));
}

// Lays the box out on a grid of three columns and six rows: data, reference image, gauge, trees,
// link and groups. The labels and the gauge are stored in members so that other methods can fill
// them after loading. The box is returned without a parent and is adopted by the layout in
// buildLayout.
QGroupBox* TArbolinF::buildInputGroup() {
    inputGroup_ = new QGroupBox("Input");
    inputGroup_->setObjectName("InputGroup");
    auto* g = new QGridLayout(inputGroup_);
    g->addWidget(button("DataBtn", "Data", "Load coordinate data", &TArbolinF::OpenDataMenuClick),
                 0, 0);
    dataLabel_ = FileLabel("DataLabel");
    g->addWidget(dataLabel_, 0, 1, 1, 2);
    refLabel_ = FileLabel("RefLabel");
    g->addWidget(refLabel_, 1, 1, 1, 2);
    gauge_ = new QProgressBar;
    gauge_->setObjectName("Gauge");
    gauge_->setTextVisible(false);
    gauge_->setMaximumHeight(12);
    // The gauge keeps its room while hidden, so showing it during a computation does not ask
    // the fixed-size window for more height than it has.
    QSizePolicy keep = gauge_->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    gauge_->setSizePolicy(keep);
    gauge_->hide();
    g->addWidget(gauge_, 2, 0, 1, 3);
    g->addWidget(button("UltrametricBtn", "Ultrametric tree",
                        "Load ultrametric (hierarchical nested) tree",
                        &TArbolinF::OpenUltrametricMenuClick),
                 3, 0);
    g->addWidget(button("AdditiveBtn", "Additive tree", "Load 4-point metric (phylogeny) tree",
                        &TArbolinF::OpenAdditiveMenuClick),
                 3, 1);
    treeLabel_ = FileLabel("TreeLabel");
    g->addWidget(treeLabel_, 3, 2);
    // A plain QLabel, unlike the labels from FileLabel: the width of its text does count in the
    // size that fitToContents computes.
    linkLabel_ = new QLabel;
    linkLabel_->setObjectName("LinkLabel");
    g->addWidget(linkLabel_, 4, 0, 1, 3);
    groupLabel_ = FileLabel("GroupLabel");
    g->addWidget(groupLabel_, 5, 0, 1, 3);
    // The last column takes the spare width. The file labels ask for no width of their own, so
    // this stretch is what gives them room, while the button columns stay narrow.
    g->setColumnStretch(2, 1);
    return inputGroup_;
}

// The buttons have their own Command values: C::FitButton here and C::FitMenu in the Actions menu
// are bound separately, although both controls run FitMenuClick. A new control for an existing
// action therefore needs its own bind call.
QGroupBox* TArbolinF::buildComputeGroup() {
    auto* box = new QGroupBox("Compute");
    auto* l = new QHBoxLayout(box);
    QPushButton* consensus = button("ConsensusBtn", "Consensus", "Compute consensus configuration",
                                    &TArbolinF::ConsensusMenuClick);
    QPushButton* fit =
        button("FitBtn", "Fit", "Fit shape data to the tree", &TArbolinF::FitMenuClick);
    l->addWidget(consensus);
    l->addWidget(fit);
    bind(C::ConsensusButton, consensus);
    bind(C::FitButton, fit);
    return box;
}

// The first button has the same caption, "Consensus", as one in the Compute box. Only the object
// names, PlotConsensusBtn and ConsensusBtn, tell the two apart, so look them up by name and not by
// text.
QGroupBox* TArbolinF::buildDisplayGroup() {
    auto* box = new QGroupBox("Display");
    auto* l = new QHBoxLayout(box);
    QPushButton* consensus =
        button("PlotConsensusBtn", "Consensus", "Display consensus configuration",
               &TArbolinF::PlotConsensusMenuClick);
    QPushButton* tree =
        button("PlotTreeBtn", "Tree", "Display tree", &TArbolinF::PlotTreeMenuClick);
    QPushButton* morphospace =
        button("PlotMorphospaceBtn", "Morphospace", "Display the principal components of shape",
               &TArbolinF::PlotMorphospaceMenuClick);
    l->addWidget(consensus);
    l->addWidget(tree);
    l->addWidget(morphospace);
    bind(C::PlotConsensusButton, consensus);
    bind(C::PlotTreeButton, tree);
    bind(C::PlotMorphospaceButton, morphospace);
    return box;
}

// Ownership passes upwards as the parts are joined: the widgets in row and bottom get central as
// their parent when addLayout attaches those layouts to v, and setCentralWidget gives central to
// the window. A part left out of this chain would be neither shown nor deleted.
void TArbolinF::buildLayout() {
    auto* central = new QWidget;
    auto* v = new QVBoxLayout(central);
    v->addWidget(buildInputGroup());
    auto* row = new QHBoxLayout;
    row->addWidget(buildComputeGroup());
    row->addWidget(buildDisplayGroup());
    v->addLayout(row);
    auto* bottom = new QHBoxLayout;
    // The stretch comes before the button and takes the free width, which pushes Close to the
    // right edge.
    bottom->addStretch();
    auto* close = new QPushButton("Close");
    close->setObjectName("CloseBtn");
    // Connected straight to QWidget::close, so this click does not pass through run as the clicks
    // of the other buttons do.
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    bottom->addWidget(close);
    v->addLayout(bottom);
    setCentralWidget(central);
    buildMenus();
}

// Each call appends its menu to the menu bar, so the order of the calls is the order on the
// screen.
void TArbolinF::buildMenus() {
    buildFileMenu();
    buildActionsMenu();
    buildOptionsMenu();
    buildHelpMenu();
}

// Entries are appended in call order. Of the entries added directly here, only the reference image
// and the HTU images are bound to a Command; the one that clears the groups is kept in
// clearGroups_ instead.
void TArbolinF::buildFileMenu() {
    QMenu* m = menuBar()->addMenu("&File");
    item(m, "OpenDataMenu", "&Open data file...", &TArbolinF::OpenDataMenuClick);
    bind(C::OpenReference,
         item(m, "OpenRefMenu", "Open ref. image file...", &TArbolinF::OpenRefMenuClick));
    item(m, "OpenUltrametricMenu", "Open ultrametric tree file...",
         &TArbolinF::OpenUltrametricMenuClick);
    item(m, "OpenAdditiveMenu", "Open 4-point metric tree file...",
         &TArbolinF::OpenAdditiveMenuClick);
    bind(C::OpenHtuImages, item(m, "OpenHtuImagesMenu", "Open HTU images file...",
                                &TArbolinF::OpenHtuImagesMenuClick));
    item(m, "OpenLinkMenu", "Open link file ...", &TArbolinF::OpenLinkMenuClick);
    item(m, "OpenGroupsMenu", "Open groups...", &TArbolinF::OpenGroupsMenuClick);
    clearGroups_ = item(m, "ClearGroupsMenu", "Clear groups", &TArbolinF::ClearGroupsMenuClick);
    m->addSeparator();
    item(m, "ViewReportMenu", "View report...", &TArbolinF::ViewReportMenuClick);
    m->addSeparator();
    QMenu* save = m->addMenu("Save");
    save->setObjectName("SaveMenu");
    buildSaveMenu(save);
    m->addSeparator();
    item(m, "ExitMenu", "e&Xit", &TArbolinF::ExitMenuClick);
}

// Each entry here is bound to its own Command, while the two submenus that hold some of them are
// not bound. A submenu appears where addMenu is called, so the covariances stand between the HTU
// estimates and the connection graph.
void TArbolinF::buildSaveMenu(QMenu* save) {
    QMenu* pw = save->addMenu("Partial warp scores");
    bind(C::SaveWeightMatrix, item(pw, "SaveWeightMatrixMenu", "Weight matrix ...",
                                   &TArbolinF::SaveWeightMatrixMenuClick));
    bind(C::SaveUniform, item(pw, "SaveUniformMenu", "Just uniform component ...",
                              &TArbolinF::SaveUniformMenuClick));
    bind(C::SaveJustOTUs,
         item(pw, "SaveJustOTUsMenu", "Just OTUs ...", &TArbolinF::SaveJustOTUsMenuClick));
    bind(C::SaveJustHTUs,
         item(pw, "SaveJustHTUsMenu", "Just HTUs ...", &TArbolinF::SaveJustHTUsMenuClick));
    bind(C::SaveClusterMeans, item(save, "SaveClusterMeansMenu", "Cluster means...",
                                   &TArbolinF::SaveClusterMeansMenuClick));
    bind(C::SaveCoeffMatrix, item(save, "SaveCoeffMatrixMenu", "OTU to HTU coeff. matrix...",
                                  &TArbolinF::SaveCoeffMatrixMenuClick));
    bind(C::SaveHtuEstimates, item(save, "SaveHtuEstimatesMenu", "Estimates of HTUs...",
                                   &TArbolinF::SaveHtuEstimatesMenuClick));
    QMenu* cov = save->addMenu("Phylogenetic covariances");
    bind(C::SaveCovOTU,
         item(cov, "SaveCovOTUMenu", "OTU cov. matrix...", &TArbolinF::SaveCovOTUMenuClick));
    bind(C::SaveCovHTUxOTU, item(cov, "SaveCovHTUxOTUMenu", "HTUxOTU cov. mx....",
                                 &TArbolinF::SaveCovHTUxOTUMenuClick));
    bind(C::SaveCovHTUxHTU, item(cov, "SaveCovHTUxHTUMenu", "HTUxHTU cov. mx....",
                                 &TArbolinF::SaveCovHTUxHTUMenuClick));
    bind(C::SaveConnectionGraph, item(save, "ConnectiongraphMenu", "Connection graph ...",
                                      &TArbolinF::ConnectionGraphMenuClick));
    bind(C::SaveContrasts,
         item(save, "SaveContrastsMenu", "Contrasts ...", &TArbolinF::SaveContrastsMenuClick));
    bind(C::SaveVarnexTree,
         item(save, "VarnextreeMenu", "Varnex tree ...", &TArbolinF::VarnexTreeMenuClick));
}

// Repeats the actions of the Compute and Display boxes and adds the clearing entries and the
// phylogenetic signal. Each entry is bound to a Command of its own, separate from that of the
// matching button.
void TArbolinF::buildActionsMenu() {
    QMenu* m = menuBar()->addMenu("Actions");
    bind(C::ClearReference,
         item(m, "ClearRefMenu", "Clear ref. image", &TArbolinF::ClearRefMenuClick));
    bind(C::ClearHtuFile,
         item(m, "ClearHtuFileMenu", "Clear HTU file", &TArbolinF::ClearHtuFileMenuClick));
    m->addSeparator();
    bind(C::ConsensusMenu, item(m, "ConsensusMenu", "Consensus", &TArbolinF::ConsensusMenuClick));
    bind(C::PlotConsensusMenu,
         item(m, "PlotConsensusMenu", "Plot consensus...", &TArbolinF::PlotConsensusMenuClick));
    m->addSeparator();
    bind(C::FitMenu, item(m, "FitMenu", "Fit to tree", &TArbolinF::FitMenuClick));
    bind(C::PlotTreeMenu, item(m, "PlotTreeMenu", "Plot tree", &TArbolinF::PlotTreeMenuClick));
    bind(C::PlotMorphospaceMenu,
         item(m, "PlotMorphospaceMenu", "Morphospace", &TArbolinF::PlotMorphospaceMenuClick));
    m->addSeparator();
    bind(C::PhylogeneticSignal, item(m, "PhylogeneticSignalMenu", "Phylogenetic signal...",
                                     &TArbolinF::PhylogeneticSignalMenuClick));
}

namespace {
// Makes the actions checkable and mutually exclusive, as a QActionGroup is by default: checking
// one unchecks the others, and clicking the checked one leaves it checked. The group belongs to
// owner, so callers need not keep the result. No action is checked here, so a group starts without
// a choice until setChecked or a click makes one.
QActionGroup* Radio(QObject* owner, std::initializer_list<QAction*> items) {
    auto* g = new QActionGroup(owner);
    for (QAction* a : items) {
        a->setCheckable(true);
        g->addAction(a);
    }
    return g;
}
} // namespace

// The checkable entries are kept in members because their marks are set and read outside this
// method. Apart from the curves choice in buildPointsMenu, no initial mark is set while the menu
// is built.
void TArbolinF::buildOptionsMenu() {
    QMenu* m = menuBar()->addMenu("&Options");
    QMenu* dec = m->addMenu("Decimal character");
    decimalPoint_ = item(dec, "DecimalPointMenu", ".", &TArbolinF::DecimalPointMenuClick);
    decimalComma_ = item(dec, "DecimalCommaMenu", ",", &TArbolinF::DecimalCommaMenuClick);
    Radio(this, {decimalPoint_, decimalComma_});
    flip180_ = item(m, "Flip180Menu", "Flip 180", &TArbolinF::Flip180MenuClick);
    // Qt flips the mark before it emits triggered, so the handler already finds the new state in
    // flip180_. The same holds for the other checkable entries below.
    flip180_->setCheckable(true);
    pcaAlign_ = item(m, "PCAAlignMenu", "PCA align consensus", &TArbolinF::PCAAlignMenuClick);
    pcaAlign_->setCheckable(true);
    QMenu* uni = m->addMenu("Uniform component");
    uniformNone_ = item(uni, "UniformNoneMenu", "none", &TArbolinF::UniformNoneMenuClick);
    uniformBookstein_ =
        item(uni, "UniformBookstein96Menu", "Bookstein96", &TArbolinF::UniformBookstein96MenuClick);
    uniformComplement_ =
        item(uni, "UniformComplementMenu", "complement", &TArbolinF::UniformComplementMenuClick);
    uniformRegression_ =
        item(uni, "UniformRegressionMenu", "regression", &TArbolinF::UniformRegressionMenuClick);
    Radio(this, {uniformNone_, uniformBookstein_, uniformComplement_, uniformRegression_});
    detailedListing_ =
        item(m, "DetailedListingMenu", "Detailed listing", &TArbolinF::DetailedListingMenuClick);
    detailedListing_->setCheckable(true);
    weightedAverage_ =
        item(m, "WeightedAverageMenu", "Weighted average", &TArbolinF::WeightedAverageMenuClick);
    weightedAverage_->setCheckable(true);
    // Weighted average, the two scales and the two projections are bound to Commands as well as
    // being checkable; their mark and their Command are set up independently.
    bind(C::WeightedAverage, weightedAverage_);
    QMenu* scale = m->addMenu("Scale aligned");
    scaleCosRho_ = item(scale, "ScaleCosRhoMenu", "Cos(rho)", &TArbolinF::ScaleCosRhoMenuClick);
    scaleUnit_ = item(scale, "ScaleUnitMenu", "1", &TArbolinF::ScaleUnitMenuClick);
    Radio(this, {scaleCosRho_, scaleUnit_});
    bind(C::ScaleCosRho, scaleCosRho_);
    bind(C::ScaleUnit, scaleUnit_);
    QMenu* proj = m->addMenu("Projection");
    orthogonal_ = item(proj, "OrthogonalMenu", "Orthogonal", &TArbolinF::OrthogonalMenuClick);
    stereographic_ =
        item(proj, "StereographicMenu", "Stereographic", &TArbolinF::StereographicMenuClick);
    Radio(this, {orthogonal_, stereographic_});
    bind(C::ProjectionOrthogonal, orthogonal_);
    bind(C::ProjectionStereographic, stereographic_);
    // Adds to this same menu and not to a submenu, so the position of this call places its entries
    // between Projection and the window styles.
    buildPointsMenu(m);
    m->addSeparator();
    item(m, "WindowStylesMenu", "Windows styles ...", &TArbolinF::WindowStylesMenuClick);
}

// None of these entries is bound to a Command.
void TArbolinF::buildHelpMenu() {
    QMenu* m = menuBar()->addMenu("&Help");
    item(m, "ContentsMenu", "Contents", &TArbolinF::ContentsMenuClick);
    item(m, "WebSiteMenu", "Halvik www site", &TArbolinF::WebSiteMenuClick);
    m->addSeparator();
    item(m, "AboutMenu", "About...", &TArbolinF::AboutMenuClick);
}

// The points of the data: curves, the points kept, missing landmarks, sliding.
void TArbolinF::buildPointsMenu(QMenu* m) {
    // The separator is added here and not by buildOptionsMenu, so this block brings its own upper
    // border with it.
    m->addSeparator();
    QMenu* curves = m->addMenu("tpsDig curves");
    curves->setObjectName("CurvesMenu");
    curvesUse_ = item(curves, "CurvesUseMenu", "Semilandmarks", &TArbolinF::CurvesUseMenuClick);
    curvesIgnore_ = item(curves, "CurvesIgnoreMenu", "Ignore", &TArbolinF::CurvesIgnoreMenuClick);
    Radio(this, {curvesUse_, curvesIgnore_});
    // Marks the default choice. This emits toggled but not triggered, so CurvesUseMenuClick does
    // not run while the menu is being built.
    curvesUse_->setChecked(true);
    item(m, "LandmarksUsedMenu", "Landmarks used...", &TArbolinF::LandmarksUsedMenuClick);
    item(m, "MissingLandmarksMenu", "Missing landmarks...", &TArbolinF::MissingLandmarksMenuClick);
    item(m, "SemilandmarksMenu", "Semilandmarks...", &TArbolinF::SemilandmarksMenuClick);
}
