/*
 * Turns the column names of a model formula into columns with one value per OTU. ModelVariables
 * makes one VariableBuilder, whose constructor matches the covariate rows to the OTUs, then asks
 * it for each distinct name. The first source that has the name wins, even when its cells have
 * gaps that a later source could fill. Columns from either table pass through Cells, where gaps
 * are allowed, and then through fill, which refuses them; `size` skips both steps.
 */
#include "session/ModelVariables.h"

#include "core/ElmkException.h"
#include "core/NumberFormat.h"
#include "tree/TipMatching.h"

#include <map>
#include <optional>
#include <set>

namespace {

// The values of one column, per OTU; none: no value.
struct Cells {
    // Selects which vector holds the values; the other has the same length but stays without
    // values.
    bool numeric = false;
    std::vector<std::optional<double>> numbers;
    std::vector<std::optional<std::string>> texts;
    bool has(size_t o) const { return numeric ? bool(numbers[o]) : bool(texts[o]); }
};

// The comparison is exact, so "na" counts as text and makes an otherwise numeric column a factor.
bool IsValue(const std::string& cell) {
    return !cell.empty() && cell != "NA";
}

// Keeps error messages short: of 12 names the first ten are quoted, followed by " and 2 more".
std::string QuotedNames(const std::vector<std::string>& names, size_t shown = 10) {
    std::string list;
    for (size_t i = 0; i < names.size() && i < shown; ++i)
        list += (i ? ", '" : "'") + names[i] + "'";
    if (names.size() > shown) list += Format(" and %d more", int(names.size() - shown));
    return list;
}

// Whether every value of the table's column is a number.
bool NumericColumn(const TDelimitedTable& t, int column) {
    double x = 0;
    // Looks at every row of the table, including rows that belong to no OTU, so one word in an
    // unused row is enough to make the column text.
    for (const auto& row : t.rows)
        if (IsValue(row[size_t(column)]) && !TryStrToFloat(row[size_t(column)], x)) return false;
    // A column without a single value also ends here as numeric; the gaps are reported later by
    // fill.
    return true;
}

// The row of the covariates for each OTU, -1 none.
std::vector<int> CovariateRows(const TDelimitedTable& t, int key,
                               const std::vector<std::string>& otus) {
    std::vector<std::string> keys;
    for (const auto& row : t.rows)
        keys.push_back(row[size_t(key)]);
    const TTipMatch m = MatchTipNames(keys, otus);
    // Each entry pairs a 1-based OTU number with 0-based row indices, hence the -1 on the OTU
    // alone. Only the first conflict is reported.
    if (!m.matchedTwice.empty()) {
        const auto& [otu, rows] = m.matchedTwice.front();
        throw ElmkException(Format("Covariates: the OTU '%s' is matched by the rows of lines %d "
                                   "and %d",
                                   otus[size_t(otu - 1)], t.rowLines[rows[0]],
                                   t.rowLines[rows[1]]));
    }
    if (!m.ambiguous.empty()) {
        const size_t row = m.ambiguous.front().first;
        throw ElmkException(Format("Covariates: the key '%s' on line %d matches several OTUs",
                                   keys[row], t.rowLines[row]));
    }
    // Inverts the match from row-to-OTU into OTU-to-row. With m.otu[4] == 2, rowOf[1] becomes 4.
    // Rows whose number is not positive matched nothing and are ignored, so the covariates may
    // hold more rows than there are OTUs.
    std::vector<int> rowOf(otus.size(), -1);
    for (size_t r = 0; r < m.otu.size(); ++r)
        if (m.otu[r] > 0) rowOf[size_t(m.otu[r] - 1)] = int(r);
    return rowOf;
}

// Resolves names against the sources. It keeps a reference to them, so they must outlive the
// builder.
class VariableBuilder {
public:
    explicit VariableBuilder(const ModelVariableSources& s) : s_(s) {
        if (s.covariates) {
            const TDelimitedTable& t = *s.covariates;
            covariateKey_ = s.covariateKey.empty() ? 0 : t.column(s.covariateKey);
            if (covariateKey_ < 0)
                throw ElmkException(Format("The covariates have no column '%s'; their columns "
                                           "are %s",
                                           s.covariateKey, t.columnList()));
            // Done here and not on first use, so bad keys raise an error even when the formula
            // names no covariate. The lookups of all covariate columns share the result.
            covariateRows_ = CovariateRows(t, covariateKey_, s.otuNames);
        }
    }

    VariableColumn column(const std::string& name) const {
        VariableColumn c;
        c.name = name;
        // The order of these branches is the precedence: a table column called "size" hides the
        // built-in centroid size.
        if (const int j = covariateColumn(name); j >= 0) {
            fill(c, covariateCells(j));
        } else if (const int g = groupColumn(name); g >= 0) {
            fill(c, groupCells(g));
        } else if (name == "size") {
            // Tested only when the formula asks for `size`, so data with mixed units can still be
            // modelled by other variables.
            if (!s_.unscaled.empty())
                throw ElmkException(
                    Format("The centroid sizes are in different units: %d %s "
                           "no SCALE= line while the others have one: %s",
                           int(s_.unscaled.size()),
                           s_.unscaled.size() == 1 ? "specimen has" : "specimens have",
                           QuotedNames(s_.unscaled)));
            // Taken as they stand, without the check for gaps in fill; the caller must supply one
            // size per OTU in the order of otuNames.
            c.numbers = s_.sizes;
        } else {
            throw ElmkException(unknown(name));
        }
        return c;
    }

private:
    int covariateColumn(const std::string& name) const {
        if (!s_.covariates) return -1;
        const int j = s_.covariates->column(name);
        // The key column identifies rows and is no variable. Its name is treated as not found
        // here, so the lookup goes on to the group table and then to `size`.
        return j == covariateKey_ ? -1 : j;
    }
    int groupColumn(const std::string& name) const {
        if (!s_.groups || !s_.groups->table) return -1;
        return s_.groups->table->column(name);
    }

    Cells covariateCells(int j) const {
        const TDelimitedTable& t = *s_.covariates;
        Cells cells;
        cells.numeric = NumericColumn(t, j);
        const size_t n = s_.otuNames.size();
        cells.numbers.resize(n);
        cells.texts.resize(n);
        for (size_t o = 0; o < n; ++o) {
            const int r = covariateRows_[o];
            // An OTU without a row and an OTU with an empty cell both stay without a value; fill
            // reports them alike.
            if (r < 0 || !IsValue(t.rows[size_t(r)][size_t(j)])) continue;
            const std::string& cell = t.rows[size_t(r)][size_t(j)];
            if (cells.numeric)
                cells.numbers[o] = StrToFloat(cell);
            else
                cells.texts[o] = cell;
        }
        return cells;
    }

    // The specimens' cells of the group table, gathered by group.
    std::vector<std::vector<std::string>> specimenCells(int j) const {
        const TSpecimenGroups& g = *s_.groups;
        std::vector<std::vector<std::string>> byGroup(size_t(g.nGroups()));
        // groupOf and rows run in parallel over the specimens, and a negative entry in either
        // leaves the specimen out. A group may thus end up with no cells.
        for (size_t k = 0; k < g.groupOf.size() && k < g.rows.size(); ++k) {
            if (g.groupOf[k] < 0 || g.rows[k] < 0) continue;
            const std::string& cell = g.table->rows[size_t(g.rows[k])][size_t(j)];
            if (IsValue(cell)) byGroup[size_t(g.groupOf[k])].push_back(cell);
        }
        return byGroup;
    }

    Cells groupCells(int j) const {
        Cells cells;
        // The type is judged on the whole column, not group by group, so all the groups get the
        // same kind of value.
        cells.numeric = NumericColumn(*s_.groups->table, j);
        const auto byGroup = specimenCells(j);
        cells.numbers.resize(byGroup.size());
        cells.texts.resize(byGroup.size());
        // The group index serves as the OTU index: fill later reads these cells by position in
        // otuNames, so the groups must be the OTUs, in the same order.
        for (size_t o = 0; o < byGroup.size(); ++o) {
            const auto& v = byGroup[o];
            if (v.empty()) continue;
            if (cells.numeric) {
                double sum = 0;
                for (const std::string& cell : v)
                    sum += StrToFloat(cell);
                // Missing cells were dropped beforehand and do not weigh on the mean: 2, NA and 4
                // give 6 / 2 = 3.
                cells.numbers[o] = sum / double(v.size());
                continue;
            }
            // Texts cannot be averaged, so the group must agree on one; the comparison is exact,
            // and "Male" and "male" conflict.
            const std::set<std::string> distinct(v.begin(), v.end());
            if (distinct.size() > 1)
                throw ElmkException(
                    Format("The column '%s' of the group table gives the group '%s' several "
                           "values: %s",
                           s_.groups->table->header[size_t(j)], s_.groups->names[o],
                           QuotedNames({distinct.begin(), distinct.end()})));
            cells.texts[o] = v.front();
        }
        return cells;
    }

    void fill(VariableColumn& c, const Cells& cells) const {
        // All gaps are collected before anything is copied, so one message covers every OTU
        // concerned and the dereferences below cannot meet an empty optional.
        std::vector<std::string> missing;
        for (size_t o = 0; o < s_.otuNames.size(); ++o)
            if (!cells.has(o)) missing.push_back(s_.otuNames[o]);
        if (!missing.empty())
            throw ElmkException(Format("No value of '%s' for %d %s: %s", c.name,
                                       int(missing.size()), missing.size() == 1 ? "OTU" : "OTUs",
                                       QuotedNames(missing)));
        // Only one of the two vectors of the column is filled, in the order of otuNames.
        for (size_t o = 0; o < s_.otuNames.size(); ++o)
            if (cells.numeric)
                c.numbers.push_back(*cells.numbers[o]);
            else
                c.texts.push_back(*cells.texts[o]);
    }

    // Lists just the sources that are present, for example "the covariates (...), the group table
    // (...) and the built-in 'size'".
    std::string unknown(const std::string& name) const {
        std::string where;
        if (s_.covariates) where += "the covariates (" + s_.covariates->columnList() + ")";
        if (s_.groups && s_.groups->table)
            where += std::string(where.empty() ? "" : ", ") + "the group table (" +
                     s_.groups->table->columnList() + ")";
        where += std::string(where.empty() ? "" : " and ") + "the built-in 'size'";
        return Format("The model names '%s', which is not a column: the variables are those of "
                      "%s",
                      name, where);
    }

    const ModelVariableSources& s_;
    // Stays -1 without covariates; covariateColumn returns before comparing with it.
    int covariateKey_ = -1;
    std::vector<int> covariateRows_;
};

} // namespace

VariableTable ModelVariables(const ModelFormula& formula, const ModelVariableSources& sources) {
    const VariableBuilder builder(sources);
    VariableTable table;
    table.nRows = int(sources.otuNames.size());
    // A column used by several variables is built once, at the place of its first use.
    std::set<std::string> done;
    for (const ModelVariable& v : formula.variables)
        if (done.insert(v.column).second) table.columns.push_back(builder.column(v.column));
    return table;
}
