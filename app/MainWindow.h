#pragma once
#include "app/VisLink.h"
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
class TConsensusF;
class TPlotGraphF;
class TMorphospaceF;
class TPlotTreeF;
class TGaugeSink;
class TIniFile;
class TQtHooks;
class TUserDialogs;
class TlmkLstF;
class Workspace;
struct TFileRequest;
struct TPlotContext;
struct TPlotOptionSet;

// The main window: every command of the program starts here. The window shows dialogs, calls
// the workspace, shows errors and applies the workspace's command enabling; it computes nothing
// itself.
class TArbolinF : public QMainWindow {
    Q_OBJECT
public:
    // `arguments` is the command line (a first argument "-E" keeps the settings file beside
    // the program).
    TArbolinF(std::shared_ptr<TUserDialogs> dialogs, const QStringList& arguments,
              QWidget* parent = nullptr);
    ~TArbolinF() override;

    Workspace& workspace() { return *ws_; }
    TlmkLstF* ReportWindow() const { return report_; }
    TIniFile* IniFile() const { return ini_.get(); }
    QString IniFileName() const;
    QString StyleName;
    // The plot options of the workspace and the plot windows (MainWindowPlots.cpp).
    TPlotOptionSet& PlotOptions() { return *plotOptions_; }
    TConsensusF* ConsensusWindow() const;
    TPlotTreeF* TreePlotWindow() const;
    TPlotGraphF* GraphPlotWindow() const;
    TMorphospaceF* MorphospaceWindow() const;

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
    void buildOptionsMenu();
    void buildHelpMenu();
    QAction* item(QMenu* m, const char* name, const QString& text, void (TArbolinF::*handler)());
    QPushButton* button(const char* name, const QString& text, const QString& hint,
                        void (TArbolinF::*handler)());
    void bind(Command c, QObject* control) { controls_[size_t(c)] = control; }

    // every command goes through here: errors in a message box, then the enabling and labels
    void run(const std::function<void()>& command);
    void refresh();
    QString askOpen(const QString& title, const QString& filter, bool stripFolder,
                    const QString& defaultExt = {});
    QString askSave(const TFileRequest& request);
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
    // command handlers, named after their control and event (MainWindowCommands.cpp)
    void OpenDataMenuClick();
    // Opens a data file as the Data button does after its file dialog (a file given to the
    // program at start, as a double click on a .lmk, .tps or .vnx file gives it).
    void openDataFile(const QString& path);
    void OpenRefMenuClick();
    void ClearRefMenuClick();
    void OpenUltrametricMenuClick();
    void OpenAdditiveMenuClick();
    void OpenHtuImagesMenuClick();
    void ClearHtuFileMenuClick();
    void OpenLinkMenuClick();
    void OpenGroupsMenuClick();
    void ClearGroupsMenuClick();
    void CurvesUseMenuClick();
    void CurvesIgnoreMenuClick();
    void LandmarksUsedMenuClick();
    void MissingLandmarksMenuClick();
    void SemilandmarksMenuClick();
    void ViewReportMenuClick();
    void ConsensusMenuClick();
    void FitMenuClick();
    void PlotConsensusMenuClick();
    void PlotTreeMenuClick();
    void PlotMorphospaceMenuClick();
    void PhylogeneticSignalMenuClick();
    void SaveWeightMatrixMenuClick();
    void SaveUniformMenuClick();
    void SaveJustOTUsMenuClick();
    void SaveJustHTUsMenuClick();
    void SaveClusterMeansMenuClick();
    void SaveCoeffMatrixMenuClick();
    void SaveHtuEstimatesMenuClick();
    void SaveCovOTUMenuClick();
    void SaveCovHTUxOTUMenuClick();
    void SaveCovHTUxHTUMenuClick();
    void ConnectionGraphMenuClick();
    void SaveContrastsMenuClick();
    void VarnexTreeMenuClick();
    void ExitMenuClick();
    // Options and Help (MainWindow.cpp)
    void DecimalPointMenuClick();
    void DecimalCommaMenuClick();
    void Flip180MenuClick();
    void PCAAlignMenuClick();
    void UniformNoneMenuClick();
    void UniformBookstein96MenuClick();
    void UniformComplementMenuClick();
    void UniformRegressionMenuClick();
    void DetailedListingMenuClick();
    void WeightedAverageMenuClick();
    void ScaleCosRhoMenuClick();
    void ScaleUnitMenuClick();
    void OrthogonalMenuClick();
    void StereographicMenuClick();
    void WindowStylesMenuClick();
    void ContentsMenuClick();
    void WebSiteMenuClick();
    void AboutMenuClick();

private:
    void setUniform(int method, QAction* checked);
    void buildPointsMenu(QMenu* options);
    void loadPlotOptions();
    TPlotContext plotContext();
    // The visualization windows of the tree plot and of the additive-tree plot: the one place
    // that names them.
    TVisFactory visFactory(bool additive);
    // New data, a new tree or a new reference end the tree plots.
    void closeTreePlots();
    // Asks for the file in the folder of the last file and saves; `missing` is the message when
    // the object to save does not exist.
    void saveWith(TFileRequest request, bool present, const char* missing,
                  bool (Workspace::*save)(const std::string&));

    std::shared_ptr<TUserDialogs> dialogs_;
    std::unique_ptr<TIniFile> ini_;
    bool localIni_ = false;
    TlmkLstF* report_ = nullptr;
    std::unique_ptr<Workspace> ws_;
    std::unique_ptr<TGaugeSink> gaugeSink_;
    std::unique_ptr<TQtHooks> hooks_;
    std::array<QObject*, size_t(Command::Count)> controls_{};
    std::unique_ptr<TPlotOptionSet> plotOptions_;
    QPointer<TConsensusF> consensusWindow_;
    QPointer<TPlotTreeF> treePlotWindow_;
    QPointer<TPlotGraphF> graphPlotWindow_;
    QPointer<TMorphospaceF> morphospaceWindow_;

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
