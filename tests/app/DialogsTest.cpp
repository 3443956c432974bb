#include "AppTestMain.h"
#include "GuiDriver.h"

#include "app/AboutBox.h"
#include "app/AppStyles.h"
#include "app/FileDialogs.h"
#include "app/StyleChooser.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

class DialogsTest : public QObject {
    Q_OBJECT
private slots:
    void init() { ResetSettings(); }

    void filtersAndTypeLetters() {
        QCOMPARE(QtNameFilters("VNX files (*.VNX)|*.VNX|MATLAB files (*.M)|*.M"),
                 (QStringList{"VNX files (*.VNX *.vnx)", "MATLAB files (*.M *.m)"}));
        QCOMPARE(QtNameFilters("TXT files|*.txt"), QStringList{"TXT files (*.txt *.TXT)"});
        QCOMPARE(QtNameFilters("Any file (*.*)|*.*"), QStringList{"Any file (*.*)"});
        QCOMPARE(ExtForTypeLetter('C'), QString("CSV"));
        QCOMPARE(ExtForTypeLetter('M'), QString("M"));
        QCOMPARE(ExtForTypeLetter('N'), QString("VNX"));
        QCOMPARE(ExtForTypeLetter('T'), QString("LMK"));
        QCOMPARE(ExtForTypeLetter('X'), QString());
    }

    void aboutBoxShowsTheProgKeys() {
        GuiDriver g;
        g.press("AboutMenu");
        g.press("AboutMenu");
        const auto boxes = g.window->findChildren<TAboutF*>();
        QCOMPARE(boxes.size(), 2); // each command of the main window makes a new box
        TAboutF* about = boxes.first();
        QCOMPARE(about->nameLabel()->text(), QString("Arbolin"));
        QCOMPARE(about->versionLabel()->text(), QString("Version: 1.24"));
        QCOMPARE(about->bitsLabel()->text(), QString("64 bits"));
        QVERIFY(!about->isModal());
        QImage shot = about->grab().toImage();
        QVERIFY(shot.save("/tmp/arbolin-about.png"));
    }

    void styleChooserPreviewCancelAndOk() {
        GuiDriver g;
        QCOMPARE(ActiveStyleName(), QString("Iceberg Classico"));
        {
            TAvailableStylesF chooser(g.window.get(), g.window->IniFile());
            QCOMPARE(chooser.currentStyle()->text(), QString("Iceberg Classico"));
            QCOMPARE(chooser.styleList()->currentText(), QString("Iceberg Classico"));
            chooser.styleList()->setCurrentText("Slate Night");
            chooser.PreviewClick();
            QCOMPARE(ActiveStyleName(), QString("Slate Night"));
            QVERIFY(!g.window->isEnabled());
            chooser.CancelClick();
            QCOMPARE(ActiveStyleName(), QString("Iceberg Classico"));
            QVERIFY(g.window->isEnabled());
            QCOMPARE(chooser.result(), int(QDialog::Rejected));
        }
        {
            TAvailableStylesF chooser(g.window.get(), g.window->IniFile());
            chooser.styleList()->setCurrentText("Fusion");
            chooser.OKClick();
            QCOMPARE(ActiveStyleName(), QString("Fusion"));
            QCOMPARE(g.window->IniFile()->ReadString("Style", "Name", ""), QString("Fusion"));
        }
        ApplyStyle(DefaultStyleName);
    }

    void helpCommandsOpenPages() {
        GuiDriver g;
        g.press("ContentsMenu");
        QVERIFY(g.dialogs->urls.last().toLocalFile().endsWith("docs/manual.html"));
        QVERIFY(QFile::exists(g.dialogs->urls.last().toLocalFile()));
        g.window->IniFile()->WriteString("Prog", "WebSite", "https://example.org/arbolin");
        g.press("WebSiteMenu");
        QCOMPARE(g.dialogs->urls.last(), QUrl("https://example.org/arbolin"));
    }
};

APP_TEST_SUITE(DialogsTest)
#include "DialogsTest.moc"
