/*
 * Prepares the figures of a batch run and writes those of the consensus. The constructor reads
 * five sets of plot options, so a settings file that cannot be used raises before a figure is
 * drawn. writeConsensus then hands one drawing routine to the picture writer, once for each
 * format. FigureApplication supplies the Qt application and must be alive while figures are drawn;
 * it gives Qt's former message handler back at its end.
 */
#include "cli/BatchFigures.h"

#include "cli/WorkspaceConsensus.h"
#include "core/ElmkException.h"
#include "core/NumberFormat.h"
#include "plot/devices/PictureFile.h"
#include "plot/draw/ConsensusPlot.h"
#include "plot/draw/PrintBackground.h"
#include "plot/options/IniFile.h"
#include "plot/options/PlotOptionSet.h"
#include "session/Workspace.h"

#include <QFileInfo>
#include <QGuiApplication>

#include <cstdio>
#include <filesystem>

namespace {
// The plot options of one section of the settings file, read with the file's decimal
// character; the defaults without a settings file.
template <class Options>
std::unique_ptr<Options> SettingsOptions(const std::string& path, const char* section) {
    if (path.empty()) return std::make_unique<Options>(section);
    const QString name = QString::fromStdString(path);
    if (!QFileInfo(name).isFile()) throw ElmkException("Settings file not found: " + path);
    const TIniFile ini(name);
    const QString d = ini.ReadString("Config", "DecimalChar", ".");
    const char fileDecimal = d.startsWith(',') ? ',' : '.';
    const char runDecimal = DecimalChar();
    // The decimal character is shared by the whole run and only borrowed to read this section:
    // both the return and the catch below put runDecimal back.
    SetDecimalChar(fileDecimal);
    try {
        auto options = std::make_unique<Options>(ini, section);
        SetDecimalChar(runDecimal);
        return options;
    } catch (const ElmkException& e) {
        SetDecimalChar(runDecimal);
        throw ElmkException(path + ", section [" + section + "]: " + e.what());
    }
}
} // namespace

BatchFigures::BatchFigures(const FigureOptions& options)
    : options_(options), consensusOptions_(SettingsOptions<TOptionsConsen>(
                             options.settings, TPlotOptionSet::ConsensusSection)),
      treeOptions_(SettingsOptions<TOptionsOrd>(options.settings, TPlotOptionSet::TreeSection)),
      graphOptions_(SettingsOptions<TOptionsOrd>(options.settings, TPlotOptionSet::GraphSection)),
      treeVisOptions_(
          SettingsOptions<TOptionsGrid>(options.settings, TPlotOptionSet::TreeVisSection)),
      graphVisOptions_(
          SettingsOptions<TOptionsGrid>(options.settings, TPlotOptionSet::GraphVisSection)) {}

// Defined here because the header only declares the option classes, and unique_ptr needs their
// full types to delete them.
BatchFigures::~BatchFigures() = default;

void BatchFigures::writeConsensus(const Workspace& ws, const std::string& folder,
                                  const std::function<void(const std::string&)>& wrote) {
    using M = FigureOptions::ConsensusMode;
    TConsensusPlot plot(consensusOptions_, [&ws] { return WorkspaceConsensus(ws); });
    plot.Points = options_.consensus == M::Points || options_.consensus == M::Both;
    plot.Vectors = options_.consensus == M::Vectors || options_.consensus == M::Both;
    plot.Links = true;
    // as on paper: the whole figure in the plot's background colour
    SetPrintBackground(ToQColor(consensusOptions_->BackgroundColor));
    const TPicture picture{options_.width,
                           options_.height,
                           [&plot](QPainter& canvas, int width, int height) {
                               // The same plot serves every format, so its scale is worked out
                               // again for the width and height of this call.
                               plot.NeedRescale = true;
                               plot.DrawConsensus(canvas, width, height);
                           },
                           {}, // raster figures are drawn afresh
                           {"Arbolin", "Consensus configuration"}};
    for (const std::string& ext : options_.pictureFormats()) {
        const std::string path = (std::filesystem::path(folder) / ("consensus." + ext)).string();
        WritePicture(path, picture);
        wrote(path);
    }
}

namespace {
// QGuiApplication keeps references to argc and argv for its whole life, so they stand at namespace
// scope and not in the constructor.
int gArgc = 1;
char gName[] = "arbolin";
char* gArgv[] = {gName, nullptr};

// Qt's notes about the platform (a missing runtime folder, ...) are no concern of a batch run;
// only its errors reach standard error.
void QuietQtMessages(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtCriticalMsg || type == QtFatalMsg)
        std::fprintf(stderr, "arbolin: %s\n", qPrintable(message));
}
} // namespace

FigureApplication::FigureApplication(bool wanted) {
    if (!wanted || QCoreApplication::instance()) return;
    // Qt chooses its platform while the application is constructed, so the variable has to be set
    // first; the message handler also goes in before, to catch the notes of that start.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    previousHandler_ = qInstallMessageHandler(QuietQtMessages);
    app_ = std::make_unique<QGuiApplication>(gArgc, gArgv);
}

FigureApplication::~FigureApplication() {
    if (!app_) return;
    // The application goes first, so that messages of its shutdown still pass through the quiet
    // handler.
    app_.reset();
    qInstallMessageHandler(previousHandler_);
}
