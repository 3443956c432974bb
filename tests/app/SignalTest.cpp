#include "AppTestMain.h"
#include "GuiDriver.h"

#include "cli/BatchRun.h"

#include <QFile>
#include <QProgressBar>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTimer>

#include <sstream>

namespace {

QString Birds(const char* name) {
    return SharedDir() + "/data/birds/" + name;
}

// The report lines of the signal test: from "Phylogenetic signal: " on, two lines.
QStringList SignalLines(const QStringList& lines) {
    for (qsizetype i = lines.size() - 1; i >= 0; --i)
        if (lines.at(i).startsWith("Phylogenetic signal: ")) return lines.mid(i, 2);
    return {"<no signal lines>"};
}

} // namespace

// Actions > "Phylogenetic signal...": the permutations and seed asked for, progress and Cancel
// in the status bar, the result in the report.
class SignalTest : public QObject {
    Q_OBJECT
private:
    bool haveBirds() { return QFile::exists(Birds("birds-sim.lmk")); }

    void fitBirds(GuiDriver& g) {
        g.press("DataBtn", Birds("birds-sim.lmk"));
        g.press("AdditiveBtn", Birds("birds.nex"));
        g.press("ConsensusBtn");
        QVERIFY(!g.action("PhylogeneticSignalMenu")->isEnabled());
        g.press("FitBtn");
        QVERIFY(g.action("PhylogeneticSignalMenu")->isEnabled());
    }

private slots:
    void init() { ResetSettings(); }

    void resultIsTheBatchFrontEndsForTheSameSeed() {
        if (!haveBirds()) QSKIP("../shared/data/birds is not available");
        GuiDriver g;
        fitBirds(g);
        const QStringList fitLines = g.reportLines();
        QVERIFY(fitLines.join('\n').contains("Rate of shape evolution: sigma2_mult = "));
        g.dialogs->signalTests << qMakePair(99, quint64(2024));
        g.press("PhylogeneticSignalMenu");
        QCOMPARE(g.dialogs->offeredPermutations, QList<int>{999});
        QCOMPARE(g.dialogs->messages, QStringList());
        const QStringList gui = SignalLines(g.reportLines());

        QTemporaryDir dir;
        std::ostringstream out, err;
        BatchOptions o =
            ParseBatchOptions({"--data", Birds("birds-sim.lmk").toStdString(), "--additive",
                               Birds("birds.nex").toStdString(), "--signal", "99", "--seed", "2024",
                               "--quiet", "--out", dir.path().toStdString()});
        QCOMPARE(RunBatch(o, out, err), 0);
        QFile report(dir.filePath("report.txt"));
        QVERIFY(report.open(QIODevice::ReadOnly));
        const QStringList batch = SignalLines(QString::fromUtf8(report.readAll()).split('\n'));
        QCOMPARE(gui, batch);
        QCOMPARE(gui.at(1), QString("(Kmult, 99 permutations, seed 2024)"));
        // The progress bar and Cancel are gone with the test.
        QVERIFY(!g.window->findChild<QProgressBar*>("StatusProgress"));
    }

    void cancelInTheStatusBarStopsThePermutations() {
        if (!haveBirds()) QSKIP("../shared/data/birds is not available");
        GuiDriver g;
        fitBirds(g);
        g.dialogs->signalTests << qMakePair(10000000, quint64(5));
        bool sawProgress = false;
        QTimer::singleShot(200, g.window.get(), [&g, &sawProgress] {
            auto* bar = g.window->findChild<QProgressBar*>("StatusProgress");
            sawProgress = bar && bar->maximum() == 10000000 && bar->value() > 0 &&
                          !g.window->statusBar()->isHidden();
            // ARBOLIN_GRAB_DIR keeps the window with its status bar for a look at it.
            const QString dir = qEnvironmentVariable("ARBOLIN_GRAB_DIR");
            if (!dir.isEmpty()) g.window->grab().save(dir + "/signal-progress.png");
            if (auto* cancel = g.window->findChild<QPushButton*>("StatusCancel")) cancel->click();
        });
        const int height = g.window->height();
        g.press("PhylogeneticSignalMenu");
        QVERIFY(sawProgress);
        QCOMPARE(g.window->height(), height);
        QVERIFY(g.window->statusBar()->isHidden());
        const QStringList lines = SignalLines(g.reportLines());
        QVERIFY2(lines.at(1).endsWith("; cancelled)"), qPrintable(lines.join('|')));
        QVERIFY(!g.window->findChild<QPushButton*>("StatusCancel"));
    }

    void cancelledDialogTestsNothing() {
        if (!haveBirds()) QSKIP("../shared/data/birds is not available");
        GuiDriver g;
        fitBirds(g);
        const int before = int(g.reportLines().size());
        g.press("PhylogeneticSignalMenu"); // no answer scripted: the dialog is cancelled
        QCOMPARE(int(g.reportLines().size()), before);
        QVERIFY(!g.window->workspace().Signal.has_value());
    }
};

APP_TEST_SUITE(SignalTest)
#include "SignalTest.moc"
