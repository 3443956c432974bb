#pragma once
#include "plot/PlotOptions.h"

#include <QDialog>

#include <functional>

class QPushButton;
class QSpinBox;
class TIniFile;
class TUserDialogs;

// What the options dialogs of the tree plot and of the additive-tree plot differ in.
struct TTreeOpKind {
    const char* objectName;
    QString caption;
    QString group; // the group of the tree's width and colour
    const char* widthName;
    const char* colorName;
    QString placementKey;
};

TTreeOpKind TreeOpKind();  // "Tree plot options"
TTreeOpKind GraphOpKind(); // "Additive tree plot options"

// The options dialog of both tree plots: margins, the tree's width and colour, the label size,
// the axes and the background. Colours chosen are held by the dialog until Apply, which hands
// the edited options to the plot window.
class TPlotTreeOpF : public QDialog {
    Q_OBJECT
public:
    TPlotTreeOpF(const TTreeOpKind& kind, TUserDialogs& dialogs, TIniFile* ini,
                 QWidget* parent = nullptr);

    // Fills the controls from the options and shows the dialog.
    void OrdOpSetup(const TOptionsOrd& o);
    // The options with the dialog's values.
    TOptionsOrd edited(const TOptionsOrd& current) const;

    // Stores, saves and replots; false when that was refused (the error is shown).
    std::function<bool()> onApply;

    void ApplyClick();
    void OKButtonClick();

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    QPushButton* colorButton(const char* name, const QString& hint, TColor* color);
    QPushButton* button(const char* name, const QString& text, const QString& hint,
                        std::function<void()> onClick);

    TUserDialogs& dialogs_;
    TIniFile* ini_;
    QString placementKey_;
    QSpinBox* xMargin_;
    QSpinBox* yMargin_;
    QSpinBox* treeWidth_;
    QSpinBox* labelHeight_;
    QSpinBox* axesWidth_;
    TColor treeColor_ = 0, axesColor_ = 0, backgroundColor_ = 0;
    QPushButton* treeColorButton_;
    QPushButton* axesColorButton_;
    QPushButton* backgroundColorButton_;
};
