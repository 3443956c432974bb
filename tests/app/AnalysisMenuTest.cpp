#include "AppTestMain.h"
#include "GuiDriver.h"

#include "cli/BatchRun.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QListWidget>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>

#include <cmath>
#include <functional>
#include <sstream>

namespace {

// Eight quadrilaterals; IDs s1 .. s8.
QString EightSpecimens() {
    QString text;
    const double base[4][2] = {{0, 0}, {20, 0}, {20, 10}, {0, 12}};
    for (int s = 1; s <= 8; ++s) {
        text += "LM=4\n";
        for (int i = 0; i < 4; ++i)
            text += QString("%1 %2\n")
                        .arg((1 + 0.1 * s) * base[i][0] + std::sin(1.3 * s + 2.1 * i))
                        .arg(base[i][1] + 0.8 * std::cos(0.7 * s * (i + 2)));
        text += QString("ID=s%1\n").arg(s);
    }
    return text;
}

const char* const Covariates = "specimen\tx\tHabit\n"
                               "s1\t0.3\tburrowing\ns2\t-1.2\tclimbing\n"
                               "s3\t0.8\tburrowing\ns4\t2.0\tclimbing\n"
                               "s5\t-0.5\tclimbing\ns6\t1.1\tburrowing\n"
                               "s7\t0.4\tclimbing\ns8\t-0.9\tburrowing\n";

const char* const Tree =
    "((s1:1,s2:1):1,((s3:0.5,s4:0.5):1,(s5:1,(s6:0.4,s7:0.4):0.6):0.5):0.5,s8:2);";

void Write(const QString& path, const QString& text) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(text.toUtf8());
}

// `count` lines of the report from the heading that ends with `heading`.
QStringList Section(const QStringList& lines, const QString& heading, int count) {
    for (qsizetype i = lines.size() - 1; i >= 0; --i)
        if (lines.at(i).endsWith(heading)) return lines.mid(i, count);
    return {"<no " + heading + ">"};
}

// The Analysis dialog, once it is shown: `fill` answers it, then OK is pressed.
void AnswerAnalysisDialog(std::function<void(QDialog&)> fill) {
    QTimer::singleShot(0, [fill] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        QVERIFY(dialog && dialog->objectName() == "AnalysisDialog");
        fill(*dialog);
        dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    });
}

void DoubleClick(QDialog& d, const QString& column) {
    auto* list = d.findChild<QListWidget*>("AnalysisColumns");
    const auto items = list->findItems(column, Qt::MatchExactly);
    QCOMPARE(items.size(), 1);
    emit list->itemDoubleClicked(items.front());
}

void SetTest(QDialog& d, int permutations, const QString& seed) {
    d.findChild<QSpinBox*>("AnalysisPermutations")->setValue(permutations);
    d.findChild<QLineEdit*>("AnalysisSeed")->setText(seed);
}

} // namespace

// Analysis > "Shape model...", "Rates among groups...", "Integration...": the real dialog
// answered, the results in the report as the batch front end writes them.
class AnalysisMenuTest : public QObject {
    Q_OBJECT
private:
    QTemporaryDir dir;
    QString data() const { return dir.filePath("quads.tps"); }
    QString covariates() const { return dir.filePath("covariates.tsv"); }
    QString tree() const { return dir.filePath("tree.nwk"); }

    // The report of the batch front end for the same data and options.
    QStringList batchReport(std::vector<std::string> args) {
        QTemporaryDir out;
        args.insert(args.end(),
                    {"--data", data().toStdString(), "--covariates", covariates().toStdString(),
                     "--quiet", "--out", out.path().toStdString()});
        std::ostringstream o, err;
        if (RunBatch(ParseBatchOptions(args), o, err) != 0)
            return {"<batch: " + QString::fromStdString(err.str()) + ">"};
        QFile report(out.filePath("report.txt"));
        if (!report.open(QIODevice::ReadOnly)) return {"<no report.txt>"};
        return QString::fromUtf8(report.readAll()).split('\n');
    }

    // Covariates chosen through the dialog's Browse button.
    void chooseCovariates(GuiDriver& g, QDialog& d) {
        g.dialogs->answers << covariates();
        d.findChild<QPushButton*>("AnalysisBrowse")->click();
    }

private slots:
    void initTestCase() {
        QVERIFY(dir.isValid());
        Write(data(), EightSpecimens());
        Write(covariates(), Covariates);
        Write(tree(), Tree);
    }
    void init() { ResetSettings(); }

    void shapeModelReportsTheBatchTable() {
        GuiDriver g;
        g.press("DataBtn", data());
        QVERIFY(!g.action("ShapeModelMenu")->isEnabled());
        g.press("ConsensusBtn");
        QVERIFY(g.action("ShapeModelMenu")->isEnabled());
        QStringList keys, columns;
        QString terms;
        AnswerAnalysisDialog([&](QDialog& d) {
            chooseCovariates(g, d);
            auto* key = d.findChild<QComboBox*>("AnalysisKey");
            for (int i = 0; i < key->count(); ++i)
                keys << key->itemText(i);
            auto* list = d.findChild<QListWidget*>("AnalysisColumns");
            for (int i = 0; i < list->count(); ++i)
                columns << list->item(i)->text();
            DoubleClick(d, "x");
            DoubleClick(d, "Habit");
            terms = d.findChild<QLineEdit*>("AnalysisTerms")->text();
            d.findChild<QComboBox*>("AnalysisSumsOfSquares")->setCurrentIndex(1);
            SetTest(d, 49, "11");
            // ARBOLIN_GRAB_DIR keeps the answered dialog for a look at it.
            const QString grabs = qEnvironmentVariable("ARBOLIN_GRAB_DIR");
            if (!grabs.isEmpty()) d.grab().save(grabs + "/shape-model-dialog.png");
        });
        g.press("ShapeModelMenu");
        QCOMPARE(g.dialogs->messages.join('\n'), QString());
        QCOMPARE(keys, QStringList({"specimen", "x", "Habit"}));
        QCOMPARE(columns, QStringList({"specimen", "x", "Habit", "size"}));
        QCOMPARE(terms, QString("x + Habit"));
        const QStringList gui = Section(g.reportLines(), "Shape model .........", 12);
        QCOMPARE(gui.at(1), QString("Model: shape ~ x + Habit"));
        QCOMPARE(gui.at(5), QString("Randomized residual permutations: 49, seed 11"));
        QCOMPARE(gui, Section(batchReport({"--model", "x + Habit", "--ss", "II", "--permutations",
                                           "49", "--seed", "11"}),
                              "Shape model .........", 12));
        QVERIFY(g.window->workspace().Model);
    }

    void unknownColumnIsRefusedInAMessageBox() {
        GuiDriver g;
        g.press("DataBtn", data());
        g.press("ConsensusBtn");
        AnswerAnalysisDialog([&](QDialog& d) {
            chooseCovariates(g, d);
            d.findChild<QLineEdit*>("AnalysisTerms")->setText("x + weight");
        });
        g.press("ShapeModelMenu");
        QCOMPARE(g.dialogs->messages,
                 QStringList("The model names 'weight', which is not a column: the variables are "
                             "those of the covariates ('specimen', 'x', 'Habit') and the "
                             "built-in 'size'"));
        QVERIFY(!g.window->workspace().Model);
        QVERIFY(!g.reportLines().join('\n').contains("Shape model"));
    }

    void ratesWaitForTheFitAndIntegrationTakesBlocks() {
        GuiDriver g;
        g.press("DataBtn", data());
        g.press("AdditiveBtn", tree());
        g.press("ConsensusBtn");
        QVERIFY(!g.action("GroupRatesMenu")->isEnabled());
        QVERIFY(!g.action("IntegrationMenu")->isEnabled()); // on the tree: after the fit
        g.press("FitBtn");
        g.dialogs->messages.clear(); // the fit's warning on the root's three branches
        QVERIFY(g.action("GroupRatesMenu")->isEnabled());
        AnswerAnalysisDialog([&](QDialog& d) {
            chooseCovariates(g, d);
            DoubleClick(d, "Habit");
            SetTest(d, 19, "2");
        });
        g.press("GroupRatesMenu");
        AnswerAnalysisDialog([&](QDialog& d) {
            QVERIFY(!d.findChild<QListWidget*>("AnalysisColumns"));
            d.findChild<QLineEdit*>("AnalysisTerms")->setText("1,3:2,4");
            SetTest(d, 19, "2");
        });
        g.press("IntegrationMenu");
        QCOMPARE(g.dialogs->messages.join('\n'), QString());
        const QStringList batch =
            batchReport({"--additive", tree().toStdString(), "--rates-by", "Habit", "--blocks",
                         "1,3:2,4", "--permutations", "19", "--seed", "2"});
        const QStringList lines = g.reportLines();
        const QString rates = "Rates among groups .........";
        const QString pls = "Integration (two-block partial least squares) .........";
        QCOMPARE(Section(lines, rates, 7).at(1),
                 QString("Rates of shape evolution (sigma2) by Habit:"));
        QCOMPARE(Section(lines, rates, 7), Section(batch, rates, 7));
        QCOMPARE(Section(lines, pls, 6), Section(batch, pls, 6));
    }
};

APP_TEST_SUITE(AnalysisMenuTest)
#include "AnalysisMenuTest.moc"
