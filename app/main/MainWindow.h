#pragma once
#include "app/vis/VisLink.h"
#include "session/CommandEnabling.h"

#include <QMainWindow>
#include <QPointer>

#include <array>
#include <functional>
#include <memory>

class QAction;
class QActionGroup;
class QGroupBox;
class QLabel;
class QMenu;
class QProgressBar;
class QPushButton;
class ConsensusWindow;
class AdditiveTreeWindow;
class MorphospaceWindow;
class TreePlotWindow;
class GaugeSink;
class TIniFile;
class QtHooks;
class UserDialogs;
class ReportWindow;
class Workspace;
struct AnalysisQuestion;
enum class AnalysisKind;
struct FileRequest;
struct PlotContext;
struct TPlotOptionSet;

// The main window: every command of the program starts here. The window shows dialogs, calls
// the workspace, shows errors and applies the workspace's command enabling; it computes nothing
// itself.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    // `arguments` is the command line (a first argument "-E" keeps the settings file beside
    // the program).
    MainWindow(std::shared_ptr<UserDialogs> dialogs, const QStringList& arguments,
               QWidget* parent = nullptr);
    ~MainWindow() override;

    Workspace& workspace() { return *ws_; }
    ReportWindow* reportWindow() const { return report_; }
    TIniFile* iniFile() const { return ini_.get(); }
    QString iniFileName() const;
    QString StyleName;
    // The plot options of the workspace and the plot windows (MainWindowPlots.cpp).
    TPlotOptionSet& plotOptions() { return *plotOptions_; }
    ConsensusWindow* consensusWindow() const;
    TreePlotWindow* treePlotWindow() const;
    AdditiveTreeWindow* additiveTreeWindow() const;
    MorphospaceWindow* morphospaceWindow() const;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    // start and close
    void openSettings(const QStringList& arguments);
    void writeProgKeys();
    void applySavedStyle();
    void readDecimalChar();
    void createReportWindow();
    void saveOnClose();

    // layout (MainWindowLayout.cpp)
    void buildLayout();
    void fitToContents();
    QGroupBox* buildInputGroup();
    QGroupBox* buildComputeGroup();
    QGroupBox* buildDisplayGroup();
    void buildMenus();
    void buildFileMenu();
    void buildSaveMenu(QMenu* save);
    void buildActionsMenu();
    void buildAnalysisMenu();
    void buildOptionsMenu();
    void buildHelpMenu();
    QAction* item(QMenu* m, const char* name, const QString& text, void (MainWindow::*handler)());
    QPushButton* button(const char* name, const QString& text, const QString& hint,
                        void (MainWindow::*handler)());
    void bind(Command c, QObject* control) { controls_[size_t(c)] = control; }

    // every command goes through here: errors in a message box, then the enabling and labels
    void run(const std::function<void()>& command);
    void refresh();
    QString askOpen(const QString& title, const QString& filter, bool stripFolder,
                    const QString& defaultExt = {});
    QString askSave(const FileRequest& request);
    QString lastFolder() const; // Files/Directory when that folder exists
    void rememberFolder(const QString& path);
    void showLmkError(const std::string& text);
    // Which tree of a file of several to open; false when the choice was cancelled.
    bool chooseTree(const QString& path, std::string& tree);
    // Reads a landmark file through `read`. When the file holds the other decimal character the
    // user is asked whether to switch: Yes switches (and keeps it in the settings file) and
    // reads again; No leaves the decimal character and the workspace as they were.
    void readAskingDecimal(const std::function<void()>& read);
    void setDecimalCharacter(char c);

public:
    // the commands of the buttons and menus, named for what they do (MainWindowCommands.cpp)
    void openData();
    // Opens a data file as the Data button does after its file dialog (a file given to the
    // program at start, as a double click on a .lmk, .tps or .vnx file gives it).
    void openDataFile(const QString& path);
    void openReference();
    void clearReference();
    void openUltrametricTree();
    void openAdditiveTree();
    void openHtuImages();
    void clearHtuImages();
    void openLinks();
    void openGroups();
    void clearGroups();
    void useCurves();
    void ignoreCurves();
    void chooseLandmarksUsed();
    void chooseMissingLandmarks();
    void openSemilandmarks();
    void viewReport();
    void computeConsensus();
    void fitToTree();
    void plotConsensus();
    void plotTree();
    void plotMorphospace();
    void testPhylogeneticSignal();
    // the Analysis menu (MainWindowAnalysis.cpp)
    void analyzeShapeModel();
    void testGroupRates();
    void testIntegration();
    void saveWeightMatrix();
    void saveUniform();
    void saveJustOtus();
    void saveJustHtus();
    void saveClusterMeans();
    void saveCoefficientMatrix();
    void saveHtuEstimates();
    void saveOtuCovariances();
    void saveHtuOtuCovariances();
    void saveHtuCovariances();
    void saveConnectionGraph();
    void saveContrasts();
    void saveVarnexTree();
    void exitProgram();
    // Options and Help (MainWindow.cpp)
    void useDecimalPoint();
    void useDecimalComma();
    void toggleFlip180();
    void togglePcaAlign();
    void useNoUniform();
    void useUniformBookstein96();
    void useUniformComplement();
    void useUniformRegression();
    void toggleDetailedListing();
    void toggleWeightedAverage();
    void useScaleCosRho();
    void useScaleUnit();
    void useOrthogonalProjection();
    void useStereographicProjection();
    void chooseWindowStyle();
    void showHelp();
    void openWebSite();
    void showAbout();

private:
    void setUniform(int method, QAction* checked);
    // The question of an Analysis dialog: the group table's columns and size as variables.
    AnalysisQuestion analysisQuestion(AnalysisKind kind) const;
    void buildPointsMenu(QMenu* options);
    void loadPlotOptions();
    PlotContext plotContext();
    // The visualization windows of the tree plot and of the additive-tree plot: the one place
    // that names them.
    VisFactory visFactory(bool additive);
    // New data, a new tree or a new reference end the tree plots.
    void closeTreePlots();
    // Asks for the file in the folder of the last file and saves; `missing` is the message when
    // the object to save does not exist.
    void saveWith(FileRequest request, bool present, const char* missing,
                  bool (Workspace::*save)(const std::string&));

    std::shared_ptr<UserDialogs> dialogs_;
    std::unique_ptr<TIniFile> ini_;
    bool localIni_ = false;
    ReportWindow* report_ = nullptr;
    std::unique_ptr<Workspace> ws_;
    std::unique_ptr<GaugeSink> gaugeSink_;
    std::unique_ptr<QtHooks> hooks_;
    std::array<QObject*, size_t(Command::Count)> controls_{};
    std::unique_ptr<TPlotOptionSet> plotOptions_;
    QPointer<ConsensusWindow> consensusWindow_;
    QPointer<TreePlotWindow> treePlotWindow_;
    QPointer<AdditiveTreeWindow> graphPlotWindow_;
    QPointer<MorphospaceWindow> morphospaceWindow_;

    QGroupBox* inputGroup_ = nullptr;
    QLabel* dataLabel_ = nullptr;
    QLabel* refLabel_ = nullptr;
    QLabel* treeLabel_ = nullptr;
    QLabel* linkLabel_ = nullptr;
    QLabel* groupLabel_ = nullptr;
    QAction* clearGroups_ = nullptr;
    QAction* curvesUse_ = nullptr;
    QAction* curvesIgnore_ = nullptr;
    QProgressBar* gauge_ = nullptr;
    QAction* decimalPoint_ = nullptr;
    QAction* decimalComma_ = nullptr;
    QAction* flip180_ = nullptr;
    QAction* pcaAlign_ = nullptr;
    QAction* uniformNone_ = nullptr;
    QAction* uniformBookstein_ = nullptr;
    QAction* uniformComplement_ = nullptr;
    QAction* uniformRegression_ = nullptr;
    QAction* detailedListing_ = nullptr;
    QAction* weightedAverage_ = nullptr;
    QAction* scaleCosRho_ = nullptr;
    QAction* scaleUnit_ = nullptr;
    QAction* orthogonal_ = nullptr;
    QAction* stereographic_ = nullptr;
};

// The caption of the main window.
extern const char* const MainCaption;
