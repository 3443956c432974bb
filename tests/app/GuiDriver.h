#pragma once
#include "ScriptedDialogs.h"
#include "app/main/MainWindow.h"
#include "app/report/ReportWindow.h"
#include "session/Workspace.h"

#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>

#include <memory>
#include <utility>
#include <vector>

// The real main window with scripted dialogs, driven through its buttons and menu items.
struct GuiDriver {
    std::shared_ptr<ScriptedDialogs> dialogs = std::make_shared<ScriptedDialogs>();
    std::unique_ptr<MainWindow> window;

    explicit GuiDriver(const QStringList& args = {"arbolin"})
        : window(std::make_unique<MainWindow>(dialogs, args)) {}

    // Clicks a button or triggers a menu item by its object name, answering the next dialog
    // with `answer` when given.
    void press(const char* name, const QString& answer = {}) {
        if (!answer.isNull()) dialogs->answers << answer;
        if (auto* b = window->findChild<QPushButton*>(name)) {
            b->click();
        } else if (auto* a = window->findChild<QAction*>(name)) {
            a->trigger();
        } else {
            QFAIL(qPrintable(QString("no control named ") + name));
        }
    }
    // Data, a tree opened by `treeButton`, Consensus and Fit, as a user presses them.
    void fit(const QString& data, const char* treeButton, const QString& tree) {
        press("DataBtn", data);
        press(treeButton, tree);
        press("ConsensusBtn");
        press("FitBtn");
    }
    QAction* action(const char* name) const { return window->findChild<QAction*>(name); }
    QPushButton* button(const char* name) const { return window->findChild<QPushButton*>(name); }
    // The text of a label of the main window by its object name (DataLabel, TreeLabel, ...).
    QString label(const char* name) const {
        const QLabel* l = window->findChild<QLabel*>(name);
        return l ? l->text() : QString("(no label named %1)").arg(name);
    }
    // The title of the input group: the counts of specimens and points.
    QString inputCaption() const {
        const QGroupBox* box = window->findChild<QGroupBox*>("InputGroup");
        return box ? box->title() : QString("(no input group)");
    }

    // The report lines after the three header lines.
    QStringList reportLines() const {
        QStringList lines = window->reportWindow()->plainText().split('\n');
        lines.removeLast(); // the text ends with a line break
        return lines.mid(3);
    }
};

// Every command of the enabling rules and the control that shows it.
inline const std::vector<std::pair<Command, const char*>> Controls = {
    {Command::ConsensusButton, "ConsensusBtn"},
    {Command::ConsensusMenu, "ConsensusMenu"},
    {Command::FitButton, "FitBtn"},
    {Command::FitMenu, "FitMenu"},
    {Command::PlotConsensusButton, "PlotConsensusBtn"},
    {Command::PlotConsensusMenu, "PlotConsensusMenu"},
    {Command::PlotTreeButton, "PlotTreeBtn"},
    {Command::PlotTreeMenu, "PlotTreeMenu"},
    {Command::OpenReference, "OpenRefMenu"},
    {Command::ClearReference, "ClearRefMenu"},
    {Command::OpenHtuImages, "OpenHtuImagesMenu"},
    {Command::ClearHtuFile, "ClearHtuFileMenu"},
    {Command::WeightedAverage, "WeightedAverageMenu"},
    {Command::ScaleCosRho, "ScaleCosRhoMenu"},
    {Command::ScaleUnit, "ScaleUnitMenu"},
    {Command::ProjectionOrthogonal, "OrthogonalMenu"},
    {Command::ProjectionStereographic, "StereographicMenu"},
    {Command::SaveWeightMatrix, "SaveWeightMatrixMenu"},
    {Command::SaveUniform, "SaveUniformMenu"},
    {Command::SaveJustHTUs, "SaveJustHTUsMenu"},
    {Command::SaveJustOTUs, "SaveJustOTUsMenu"},
    {Command::SaveClusterMeans, "SaveClusterMeansMenu"},
    {Command::SaveHtuEstimates, "SaveHtuEstimatesMenu"},
    {Command::SaveCoeffMatrix, "SaveCoeffMatrixMenu"},
    {Command::SaveCovOTU, "SaveCovOTUMenu"},
    {Command::SaveCovHTUxOTU, "SaveCovHTUxOTUMenu"},
    {Command::SaveCovHTUxHTU, "SaveCovHTUxHTUMenu"},
    {Command::SaveVarnexTree, "VarnextreeMenu"},
    {Command::SaveConnectionGraph, "ConnectiongraphMenu"},
    {Command::SaveContrasts, "SaveContrastsMenu"},
    {Command::PhylogeneticSignal, "PhylogeneticSignalMenu"},
    {Command::ShapeModel, "ShapeModelMenu"},
    {Command::GroupRates, "GroupRatesMenu"},
    {Command::Integration, "IntegrationMenu"},
};

// The window shows exactly the workspace's enabling.
inline void CheckEnabling(GuiDriver& g, const char* step) {
    const CommandState s = g.window->workspace().availableCommands();
    for (const auto& [c, name] : Controls) {
        const QString where = QString("%1 after %2").arg(name, step);
        if (QAction* a = g.action(name)) {
            QVERIFY2(a->isVisible() == s.shown(c), qPrintable(where));
            // a hidden item is never enabled
            QVERIFY2(a->isEnabled() == (s.enabled(c) && s.shown(c)), qPrintable(where));
        } else {
            QPushButton* b = g.button(name);
            QVERIFY2(b, qPrintable(where));
            QVERIFY2(b->isEnabled() == s.enabled(c), qPrintable(where));
        }
    }
}
