#include "comparative/DesignMatrix.h"

#include "core/ElmkException.h"
#include "numeric/HouseholderQr.h"

#include <algorithm>
#include <cmath>

const VariableColumn* VariableTable::find(const std::string& name) const {
    for (const VariableColumn& c : columns)
        if (c.name == name) return &c;
    return nullptr;
}

namespace {

// The columns one variable brings to a term: a covariate one, a factor one per coded level.
struct VariableCoding {
    std::vector<std::string> names;
    std::vector<std::vector<double>> columns; // each nRows
};

std::vector<std::string> FactorLevels(const VariableColumn& c) {
    std::vector<std::string> levels = c.levels.empty() ? c.texts : c.levels;
    std::sort(levels.begin(), levels.end());
    levels.erase(std::unique(levels.begin(), levels.end()), levels.end());
    for (const std::string& level : levels)
        if (std::find(c.texts.begin(), c.texts.end(), level) == c.texts.end())
            throw ElmkException("The level \"" + level + "\" of the factor " + c.name +
                                " has no OTU");
    for (const std::string& text : c.texts)
        if (!std::binary_search(levels.begin(), levels.end(), text))
            throw ElmkException("\"" + text + "\" is not a level of the factor " + c.name);
    return levels;
}

const VariableColumn& ColumnOf(const ModelVariable& v, const VariableTable& table) {
    const VariableColumn* c = table.find(v.column);
    if (!c) throw ElmkException("The model names " + v.column + ", which is not a column");
    const std::size_t n = std::size_t(table.nRows);
    if ((c->isFactor() ? c->texts.size() : c->numbers.size()) != n)
        throw ElmkException("The column " + v.column + " does not have a value for every OTU");
    if (v.logged && c->isFactor())
        throw ElmkException("The model takes log(" + v.column + "), but " + v.column +
                            " is a factor");
    return *c;
}

VariableCoding Covariate(const ModelVariable& v, const VariableColumn& c) {
    std::vector<double> x = c.numbers;
    if (v.logged)
        for (double& value : x) {
            if (!(value > 0))
                throw ElmkException("The model takes " + v.label() + ", but " + v.column +
                                    " has a value that is not above 0");
            value = std::log(value);
        }
    return {{v.label()}, {std::move(x)}};
}

VariableCoding Factor(const VariableColumn& c, bool contrasts) {
    const std::vector<std::string> levels = FactorLevels(c);
    if (levels.size() == 1)
        throw ElmkException("The factor " + c.name + " has the one level \"" + levels.front() +
                            "\": a factor of the model needs two levels or more");
    VariableCoding coding;
    for (std::size_t l = contrasts ? 1 : 0; l < levels.size(); ++l) {
        coding.names.push_back(c.name + levels[l]);
        std::vector<double> column;
        for (const std::string& text : c.texts)
            column.push_back(text == levels[l] ? 1.0 : 0.0);
        coding.columns.push_back(std::move(column));
    }
    return coding;
}

// Whether the model has the term made of `variables`; the empty term is the intercept.
bool HasTerm(const ModelFormula& formula, const std::vector<int>& variables) {
    if (variables.empty()) return true;
    for (const ModelTerm& t : formula.terms)
        if (t.variables == variables) return true;
    return false;
}

// The product of the codings of the term's variables, the first varying fastest.
VariableCoding TermColumns(const ModelFormula& formula, const ModelTerm& term,
                           const VariableTable& table) {
    VariableCoding product{{""}, {std::vector<double>(std::size_t(table.nRows), 1.0)}};
    for (int v : term.variables) {
        const ModelVariable& variable = formula.variables[std::size_t(v)];
        const VariableColumn& column = ColumnOf(variable, table);
        std::vector<int> margin = term.variables;
        margin.erase(std::find(margin.begin(), margin.end(), v));
        const VariableCoding coding = column.isFactor() ? Factor(column, HasTerm(formula, margin))
                                                        : Covariate(variable, column);
        VariableCoding next;
        for (std::size_t b = 0; b < coding.names.size(); ++b)
            for (std::size_t a = 0; a < product.names.size(); ++a) {
                next.names.push_back(product.names[a] + (product.names[a].empty() ? "" : ":") +
                                     coding.names[b]);
                std::vector<double> col = product.columns[a];
                for (std::size_t i = 0; i < col.size(); ++i)
                    col[i] *= coding.columns[b][i];
                next.columns.push_back(std::move(col));
            }
        product = std::move(next);
    }
    return product;
}

void CheckRank(const DesignMatrix& X) {
    if (X.nRows <= X.nCols())
        throw ElmkException("The model has " + std::to_string(X.nCols()) +
                            " coefficients but only " + std::to_string(X.nRows) +
                            " OTUs: it needs more OTUs than coefficients");
    const int dependent = DecomposeQr(X.values, X.nRows, X.nCols()).dependentColumn;
    if (dependent < 0) return;
    const auto t = std::upper_bound(X.termStart.begin(), X.termStart.end(), dependent) -
                   X.termStart.begin() - 1;
    throw ElmkException("The term " + X.termLabels[std::size_t(t)] +
                        " is collinear with the terms before it (column " +
                        X.columnNames[std::size_t(dependent)] + ")");
}

} // namespace

DesignMatrix BuildDesignMatrix(const ModelFormula& formula, const VariableTable& table) {
    const std::size_t n = std::size_t(table.nRows);
    DesignMatrix X;
    X.nRows = table.nRows;
    X.terms = formula.terms;
    X.columnNames = {"(Intercept)"};
    std::vector<std::vector<double>> columns{std::vector<double>(n, 1.0)};
    X.termStart = {1};
    for (const ModelTerm& term : formula.terms) {
        VariableCoding c = TermColumns(formula, term, table);
        X.termLabels.push_back(term.label);
        for (std::size_t j = 0; j < c.names.size(); ++j) {
            X.columnNames.push_back(c.names[j]);
            columns.push_back(std::move(c.columns[j]));
        }
        X.termStart.push_back(int(columns.size()));
    }
    X.values.resize(n * columns.size());
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = 0; j < columns.size(); ++j)
            X.values[i * columns.size() + j] = columns[j][i];
    CheckRank(X);
    return X;
}
