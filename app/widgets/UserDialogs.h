#pragma once
#include <QString>
#include <QStringList>
#include <cstdint>

class QColor;
class QPrinter;
class QUrl;
class QWidget;

// What a file dialog is asked: the filter in the "Description|*.EXT|..." form of the program's
// commands, the folder to start in, the default extension, for saves one letter per filter
// (N VNX, M MATLAB, C CSV, T LMK) that switches the default extension when the user picks
// another file type, and the file name the dialog suggests.
struct FileRequest {
    QString title;
    QString filter;
    QString folder;
    QString defaultExt;
    QString typeLetters;
    QString suggestedName;
};

// What the dialogs of the Analysis menu ask: a covariates table and its key column (shape model
// and rates among groups), the model's terms, the groups' column or the landmark blocks, the
// type of sums of squares (shape model), and the permutations and seed.
enum class AnalysisKind { ShapeModel, GroupRates, Integration };
struct AnalysisQuestion {
    AnalysisKind kind = AnalysisKind::ShapeModel;
    QStringList columns; // the variables at hand besides the covariates' columns
    QString folder;      // where the covariates chooser starts
    QString covariates;  // empty: none
    QString covariateKey;
    QString terms;         // the formula's right-hand side, the groups' column or the blocks
    int sumsOfSquares = 1; // type I, II or III
    int permutations = 999;
    std::uint64_t seed = 0;
};

// The dialogs and desktop services of the program behind one interface, so tests can answer
// them without a user.
class UserDialogs {
public:
    virtual ~UserDialogs() = default;
    virtual QString openFile(QWidget* parent, const FileRequest& r) = 0; // empty: cancelled
    virtual QString saveFile(QWidget* parent, const FileRequest& r) = 0; // empty: cancelled
    virtual void messageBox(QWidget* parent, const QString& caption, const QString& text) = 0;
    // A question with Yes and No; true for Yes.
    virtual bool question(QWidget* parent, const QString& caption, const QString& text) = 0;
    // One of the items; its index, or -1 when cancelled.
    virtual int chooseItem(QWidget* parent, const QString& caption, const QString& label,
                           const QStringList& items) = 0;
    // Opens an address with the desktop's default handler; false when none could.
    virtual bool openUrl(const QUrl& url) = 0;
    // The print dialog: true when confirmed, the printer then set as the user chose.
    virtual bool print(QWidget* parent, QPrinter& printer) = 0;
    // The colour dialog: an invalid colour when cancelled.
    virtual QColor chooseColor(QWidget* parent, const QColor& initial) = 0;
    // The font dialog of plot labels (face and style fixed): their size in points and their
    // colour; false when cancelled.
    virtual bool chooseLabelFont(QWidget* parent, int& pointSize, QColor& color);
    // The test of phylogenetic signal: the number of permutations (shown first) and the seed
    // (a random one offered); false when cancelled.
    virtual bool signalTest(QWidget* parent, int& permutations, std::uint64_t& seed);
    // The key and group columns of a group table (indexes into `columns`, preselected on
    // entry); false when cancelled.
    virtual bool chooseGroupColumns(QWidget* parent, const QStringList& columns, int& key,
                                    int& group);
    // The options of a shape model, rates among groups or integration; false when cancelled.
    // The covariates chooser asks through openFile and reports an unreadable table through
    // messageBox.
    virtual bool askAnalysis(QWidget* parent, AnalysisQuestion& q);
    // A line of text, starting from `text`; false when cancelled.
    virtual bool askText(QWidget* parent, const QString& caption, const QString& label,
                         QString& text);
};

// Qt's own dialogs and the desktop's default handlers.
class QtDialogs : public UserDialogs {
public:
    QString openFile(QWidget* parent, const FileRequest& r) override;
    QString saveFile(QWidget* parent, const FileRequest& r) override;
    void messageBox(QWidget* parent, const QString& caption, const QString& text) override;
    bool question(QWidget* parent, const QString& caption, const QString& text) override;
    int chooseItem(QWidget* parent, const QString& caption, const QString& label,
                   const QStringList& items) override;
    bool openUrl(const QUrl& url) override;
    bool print(QWidget* parent, QPrinter& printer) override;
    QColor chooseColor(QWidget* parent, const QColor& initial) override;
};

// "VNX files (*.VNX)|*.VNX|..." as Qt name filters; each pattern also in lower case, since
// file names on this system are case-sensitive.
QStringList QtNameFilters(const QString& filter);
// The default extension for the save dialog's type letter ("VNX" for 'N'), empty for others.
QString ExtForTypeLetter(QChar letter);
