// The main window's commands of groups of specimens and of the points used.
#include "app/main/MainWindow.h"
#include "app/widgets/UserDialogs.h"
#include "core/ElmkException.h"
#include "core/TextReader.h"
#include "io/DelimitedTable.h"
#include "io/FileMessages.h"
#include "session/Workspace.h"

namespace {
const char* const GroupFilter =
    "Group tables (*.CSV;*.TSV;*.TXT)|*.CSV;*.TSV;*.TXT|Any file (*.*)|*.*";
const char* const SliderFilter = "Slider tables (*.CSV;*.TXT)|*.CSV;*.TXT|Any file (*.*)|*.*";

std::string Std(const QString& s) {
    return s.toStdString();
}
} // namespace

void MainWindow::openGroups() {
    const QString path = askOpen("Open groups", GroupFilter, true);
    if (path.isEmpty()) return;
    TDelimitedTable table;
    try {
        TextReader f(Std(path));
        table = ReadDelimitedTable(f);
    } catch (const ElmkException& e) {
        throw ElmkException(NamedMessage(Std(path), e.what()));
    }
    QStringList columns;
    for (const std::string& c : table.header)
        columns << QString::fromStdString(c);
    // Preselected: the last column as the groups, and the column matching the specimens one to
    // one as the key (else the first); a key column chosen that is ambiguous is asked about.
    int group = int(columns.size()) - 1;
    int key = ws_->groupKeyColumn(table, group);
    if (key < 0) key = 0;
    if (!dialogs_->chooseGroupColumns(this, columns, key, group)) return;
    // The windows showing the OTUs before the grouping redraw or close when the workspace
    // announces the change; a refused table changes nothing.
    GroupRequest request;
    request.keyColumn = table.header[size_t(key)];
    request.groupColumn = table.header[size_t(group)];
    ws_->openGroups(Std(path), request);
}

void MainWindow::clearGroups() {
    ws_->clearGroups();
}

void MainWindow::useCurves() {
    ws_->DataOpts.Curves = CurvesUse::Semilandmarks;
}

void MainWindow::ignoreCurves() {
    ws_->DataOpts.Curves = CurvesUse::Ignore;
}

void MainWindow::chooseLandmarksUsed() {
    QString text = QString::fromStdString(ws_->DataOpts.KeepLandmarks);
    if (!dialogs_->askText(this, "Landmarks used",
                           "Points kept, in order, numbered as read (e.g. 1-9,15-28); empty: all. "
                           "Open the data file again to apply.",
                           text))
        return;
    ws_->DataOpts.KeepLandmarks = Std(text.trimmed());
}

void MainWindow::chooseMissingLandmarks() {
    QString text = QString::fromStdString(ws_->DataOpts.Missing);
    if (!dialogs_->askText(this, "Missing landmarks",
                           "Value of a missing landmark's coordinates (e.g. -99; NA is missing "
                           "too); empty: none. Open the data file again to apply.",
                           text))
        return;
    ws_->DataOpts.Missing = Std(text.trimmed());
}

void MainWindow::openSemilandmarks() {
    const QStringList criteria = {"bending energy", "Procrustes distance", "none"};
    const int k = dialogs_->chooseItem(this, "Semilandmarks", "Sliding minimises:", criteria);
    if (k < 0) return;
    const auto criterion = static_cast<SlideKind>(k);
    if (criterion == SlideKind::None) {
        ws_->DataOpts.Slide = criterion;
        ws_->clearSliders();
        return;
    }
    // The criterion goes with the table: a cancelled or refused table changes neither.
    const QString path = askOpen("Open sliders (before, slide, after)", SliderFilter, true);
    if (path.isEmpty()) return;
    ws_->openSliders(Std(path));
    ws_->DataOpts.Slide = criterion;
}
