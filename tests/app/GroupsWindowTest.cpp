#include "AppTestMain.h"
#include "GuiDriver.h"

#include <QDir>

// Specimens grouped into species through the real window: the point options, the group table
// and its columns, the questions about what is left out, and "Clear groups".
class GroupsWindowTest : public QObject {
    Q_OBJECT
private:
    static QString example(const char* name) {
        return QDir(FixturesDir() + "/../../../examples/heads").absoluteFilePath(name);
    }
    // Specimens numbered 1, 2, 3 by each of two sessions; a table of Sno, image ID, species.
    static QString rowNumbers(const char* name) {
        return QDir(FixturesDir() + "/../../cli/fixtures").absoluteFilePath(name);
    }

private slots:
    void init() { ResetSettings(); }

    void fromSpecimensToSpecies() {
        GuiDriver g;
        QVERIFY(g.action("CurvesUseMenu")->isChecked());
        g.dialogs->texts << "1-6,8-15,18-25"
                         << "-99";
        g.press("LandmarksUsedMenu");
        g.press("MissingLandmarksMenu");
        g.press("DataBtn", example("heads.tps"));
        QVERIFY2(g.dialogs->messages.isEmpty(), qPrintable(g.dialogs->messages.join("\n")));
        const QStringList lines = g.reportLines();
        QVERIFY(lines.contains("2 curves, 20 points read as semilandmarks 7 to 26"));
        QVERIFY(lines.contains("Points used: 1-6, 8-15, 18-25 (22 of 26)"));
        QVERIFY(lines.contains("Specimen 5: landmark 6 estimated"));
        QVERIFY(lines.contains("Specimen 16: landmark 6 estimated"));
        QCOMPARE(g.window->workspace().nLM, 22);
        QVERIFY(!g.action("ClearGroupsMenu")->isEnabled());

        // A cancelled choice of columns, and a table refused because a specimen has no group
        // and is not to be left out, change nothing and report nothing of the table as read.
        const int linesBefore = int(g.reportLines().size());
        g.dialogs->columnChoices << qMakePair(-1, -1);
        g.press("OpenGroupsMenu", example("taxa.csv"));
        QVERIFY(g.dialogs->messages.isEmpty());
        QCOMPARE(int(g.reportLines().size()), linesBefore);
        g.dialogs->columnChoices << qMakePair(0, 2);
        g.dialogs->replies << false;
        g.press("OpenGroupsMenu", example("taxa.csv"));
        QCOMPARE(g.dialogs->messages.size(), 1);
        QVERIFY2(g.dialogs->messages[0].startsWith("1 specimen without a group: leave it out, or "
                                                   "give it a group in the table\n"),
                 qPrintable(g.dialogs->messages[0]));
        g.dialogs->messages.clear();
        QCOMPARE(g.label("GroupLabel"), QString());
        QVERIFY(!g.action("ClearGroupsMenu")->isEnabled());
        QCOMPARE(g.window->workspace().nOTUs, 27);
        for (const QString& l : g.reportLines())
            QVERIFY2(!l.startsWith("Key column"), qPrintable(l));

        // The table has three columns: image, genus, species; the species are the third.
        g.dialogs->columnChoices << qMakePair(0, 2);
        g.dialogs->replies << true; // leave out the specimen without a group
        g.press("OpenGroupsMenu", example("taxa.csv"));
        QVERIFY2(g.dialogs->messages.isEmpty(), qPrintable(g.dialogs->messages.join("\n")));
        QCOMPARE(g.dialogs->columnLists.value(0), QStringList({"image", "genus", "species"}));
        QCOMPARE(g.dialogs->questions.last(), QString("Leave out the 1 specimen without a group?"));
        QCOMPARE(g.label("GroupLabel"), QString("Groups: species (9 groups)"));
        QVERIFY(g.action("ClearGroupsMenu")->isEnabled());

        g.dialogs->replies << true << true; // leave out the group, drop the tip
        g.press("AdditiveBtn", example("heads.nex"));
        QVERIFY2(g.dialogs->messages.isEmpty(), qPrintable(g.dialogs->messages.join("\n")));
        QVERIFY(g.dialogs->questions.contains("Leave out the 1 group that is not in the tree?"));
        QCOMPARE(g.label("GroupLabel"), QString("Groups: species (8 groups)"));
        QVERIFY(
            g.reportLines().contains("Left out 1 group that is not in the tree: 'Ophis incerta'"));

        g.dialogs->choices << 0; // bending energy
        g.press("SemilandmarksMenu", example("sliders.csv"));
        g.press("ConsensusBtn");
        g.press("FitBtn");
        QVERIFY2(g.dialogs->messages.isEmpty(), qPrintable(g.dialogs->messages.join("\n")));
        QCOMPARE(g.window->workspace().WeightMatrix->nRows(), 8);
        QVERIFY(g.window->workspace().HTUWeightMatrix != nullptr);
        QVERIFY(g.reportLines().contains("Criterion: bending energy"));
        g.window->grab().save(QDir::temp().filePath("arbolin-groups-window.png"));

        g.press("ClearGroupsMenu");
        QCOMPARE(g.label("GroupLabel"), QString());
        QCOMPARE(g.window->workspace().nOTUs, 27);
        QVERIFY(!g.window->workspace().hasAdditiveTree());
    }

    // The dialog preselects the column of image names, which match the specimens one to one,
    // not the row numbers; the row numbers chosen are asked about.
    void rowNumbersAreNoKey() {
        GuiDriver g;
        g.press("DataBtn", rowNumbers("row-numbers.tps"));
        g.press("OpenGroupsMenu", rowNumbers("row-numbers.csv"));
        QVERIFY2(g.dialogs->messages.isEmpty(), qPrintable(g.dialogs->messages.join("\n")));
        QCOMPARE(g.dialogs->preselections.value(0), qMakePair(1, 2));
        QVERIFY(g.dialogs->questions.isEmpty());
        QCOMPARE(g.label("GroupLabel"), QString("Groups: species (3 groups)"));
        QVERIFY(g.reportLines().contains(
            "Key column 'image ID' matched to the specimens' image names; group column 'species'"));

        const QString question = "Key column 'Sno' matches the specimens ambiguously\n"
                                 "3 keys matched by several specimens:\n"
                                 "  '1': specimens 1, 4\n"
                                 "  '2': specimens 2, 5\n"
                                 "  '3': specimens 3, 6\n"
                                 "Use it anyway?";
        g.dialogs->columnChoices << qMakePair(0, 2) << qMakePair(0, 2);
        g.dialogs->replies << false << true;
        g.press("OpenGroupsMenu", rowNumbers("row-numbers.csv"));
        QCOMPARE(g.dialogs->questions, QStringList({question}));
        QCOMPARE(g.dialogs->messages,
                 QStringList({"Key column 'Sno' matches the specimens ambiguously: name a column "
                              "that matches each specimen once\n"
                              "3 keys matched by several specimens:\n"
                              "  '1': specimens 1, 4\n"
                              "  '2': specimens 2, 5\n"
                              "  '3': specimens 3, 6"}));
        QCOMPARE(g.label("GroupLabel"), QString("Groups: species (3 groups)"));
        g.press("OpenGroupsMenu", rowNumbers("row-numbers.csv"));
        QCOMPARE(g.dialogs->questions, QStringList({question, question}));
        QCOMPARE(g.label("GroupLabel"), QString("Groups: species (2 groups)"));
    }
};

APP_TEST_SUITE(GroupsWindowTest)
#include "GroupsWindowTest.moc"
