#include "app/main/MainWindow.h"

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

QAction* MainWindow::item(QMenu* m, const char* name, const QString& text,
                          void (MainWindow::*handler)()) {
    QAction* a = m->addAction(text);
    a->setObjectName(name);
    connect(a, &QAction::triggered, this,
            [this, handler] { run([this, handler] { (this->*handler)(); }); });
    return a;
}

QPushButton* MainWindow::button(const char* name, const QString& text, const QString& hint,
                                void (MainWindow::*handler)()) {
    auto* b = new QPushButton(text);
    b->setObjectName(name);
    b->setToolTip(hint);
    b->setStatusTip(hint);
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
    l->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    return l;
}
} // namespace

void MainWindow::fitToContents() {
    adjustSize();
    setFixedSize(sizeHint().expandedTo(minimumSizeHint()).expandedTo(QSize(520, 0)));
}

QGroupBox* MainWindow::buildInputGroup() {
    inputGroup_ = new QGroupBox("Input");
    inputGroup_->setObjectName("InputGroup");
    auto* g = new QGridLayout(inputGroup_);
    g->addWidget(button("DataBtn", "Data", "Load coordinate data", &MainWindow::openData), 0, 0);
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
                        &MainWindow::openUltrametricTree),
                 3, 0);
    g->addWidget(button("AdditiveBtn", "Additive tree", "Load 4-point metric (phylogeny) tree",
                        &MainWindow::openAdditiveTree),
                 3, 1);
    treeLabel_ = FileLabel("TreeLabel");
    g->addWidget(treeLabel_, 3, 2);
    linkLabel_ = new QLabel;
    linkLabel_->setObjectName("LinkLabel");
    g->addWidget(linkLabel_, 4, 0, 1, 3);
    groupLabel_ = FileLabel("GroupLabel");
    g->addWidget(groupLabel_, 5, 0, 1, 3);
    g->setColumnStretch(2, 1);
    return inputGroup_;
}

QGroupBox* MainWindow::buildComputeGroup() {
    auto* box = new QGroupBox("Compute");
    auto* l = new QHBoxLayout(box);
    QPushButton* consensus = button("ConsensusBtn", "Consensus", "Compute consensus configuration",
                                    &MainWindow::computeConsensus);
    QPushButton* fit =
        button("FitBtn", "Fit", "Fit shape data to the tree", &MainWindow::fitToTree);
    l->addWidget(consensus);
    l->addWidget(fit);
    bind(C::ConsensusButton, consensus);
    bind(C::FitButton, fit);
    return box;
}

QGroupBox* MainWindow::buildDisplayGroup() {
    auto* box = new QGroupBox("Display");
    auto* l = new QHBoxLayout(box);
    QPushButton* consensus = button("PlotConsensusBtn", "Consensus",
                                    "Display consensus configuration", &MainWindow::plotConsensus);
    QPushButton* tree = button("PlotTreeBtn", "Tree", "Display tree", &MainWindow::plotTree);
    QPushButton* morphospace =
        button("PlotMorphospaceBtn", "Morphospace", "Display the principal components of shape",
               &MainWindow::plotMorphospace);
    l->addWidget(consensus);
    l->addWidget(tree);
    l->addWidget(morphospace);
    bind(C::PlotConsensusButton, consensus);
    bind(C::PlotTreeButton, tree);
    bind(C::PlotMorphospaceButton, morphospace);
    return box;
}

void MainWindow::buildLayout() {
    auto* central = new QWidget;
    auto* v = new QVBoxLayout(central);
    v->addWidget(buildInputGroup());
    auto* row = new QHBoxLayout;
    row->addWidget(buildComputeGroup());
    row->addWidget(buildDisplayGroup());
    v->addLayout(row);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    auto* close = new QPushButton("Close");
    close->setObjectName("CloseBtn");
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    bottom->addWidget(close);
    v->addLayout(bottom);
    setCentralWidget(central);
    buildMenus();
}

void MainWindow::buildMenus() {
    buildFileMenu();
    buildActionsMenu();
    buildAnalysisMenu();
    buildOptionsMenu();
    buildHelpMenu();
}

void MainWindow::buildFileMenu() {
    QMenu* m = menuBar()->addMenu("&File");
    item(m, "OpenDataMenu", "&Open data file...", &MainWindow::openData);
    bind(C::OpenReference,
         item(m, "OpenRefMenu", "Open ref. image file...", &MainWindow::openReference));
    item(m, "OpenUltrametricMenu", "Open ultrametric tree file...",
         &MainWindow::openUltrametricTree);
    item(m, "OpenAdditiveMenu", "Open 4-point metric tree file...", &MainWindow::openAdditiveTree);
    bind(C::OpenHtuImages,
         item(m, "OpenHtuImagesMenu", "Open HTU images file...", &MainWindow::openHtuImages));
    item(m, "OpenLinkMenu", "Open link file ...", &MainWindow::openLinks);
    item(m, "OpenGroupsMenu", "Open groups...", &MainWindow::openGroups);
    clearGroups_ = item(m, "ClearGroupsMenu", "Clear groups", &MainWindow::clearGroups);
    m->addSeparator();
    item(m, "ViewReportMenu", "View report...", &MainWindow::viewReport);
    m->addSeparator();
    QMenu* save = m->addMenu("Save");
    save->setObjectName("SaveMenu");
    buildSaveMenu(save);
    m->addSeparator();
    item(m, "ExitMenu", "e&Xit", &MainWindow::exitProgram);
}

void MainWindow::buildSaveMenu(QMenu* save) {
    QMenu* pw = save->addMenu("Partial warp scores");
    bind(C::SaveWeightMatrix,
         item(pw, "SaveWeightMatrixMenu", "Weight matrix ...", &MainWindow::saveWeightMatrix));
    bind(C::SaveUniform,
         item(pw, "SaveUniformMenu", "Just uniform component ...", &MainWindow::saveUniform));
    bind(C::SaveJustOTUs, item(pw, "SaveJustOTUsMenu", "Just OTUs ...", &MainWindow::saveJustOtus));
    bind(C::SaveJustHTUs, item(pw, "SaveJustHTUsMenu", "Just HTUs ...", &MainWindow::saveJustHtus));
    bind(C::SaveClusterMeans,
         item(save, "SaveClusterMeansMenu", "Cluster means...", &MainWindow::saveClusterMeans));
    bind(C::SaveCoeffMatrix, item(save, "SaveCoeffMatrixMenu", "OTU to HTU coeff. matrix...",
                                  &MainWindow::saveCoefficientMatrix));
    bind(C::SaveHtuEstimates,
         item(save, "SaveHtuEstimatesMenu", "Estimates of HTUs...", &MainWindow::saveHtuEstimates));
    QMenu* cov = save->addMenu("Phylogenetic covariances");
    bind(C::SaveCovOTU,
         item(cov, "SaveCovOTUMenu", "OTU cov. matrix...", &MainWindow::saveOtuCovariances));
    bind(C::SaveCovHTUxOTU, item(cov, "SaveCovHTUxOTUMenu", "HTUxOTU cov. mx....",
                                 &MainWindow::saveHtuOtuCovariances));
    bind(C::SaveCovHTUxHTU,
         item(cov, "SaveCovHTUxHTUMenu", "HTUxHTU cov. mx....", &MainWindow::saveHtuCovariances));
    bind(C::SaveConnectionGraph, item(save, "ConnectiongraphMenu", "Connection graph ...",
                                      &MainWindow::saveConnectionGraph));
    bind(C::SaveContrasts,
         item(save, "SaveContrastsMenu", "Contrasts ...", &MainWindow::saveContrasts));
    bind(C::SaveVarnexTree,
         item(save, "VarnextreeMenu", "Varnex tree ...", &MainWindow::saveVarnexTree));
}

void MainWindow::buildActionsMenu() {
    QMenu* m = menuBar()->addMenu("Actions");
    bind(C::ClearReference,
         item(m, "ClearRefMenu", "Clear ref. image", &MainWindow::clearReference));
    bind(C::ClearHtuFile,
         item(m, "ClearHtuFileMenu", "Clear HTU file", &MainWindow::clearHtuImages));
    m->addSeparator();
    bind(C::ConsensusMenu, item(m, "ConsensusMenu", "Consensus", &MainWindow::computeConsensus));
    bind(C::PlotConsensusMenu,
         item(m, "PlotConsensusMenu", "Plot consensus...", &MainWindow::plotConsensus));
    m->addSeparator();
    bind(C::FitMenu, item(m, "FitMenu", "Fit to tree", &MainWindow::fitToTree));
    bind(C::PlotTreeMenu, item(m, "PlotTreeMenu", "Plot tree", &MainWindow::plotTree));
    bind(C::PlotMorphospaceMenu,
         item(m, "PlotMorphospaceMenu", "Morphospace", &MainWindow::plotMorphospace));
    m->addSeparator();
    bind(C::PhylogeneticSignal, item(m, "PhylogeneticSignalMenu", "Phylogenetic signal...",
                                     &MainWindow::testPhylogeneticSignal));
}

void MainWindow::buildAnalysisMenu() {
    QMenu* m = menuBar()->addMenu("Analysis");
    m->setObjectName("AnalysisMenu");
    bind(C::ShapeModel,
         item(m, "ShapeModelMenu", "Shape model...", &MainWindow::analyzeShapeModel));
    bind(C::GroupRates,
         item(m, "GroupRatesMenu", "Rates among groups...", &MainWindow::testGroupRates));
    bind(C::Integration,
         item(m, "IntegrationMenu", "Integration...", &MainWindow::testIntegration));
}

namespace {
QActionGroup* Radio(QObject* owner, std::initializer_list<QAction*> items) {
    auto* g = new QActionGroup(owner);
    for (QAction* a : items) {
        a->setCheckable(true);
        g->addAction(a);
    }
    return g;
}
} // namespace

void MainWindow::buildOptionsMenu() {
    QMenu* m = menuBar()->addMenu("&Options");
    QMenu* dec = m->addMenu("Decimal character");
    decimalPoint_ = item(dec, "DecimalPointMenu", ".", &MainWindow::useDecimalPoint);
    decimalComma_ = item(dec, "DecimalCommaMenu", ",", &MainWindow::useDecimalComma);
    Radio(this, {decimalPoint_, decimalComma_});
    flip180_ = item(m, "Flip180Menu", "Flip 180", &MainWindow::toggleFlip180);
    flip180_->setCheckable(true);
    pcaAlign_ = item(m, "PCAAlignMenu", "PCA align consensus", &MainWindow::togglePcaAlign);
    pcaAlign_->setCheckable(true);
    QMenu* uni = m->addMenu("Uniform component");
    uniformNone_ = item(uni, "UniformNoneMenu", "none", &MainWindow::useNoUniform);
    uniformBookstein_ =
        item(uni, "UniformBookstein96Menu", "Bookstein96", &MainWindow::useUniformBookstein96);
    uniformComplement_ =
        item(uni, "UniformComplementMenu", "complement", &MainWindow::useUniformComplement);
    uniformRegression_ =
        item(uni, "UniformRegressionMenu", "regression", &MainWindow::useUniformRegression);
    Radio(this, {uniformNone_, uniformBookstein_, uniformComplement_, uniformRegression_});
    detailedListing_ =
        item(m, "DetailedListingMenu", "Detailed listing", &MainWindow::toggleDetailedListing);
    detailedListing_->setCheckable(true);
    weightedAverage_ =
        item(m, "WeightedAverageMenu", "Weighted average", &MainWindow::toggleWeightedAverage);
    weightedAverage_->setCheckable(true);
    bind(C::WeightedAverage, weightedAverage_);
    QMenu* scale = m->addMenu("Scale aligned");
    scaleCosRho_ = item(scale, "ScaleCosRhoMenu", "Cos(rho)", &MainWindow::useScaleCosRho);
    scaleUnit_ = item(scale, "ScaleUnitMenu", "1", &MainWindow::useScaleUnit);
    Radio(this, {scaleCosRho_, scaleUnit_});
    bind(C::ScaleCosRho, scaleCosRho_);
    bind(C::ScaleUnit, scaleUnit_);
    QMenu* proj = m->addMenu("Projection");
    orthogonal_ = item(proj, "OrthogonalMenu", "Orthogonal", &MainWindow::useOrthogonalProjection);
    stereographic_ =
        item(proj, "StereographicMenu", "Stereographic", &MainWindow::useStereographicProjection);
    Radio(this, {orthogonal_, stereographic_});
    bind(C::ProjectionOrthogonal, orthogonal_);
    bind(C::ProjectionStereographic, stereographic_);
    buildPointsMenu(m);
    m->addSeparator();
    item(m, "WindowStylesMenu", "Windows styles ...", &MainWindow::chooseWindowStyle);
}

void MainWindow::buildHelpMenu() {
    QMenu* m = menuBar()->addMenu("&Help");
    item(m, "ContentsMenu", "Contents", &MainWindow::showHelp);
    item(m, "WebSiteMenu", "Halvik www site", &MainWindow::openWebSite);
    m->addSeparator();
    item(m, "AboutMenu", "About...", &MainWindow::showAbout);
}

// The points of the data: curves, the points kept, missing landmarks, sliding.
void MainWindow::buildPointsMenu(QMenu* m) {
    m->addSeparator();
    QMenu* curves = m->addMenu("tpsDig curves");
    curves->setObjectName("CurvesMenu");
    curvesUse_ = item(curves, "CurvesUseMenu", "Semilandmarks", &MainWindow::useCurves);
    curvesIgnore_ = item(curves, "CurvesIgnoreMenu", "Ignore", &MainWindow::ignoreCurves);
    Radio(this, {curvesUse_, curvesIgnore_});
    curvesUse_->setChecked(true);
    item(m, "LandmarksUsedMenu", "Landmarks used...", &MainWindow::chooseLandmarksUsed);
    item(m, "MissingLandmarksMenu", "Missing landmarks...", &MainWindow::chooseMissingLandmarks);
    item(m, "SemilandmarksMenu", "Semilandmarks...", &MainWindow::openSemilandmarks);
}
