#pragma once
#include "plot/PlotOptions.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QSpinBox;
class TIniFile;
class TUserDialogs;

// The options dialog of the two shape visualizations: margins, points and their labels, the
// background, the grid, the curves, the delay between the frames of a sequence and, for the
// additive tree's window, the links. Colours and the label font are held by the dialog until
// Apply; "Apply" and "OK" hand the edited options to the window, "Cancel" closes.
class TVisOptionsDialog : public QDialog {
    Q_OBJECT
public:
    // `editLinks`: the additive tree's dialog, whose Links group is enabled when `links` and
    // applied; the tree's keeps it disabled.
    TVisOptionsDialog(TUserDialogs& dialogs, TIniFile* ini, bool editLinks, bool links,
                      QWidget* parent = nullptr);

    // Fills the controls from the options and shows the dialog.
    void VisOpSetup(const TOptionsGrid& o);
    // The options with the dialog's values. A width other than 1 forces the solid style. An
    // empty or too large delay raises ElmkException and changes nothing.
    TOptionsGrid edited(const TOptionsGrid& current) const;

    // Applies the dialog's values; false when they were refused (the error is shown).
    std::function<bool()> onApply;

    void ApplyClick();
    void OKButtonClick();

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    QGroupBox* marginsGroup();
    QGroupBox* pointsGroup();
    QGroupBox* gridGroup();
    QGroupBox* curvesGroup();
    QGroupBox* linksGroup(bool enabled);
    QGroupBox* sequenceGroup();
    QWidget* buttonRow();
    QPushButton* colorButton(const char* name, const QString& hint, TColor* color);
    void showColors();
    void chooseFont();
    bool apply();

    TUserDialogs& dialogs_;
    TIniFile* ini_;
    bool editLinks_;
    QString placementKey_;
    QSpinBox *xMargin_, *yMargin_, *radius_, *pointWidth_;
    QCheckBox *pointFill_, *labelPoints_;
    QSpinBox *gridWidth_, *nX_, *nY_;
    QComboBox* gridStyle_;
    QCheckBox* square_;
    QSpinBox* curveWidth_;
    QComboBox* curveStyle_;
    QSpinBox* linksWidth_;
    QComboBox* linksStyle_;
    QLineEdit* seqDelay_;
    TColor pointColor_ = 0, backgroundColor_ = 0, gridColor_ = 0, curveColor_ = 0, linksColor_ = 0,
           labelColor_ = 0;
    int labelSize_ = 10;
    QList<QPair<QPushButton*, TColor*>> colorButtons_;
};
