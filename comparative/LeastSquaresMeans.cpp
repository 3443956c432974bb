#include "comparative/LeastSquaresMeans.h"

#include "core/ElmkException.h"

#include <algorithm>
#include <numeric>

namespace {

std::vector<std::string> Levels(const VariableColumn& c) {
    std::vector<std::string> levels = c.levels.empty() ? c.texts : c.levels;
    std::sort(levels.begin(), levels.end());
    levels.erase(std::unique(levels.begin(), levels.end()), levels.end());
    return levels;
}

// The columns of the table that the formula uses, each once.
std::vector<const VariableColumn*> UsedColumns(const ModelFormula& formula,
                                               const VariableTable& table) {
    std::vector<const VariableColumn*> used;
    for (const ModelVariable& v : formula.variables) {
        const VariableColumn* c = table.find(v.column);
        if (!c) throw ElmkException("The model names " + v.column + ", which is not a column");
        if (std::find(used.begin(), used.end(), c) == used.end()) used.push_back(c);
    }
    return used;
}

// The grid followed by the OTUs themselves, so that the design of the whole has the model's
// levels and columns. The grid's rows come level by level of `factor`, the other factors'
// levels varying within.
VariableTable GridTable(const std::vector<const VariableColumn*>& used, const VariableTable& table,
                        const std::string& factor, int& perLevel) {
    VariableTable grid;
    perLevel = 1;
    for (const VariableColumn* c : used)
        if (c->isFactor() && c->name != factor) perLevel *= int(Levels(*c).size());
    const VariableColumn* f = table.find(factor);
    const int gridRows = perLevel * int(Levels(*f).size());
    grid.nRows = gridRows + table.nRows;
    int stride = 1; // of the factor being filled, rows of the grid per step of its level
    for (auto it = used.rbegin(); it != used.rend(); ++it) {
        const VariableColumn& c = **it;
        VariableColumn g{c.name, {}, {}, c.levels};
        if (c.isFactor()) {
            const std::vector<std::string> levels = Levels(c);
            const int step = c.name == factor ? perLevel : stride;
            for (int r = 0; r < gridRows; ++r)
                g.texts.push_back(levels[std::size_t(r / step) % levels.size()]);
            if (c.name != factor) stride *= int(levels.size());
            g.texts.insert(g.texts.end(), c.texts.begin(), c.texts.end());
        } else {
            const double mean =
                std::accumulate(c.numbers.begin(), c.numbers.end(), 0.0) / double(c.numbers.size());
            g.numbers.assign(std::size_t(gridRows), mean);
            g.numbers.insert(g.numbers.end(), c.numbers.begin(), c.numbers.end());
        }
        grid.columns.push_back(std::move(g));
    }
    return grid;
}

} // namespace

int FactorTerm(const DesignMatrix& design, const VariableTable& table, const std::string& factor) {
    const auto label = std::find(design.termLabels.begin(), design.termLabels.end(), factor);
    if (label == design.termLabels.end()) throw ElmkException("The model has no term " + factor);
    const VariableColumn* c = table.find(factor);
    if (!c || !c->isFactor())
        throw ElmkException(factor + " is not a factor: the least-squares means are of the "
                                     "levels of a factor");
    return int(label - design.termLabels.begin());
}

MeanRows LeastSquaresMeanRows(const ModelFormula& formula, const VariableTable& table,
                              const std::string& factor) {
    const std::vector<const VariableColumn*> used = UsedColumns(formula, table);
    FactorTerm(BuildDesignMatrix(formula, table), table, factor);
    int perLevel = 0;
    const DesignMatrix X = BuildDesignMatrix(formula, GridTable(used, table, factor, perLevel));
    MeanRows means;
    means.levels = Levels(*table.find(factor));
    const std::size_t k = std::size_t(X.nCols());
    means.rows.assign(means.levels.size() * k, 0.0);
    for (std::size_t g = 0; g < means.levels.size(); ++g)
        for (int r = 0; r < perLevel; ++r) {
            const double* x = X.values.data() + (g * std::size_t(perLevel) + std::size_t(r)) * k;
            for (std::size_t c = 0; c < k; ++c)
                means.rows[g * k + c] += x[c] / perLevel;
        }
    return means;
}
