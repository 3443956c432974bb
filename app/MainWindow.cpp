/*
 * Builds the main window, ties the settings file, the report and the workspace together, and
 * handles the Options and Help commands. The constructor works in a fixed order: settings, report
 * window, workspace, layout, and then the state that needs all of them. run executes a command,
 * reports an exception and calls refresh, which copies the workspace's state into the controls.
 * Most option handlers only store a choice in ws_->Options. Closing writes the settings, and the
 * destructor removes the plot windows while the workspace still exists.
 */
#include "app/MainWindow.h"

#include "app/AboutBox.h"
#include "app/AppStyles.h"
#include "app/ConsensusWindow.h"
#include "app/FileDialogs.h"
#include "app/HelpWindow.h"
#include "app/MorphospaceWindow.h"
#include "app/QtHooks.h"
#include "app/ReportWindow.h"
#include "app/ShellHelpers.h"
#include "app/StyleChooser.h"
#include "app/WindowPlacement.h"
#include "plot/options/IniFile.h"
#include "plot/options/PlotOptionSet.h"
#include "session/Workspace.h"

#include <QAction>
#include <QCloseEvent>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTextEdit>
#include <QUrl>

const char* const MainCaption = "Arbolin ver. 1.24 64 bits";

namespace {
const char* const ProgName = "Arbolin";
// MainCaption spells out the same version and bits as plain text, so a change here has to be made
// there too.
const char* const ProgVersion = "1.24";
const char* const CopyYear = "2021";
const char* const Bits = "64 bits";
const char* const ErrorCaption = "Arbolin - Tree";
} // namespace

TArbolinF::TArbolinF(std::shared_ptr<TUserDialogs> dialogs, const QStringList& arguments,
                     QWidget* parent)
    : QMainWindow(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                              Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                              Qt::WindowCloseButtonHint),
      dialogs_(std::move(dialogs)) {
    setObjectName("ArbolinF");
    // Comes before everything that reads or writes ini_, which includes the style, the report
    // window and the placements.
    openSettings(arguments);
    setWindowTitle(MainCaption);
    writeProgKeys();
    applySavedStyle();
    createReportWindow();
    // The callback uses report_ without a test, so the report window has to be created first.
    ws_ = std::make_unique<Workspace>([this](const std::string& line) { report_->add(line); });
    ws_->LmkErrorBox = [this](const std::string& m) { showLmkError(m); };
    ws_->TreeMismatchBox = [this](const std::string& m) {
        dialogs_->messageBox(this, "Tree does not match the data", QString::fromStdString(m));
    };
    ws_->AskYesNo = [this](const std::string& q) {
        return dialogs_->question(this, MainCaption, QString::fromStdString(q));
    };
    // The tree plots show a fit: whatever replaces what it was made from closes them.
    ws_->Observers.add([this](unsigned changes) {
        // This observer needs no removal, because the workspace belongs to the window it calls.
        // LinksChanged is left out: the tree plots stay open when only links change.
        if (changes & (DataChanged | ReferenceChanged | TreeChanged | ConsensusChanged |
                       FitChanged | HtuImagesChanged))
            closeTreePlots();
    });
    // Has to precede the next steps: readDecimalChar ticks one of the decimal actions, and the
    // gauge sink takes *gauge_.
    buildLayout();
    readDecimalChar();
    loadPlotOptions();
    gaugeSink_ = std::make_unique<TGaugeSink>(*gauge_);
    hooks_ = std::make_unique<TQtHooks>(*dialogs_, this, gaugeSink_.get());
    scaleUnit_->setChecked(true);
    orthogonal_->setChecked(true);
    uniformComplement_->setChecked(true);
    refresh();
    fitToContents();
    // Centres the window as a default. With a free area of 1920 x 1040 at the origin and a window
    // of 800 x 600, the centres are (959, 519) and (399, 299), so it moves to (560, 220). A stored
    // placement, loaded next, replaces this.
    if (QScreen* s = screen()) move(s->availableGeometry().center() - rect().center());
    try {
        LoadWindowPlacement(*this, ini_.get(), "ArbolinF");
    } catch (const std::exception& e) {
        // A placement that cannot be read is reported, but the program still starts.
        dialogs_->messageBox(this, ErrorCaption, QString::fromStdString(e.what()));
    }
}

// The plot windows are removed by hand because ~TConsensusF still calls Observers.remove on the
// workspace. Left to the clean-up of the Qt base class, which runs after the members are gone,
// that call would come too late.
TArbolinF::~TArbolinF() {
    // before the workspace and options they draw
    delete consensusWindow_;
    closeTreePlots();
    delete morphospaceWindow_.data();
    // The hooks were given this window and a raw pointer to the gauge sink, so they go while both
    // exist.
    hooks_.reset();
    if (report_) report_->Reallyexit = true;
}

QString TArbolinF::IniFileName() const {
    return ini_ ? ini_->fileName() : QString();
}

void TArbolinF::openSettings(const QStringList& arguments) {
    localIni_ = LocalIniSwitch(arguments);
    const QString folder = IniFolder(localIni_);
    // Creates the folder on a first start; an existing one is left as it is.
    QDir().mkpath(folder);
    ini_ = std::make_unique<TIniFile>(CleanPath(IniFileNameIn(folder)));
}

void TArbolinF::writeProgKeys() {
    // Rewritten at each start, so the file names the program version that used it last.
    ini_->WriteString("Prog", "ProgName", ProgName);
    ini_->WriteString("Prog", "ProgVersion", ProgVersion);
    ini_->WriteString("Prog", "CopyYear", CopyYear);
    ini_->WriteString("Prog", "Bits", Bits);
}

// Without a stored name the default style is applied silently; with a name that cannot be applied,
// the user is told first. In that case StyleName and the settings file keep the name that failed.
void TArbolinF::applySavedStyle() {
    StyleName = ini_->ReadString("Style", "Name", "");
    if (!StyleName.isEmpty() && ApplyStyle(StyleName)) return;
    if (!StyleName.isEmpty())
        dialogs_->messageBox(this, ErrorCaption, "Style '" + StyleName + "' not found");
    ApplyStyle(DefaultStyleName);
}

void TArbolinF::readDecimalChar() {
    const QString text = ini_->ReadString("Config", "DecimalChar", ".");
    // Only the first character counts, and anything but a comma means a point: \",x\" gives a
    // comma, \";\" and an empty text give a point.
    const char c = text.isEmpty() ? '.' : text.at(0).toLatin1();
    ws_->Options.setDecimalChar(c == ',' ? ',' : '.');
    (ws_->Options.DecimalChar() == '.' ? decimalPoint_ : decimalComma_)->setChecked(true);
}

void TArbolinF::createReportWindow() {
    report_ = new TlmkLstF(*dialogs_, ini_.get(), this);
    report_->Setup(ProgName, ProgVersion, CopyYear, 7);
    report_->Initialize();
    try {
        LoadWindowPlacement(*report_, ini_.get(), "lmkLstF");
    } catch (const std::exception& e) {
        dialogs_->messageBox(this, ErrorCaption, QString::fromStdString(e.what()));
    }
}

void TArbolinF::saveOnClose() {
    ini_->WriteString("Config", "DecimalChar", QString(QChar(ws_->Options.DecimalChar())));
    SaveWindowPlacement(*this, ini_.get(), "ArbolinF");
    // A hidden report keeps the placement stored earlier. This is also why closeEvent saves before
    // it closes the report.
    if (report_ && report_->isVisible()) SaveWindowPlacement(*report_, ini_.get(), "lmkLstF");
    plotOptions_->Save(*ini_);
}

void TArbolinF::closeEvent(QCloseEvent* e) {
    // A failed save is shown but does not stop the closing; the event is accepted in either case.
    try {
        saveOnClose();
    } catch (const std::exception& ex) {
        dialogs_->messageBox(this, ErrorCaption, QString::fromStdString(ex.what()));
    }
    if (report_) {
        // Set before close(), so that the flag is in place when the report handles its own close
        // event.
        report_->Reallyexit = true;
        report_->close();
    }
    // Closes the remaining child windows, so that none stays open and keeps the event loop
    // running. isWindow() passes over widgets embedded in the layout.
    for (QWidget* w : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (w->isWindow() && w != report_) w->close();
    e->accept();
}

void TArbolinF::run(const std::function<void()>& command) {
    try {
        command();
    } catch (const std::exception& e) {
        // The report keeps the message of every refused command below the command's lines.
        ws_->reportError(e.what());
        // Refreshed before the modal box, so the controls behind it already match the state after
        // the failure. The refresh further down serves both outcomes.
        refresh();
        dialogs_->messageBox(this, ErrorCaption, QString::fromStdString(e.what()));
    }
    refresh();
    if (report_) report_->editor()->viewport()->update();
}

void TArbolinF::showLmkError(const std::string& text) {
    dialogs_->messageBox(this, "LMK Error", QString::fromStdString(text));
}

void TArbolinF::refresh() {
    const CommandState s = ws_->availableCommands();
    // bind stores each control at the index of its Command, so the index converts straight back.
    // An empty slot is a command without a control. Menu actions can be hidden as well as
    // disabled; buttons are only disabled.
    for (size_t i = 0; i < controls_.size(); ++i) {
        QObject* o = controls_[i];
        if (!o) continue;
        const Command c = static_cast<Command>(i);
        if (auto* a = qobject_cast<QAction*>(o)) {
            a->setEnabled(s.enabled(c));
            a->setVisible(s.shown(c));
        } else if (auto* w = qobject_cast<QWidget*>(o)) {
            w->setEnabled(s.enabled(c));
        }
    }
    dataLabel_->setText(QString::fromStdString(ws_->DataLabel));
    dataLabel_->setToolTip(QString::fromStdString(ws_->DataFileName));
    refLabel_->setText(QString::fromStdString(ws_->ReferenceLabel));
    refLabel_->setToolTip(QString::fromStdString(ws_->RefFileName));
    treeLabel_->setText(QString::fromStdString(ws_->TreeLabel));
    treeLabel_->setToolTip(QString::fromStdString(ws_->TreeFileName));
    linkLabel_->setText(QString::fromStdString(ws_->LinkLabel));
    groupLabel_->setText(QString::fromStdString(ws_->GroupLabel));
    clearGroups_->setEnabled(ws_->hasGroups());
    inputGroup_->setTitle(QString::fromStdString(ws_->InputCaption));
    // The ticks are read back from the options, so they follow the workspace even when something
    // other than a click changed it.
    weightedAverage_->setChecked(ws_->Options.WeightedAverage);
    detailedListing_->setChecked(ws_->Options.DetailedListing);
    flip180_->setChecked(ws_->Options.Flip180);
    pcaAlign_->setChecked(ws_->Options.PCAAlign());
    pcaAlign_->setEnabled(ws_->Options.PCAAlignEnabled());
}

// ---- Options menu

void TArbolinF::setDecimalCharacter(char c) {
    // Changes the running program only; saveOnClose writes the character to the settings file.
    ws_->Options.setDecimalChar(c);
    (c == '.' ? decimalPoint_ : decimalComma_)->setChecked(true);
}

void TArbolinF::DecimalPointMenuClick() {
    setDecimalCharacter('.');
}

void TArbolinF::DecimalCommaMenuClick() {
    setDecimalCharacter(',');
}

void TArbolinF::Flip180MenuClick() {
    ws_->Options.Flip180 = flip180_->isChecked();
}

void TArbolinF::PCAAlignMenuClick() {
    ws_->Options.setPCAAlign(pcaAlign_->isChecked());
}

void TArbolinF::setUniform(int method, QAction* checked) {
    // The number is cast without a check, so the values passed by the handlers below (0, 2, 3 and
    // 4) must match the enumerators of UniformMethodKind.
    ws_->Options.setUniformMethod(static_cast<UniformMethodKind>(method));
    checked->setChecked(true);
}

void TArbolinF::UniformNoneMenuClick() {
    setUniform(0, uniformNone_);
}
void TArbolinF::UniformBookstein96MenuClick() {
    setUniform(2, uniformBookstein_);
}
void TArbolinF::UniformComplementMenuClick() {
    setUniform(3, uniformComplement_);
}
void TArbolinF::UniformRegressionMenuClick() {
    setUniform(4, uniformRegression_);
}

void TArbolinF::DetailedListingMenuClick() {
    ws_->Options.DetailedListing = detailedListing_->isChecked();
}

void TArbolinF::WeightedAverageMenuClick() {
    ws_->Options.WeightedAverage = weightedAverage_->isChecked();
}

void TArbolinF::ScaleCosRhoMenuClick() {
    // This and the next three handlers only store the choice; nothing is recomputed here.
    ws_->Options.ScaleMethod = ScaleMethodKind::CosRho;
}
void TArbolinF::ScaleUnitMenuClick() {
    ws_->Options.ScaleMethod = ScaleMethodKind::Unit;
}
void TArbolinF::OrthogonalMenuClick() {
    ws_->Options.ProjectionMethod = ProjectionMethodKind::Orthogonal;
}
void TArbolinF::StereographicMenuClick() {
    ws_->Options.ProjectionMethod = ProjectionMethodKind::Stereographic;
}

void TArbolinF::WindowStylesMenuClick() {
    TAvailableStylesF chooser(this, ini_.get());
    chooser.exec();
    // Asks for the style in force instead of the dialog's result, so the stored name is right
    // however the dialog was left. It is written at once, and applySavedStyle reads it at the next
    // start.
    StyleName = ActiveStyleName();
    ini_->WriteString("Style", "Name", StyleName);
}

// ---- Help menu and the simple File items

void TArbolinF::ContentsMenuClick() {
    ShowManual(*dialogs_, this);
}

void TArbolinF::WebSiteMenuClick() {
    // The home page address is the setting Prog/WebSite; without one the manual shows.
    const QString site = ini_->ReadString("Prog", "WebSite", "");
    if (site.isEmpty())
        ShowManual(*dialogs_, this);
    else
        OpenExternal(*dialogs_, this, QUrl(site));
}

void TArbolinF::AboutMenuClick() {
    auto* about = new TAboutF(ini_.get(), this);
    about->show();
}

void TArbolinF::ViewReportMenuClick() {
    report_->show();
    report_->raise();
}

void TArbolinF::ExitMenuClick() {
    // Goes through closeEvent, so leaving by the menu saves the settings just as the close button
    // does.
    close();
}
