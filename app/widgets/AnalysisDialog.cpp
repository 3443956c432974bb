// The dialogs of the Analysis menu: "Shape model...", "Rates among groups..." and
// "Integration...". One dialog shows the parts each of them needs.
#include "app/widgets/UserDialogs.h"
#include "session/TestInputs.h"

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRandomGenerator>
#include <QRegularExpressionValidator>
#include <QSpinBox>

#include <exception>

namespace {

const char* const CovariatesFilter =
    "Tables (*.CSV;*.TXT;*.TSV)|*.CSV;*.TXT;*.TSV|All files (*.*)|*.*";

QString Title(AnalysisKind kind) {
    switch (kind) {
    case AnalysisKind::ShapeModel:
        return "Shape model";
    case AnalysisKind::GroupRates:
        return "Rates among groups";
    case AnalysisKind::Integration:
        return "Integration";
    }
    return {};
}

QString TermsLabel(AnalysisKind kind) {
    switch (kind) {
    case AnalysisKind::ShapeModel:
        return "Terms:";
    case AnalysisKind::GroupRates:
        return "Groups' column:";
    case AnalysisKind::Integration:
        return "Blocks:";
    }
    return {};
}

class AnalysisDialog : public QDialog {
public:
    AnalysisDialog(QWidget* parent, UserDialogs& dialogs, const AnalysisQuestion& q)
        : QDialog(parent), dialogs_(dialogs), q_(q) {
        setWindowTitle(Title(q.kind));
        auto* form = new QFormLayout(this);
        if (q.kind != AnalysisKind::Integration) addVariables(form);
        addTerms(form);
        addTestOptions(form);
        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
        connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
        connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
        form->addRow(buttons);
        listColumns();
    }

    bool answer(AnalysisQuestion& q) const {
        bool ok = false;
        const std::uint64_t seed = seed_->text().toULongLong(&ok);
        if (!ok) return false;
        q.covariates = q_.covariates;
        q.covariateKey = key_ && key_->currentIndex() > 0 ? key_->currentText() : QString();
        q.terms = terms_->text().trimmed();
        q.sumsOfSquares = ss_ ? ss_->currentIndex() + 1 : 1;
        q.permutations = permutations_->value();
        q.seed = seed;
        return true;
    }

private:
    void addVariables(QFormLayout* form) {
        covariates_ = new QLineEdit;
        covariates_->setObjectName("AnalysisCovariates");
        covariates_->setReadOnly(true);
        covariates_->setPlaceholderText("none");
        auto* browse = new QPushButton("Browse...");
        browse->setObjectName("AnalysisBrowse");
        auto* clear = new QPushButton("Clear");
        clear->setObjectName("AnalysisClearCovariates");
        connect(browse, &QPushButton::clicked, this, [this] { chooseCovariates(); });
        connect(clear, &QPushButton::clicked, this, [this] { useCovariates({}, {}); });
        auto* row = new QHBoxLayout;
        row->addWidget(covariates_, 1);
        row->addWidget(browse);
        row->addWidget(clear);
        form->addRow("Covariates:", row);
        key_ = new QComboBox;
        key_->setObjectName("AnalysisKey");
        form->addRow("Key column:", key_);
        columns_ = new QListWidget;
        columns_->setObjectName("AnalysisColumns");
        columns_->setToolTip("Double-click a column to use it");
        columns_->setMaximumHeight(120);
        connect(columns_, &QListWidget::itemDoubleClicked, this,
                [this](QListWidgetItem* item) { useColumn(item->text()); });
        form->addRow("Columns:", columns_);
    }

    void addTerms(QFormLayout* form) {
        terms_ = new QLineEdit(q_.terms);
        terms_->setObjectName("AnalysisTerms");
        if (q_.kind == AnalysisKind::ShapeModel) terms_->setPlaceholderText("log(size) + Habit");
        if (q_.kind == AnalysisKind::Integration) terms_->setPlaceholderText("1-9:10-37");
        form->addRow(TermsLabel(q_.kind), terms_);
        if (q_.kind != AnalysisKind::ShapeModel) return;
        ss_ = new QComboBox;
        ss_->setObjectName("AnalysisSumsOfSquares");
        ss_->addItems({"Type I (sequential)", "Type II", "Type III"});
        ss_->setCurrentIndex(q_.sumsOfSquares - 1);
        form->addRow("Sums of squares:", ss_);
    }

    void addTestOptions(QFormLayout* form) {
        permutations_ = new QSpinBox;
        permutations_->setObjectName("AnalysisPermutations");
        permutations_->setRange(1, 10000000);
        permutations_->setValue(q_.permutations);
        seed_ = new QLineEdit(QString::number(QRandomGenerator::global()->generate()));
        seed_->setObjectName("AnalysisSeed");
        seed_->setValidator(
            new QRegularExpressionValidator(QRegularExpression("[0-9]{1,19}"), seed_));
        form->addRow("Permutations:", permutations_);
        form->addRow("Seed:", seed_);
    }

    void chooseCovariates() {
        const QString path =
            dialogs_.openFile(this, {"Covariates", CovariatesFilter, q_.folder, "CSV", {}, {}});
        if (path.isEmpty()) return;
        try {
            const TDelimitedTable table = ReadCovariates(path.toStdString());
            QStringList header;
            for (const std::string& name : table.header)
                header << QString::fromStdString(name);
            useCovariates(path, header);
        } catch (const std::exception& e) {
            dialogs_.messageBox(this, Title(q_.kind), QString::fromStdString(e.what()));
        }
    }

    // The covariates' columns offered as the key (the first by default) and as variables.
    void useCovariates(const QString& path, const QStringList& header) {
        q_.covariates = path;
        header_ = header;
        covariates_->setText(QFileInfo(path).fileName());
        key_->clear();
        if (!header.isEmpty()) key_->addItems(header);
        key_->setEnabled(!header.isEmpty());
        listColumns();
    }

    void listColumns() {
        if (!columns_) return;
        columns_->clear();
        QStringList names = header_;
        for (const QString& c : q_.columns)
            if (!names.contains(c)) names << c;
        columns_->addItems(names);
        key_->setEnabled(!header_.isEmpty());
    }

    // A model's terms get the name at the cursor, joined by " + "; the groups' column is the name.
    void useColumn(const QString& name) {
        if (q_.kind != AnalysisKind::ShapeModel) {
            terms_->setText(name);
            return;
        }
        const QString before = terms_->text().left(terms_->cursorPosition()).trimmed();
        const bool join = !before.isEmpty() && !before.endsWith('+') && !before.endsWith('*') &&
                          !before.endsWith(':') && !before.endsWith('(');
        terms_->insert(join ? " + " + name : name);
    }

    UserDialogs& dialogs_;
    AnalysisQuestion q_;
    QStringList header_;
    QLineEdit* covariates_ = nullptr;
    QComboBox* key_ = nullptr;
    QListWidget* columns_ = nullptr;
    QLineEdit* terms_ = nullptr;
    QComboBox* ss_ = nullptr;
    QSpinBox* permutations_ = nullptr;
    QLineEdit* seed_ = nullptr;
};

} // namespace

bool UserDialogs::askAnalysis(QWidget* parent, AnalysisQuestion& q) {
    AnalysisDialog dialog(parent, *this, q);
    dialog.setObjectName("AnalysisDialog");
    if (dialog.exec() != QDialog::Accepted) return false;
    return dialog.answer(q);
}
