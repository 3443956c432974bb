#include "comparative/DesignMatrix.h"
#include "TestSupport.h"
#include "comparative/ModelFormula.h"
#include "core/ElmkException.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>

namespace {

// Nine OTUs: covariates x, z (with a 0), x2 = 2x, size; factors Habit (three levels, given in
// no order), Sex, Group (the same split as Habit) and Diet (a declared level no OTU has).
VariableTable Table() {
    VariableTable t;
    t.nRows = 9;
    t.columns = {
        {"x", {0.5, 1.5, -2.0, 3.0, 0.1, -1.2, 2.2, 0.7, -0.4}, {}, {}},
        {"z", {1.0, 2.0, 0.0, 4.0, 1.0, 2.0, 3.0, 1.0, 2.0}, {}, {}},
        {"x2", {1.0, 3.0, -4.0, 6.0, 0.2, -2.4, 4.4, 1.4, -0.8}, {}, {}},
        {"size", {10, 12, 9, 14, 11, 13, 8, 10, 15}, {}, {}},
        {"Habit",
         {},
         {"Climbing", "Arboreal", "Burrowing", "Arboreal", "Climbing", "Burrowing", "Burrowing",
          "Arboreal", "Climbing"},
         {}},
        {"Sex", {}, {"M", "F", "F", "M", "M", "F", "M", "F", "F"}, {}},
        {"Group", {}, {"c", "a", "b", "a", "c", "b", "b", "a", "c"}, {}},
        {"Diet",
         {},
         {"herb", "carn", "herb", "carn", "herb", "carn", "herb", "carn", "herb"},
         {"carn", "herb", "omni"}},
        {"Genus", {}, std::vector<std::string>(9, "Ophis"), {}},
    };
    return t;
}

// The value at OTU i of a column named as R names it, evaluated from the name: a product over
// ':' of covariates (name or log(name)) and level indicators (factor name + level).
double ColumnValue(const VariableTable& table, const std::string& name, int i) {
    if (name == "(Intercept)") return 1;
    double value = 1;
    std::stringstream parts(name);
    for (std::string part; std::getline(parts, part, ':');) {
        const bool logged = part.rfind("log(", 0) == 0;
        const std::string plain = logged ? part.substr(4, part.size() - 5) : part;
        bool found = false;
        for (const VariableColumn& c : table.columns) {
            if (!c.isFactor() && c.name == plain) {
                const double x = c.numbers[std::size_t(i)];
                value *= logged ? std::log(x) : x;
                found = true;
            } else if (c.isFactor() && part.rfind(c.name, 0) == 0 &&
                       std::count(c.texts.begin(), c.texts.end(), part.substr(c.name.size()))) {
                value *= part == c.name + c.texts[std::size_t(i)] ? 1.0 : 0.0;
                found = true;
            }
        }
        if (!found) ADD_FAILURE() << "no column for " << part;
    }
    return value;
}

struct TermsCase {
    const char* formula;
    std::vector<std::string> terms;
};

TEST(ModelFormula, ExpandsAndOrdersTermsAsR) {
    const TermsCase cases[] = {
        {"x + Habit", {"x", "Habit"}},
        {"~ x*Habit", {"x", "Habit", "x:Habit"}},
        {"Habit:x + x", {"x", "Habit:x"}},
        {"log(size) * Habit + x", {"log(size)", "Habit", "x", "log(size):Habit"}},
        {"a*b*c", {"a", "b", "c", "a:b", "a:c", "b:c", "a:b:c"}},
        {"a:b*c", {"c", "a:b", "a:b:c"}},
        {"x + x + b:a + a:b", {"x", "b:a"}},
        {"size+log( size )", {"size", "log(size)"}},
    };
    for (const TermsCase& c : cases) {
        SCOPED_TRACE(c.formula);
        std::vector<std::string> labels;
        for (const ModelTerm& t : ParseModelFormula(c.formula).terms)
            labels.push_back(t.label);
        EXPECT_EQ(labels, c.terms);
    }
}

struct DesignCase {
    const char* formula;
    std::vector<std::string> columns;
    std::vector<int> termStart;
};

TEST(DesignMatrix, CodesFactorsAndInteractionsAsR) {
    const DesignCase cases[] = {
        {"x", {"(Intercept)", "x"}, {1, 2}},
        {"Habit", {"(Intercept)", "HabitBurrowing", "HabitClimbing"}, {1, 3}},
        {"x*Habit",
         {"(Intercept)", "x", "HabitBurrowing", "HabitClimbing", "x:HabitBurrowing",
          "x:HabitClimbing"},
         {1, 2, 4, 6}},
        // Without the main effect of Habit, its interaction with x has every level.
        {"Habit:x + log(size)",
         {"(Intercept)", "log(size)", "HabitArboreal:x", "HabitBurrowing:x", "HabitClimbing:x"},
         {1, 2, 5}},
        {"Sex*Habit",
         {"(Intercept)", "SexM", "HabitBurrowing", "HabitClimbing", "SexM:HabitBurrowing",
          "SexM:HabitClimbing"},
         {1, 2, 4, 6}},
        {"Habit + Habit:x",
         {"(Intercept)", "HabitBurrowing", "HabitClimbing", "HabitArboreal:x", "HabitBurrowing:x",
          "HabitClimbing:x"},
         {1, 3, 6}},
    };
    const VariableTable table = Table();
    for (const DesignCase& c : cases) {
        SCOPED_TRACE(c.formula);
        const DesignMatrix X = BuildDesignMatrix(ParseModelFormula(c.formula), table);
        EXPECT_EQ(X.columnNames, c.columns);
        EXPECT_EQ(X.termStart, c.termStart);
        ASSERT_EQ(X.values.size(), std::size_t(9) * c.columns.size());
        for (int i = 0; i < 9; ++i)
            for (int j = 0; j < X.nCols(); ++j)
                EXPECT_DOUBLE_EQ(X.values[std::size_t(i * X.nCols() + j)],
                                 ColumnValue(table, c.columns[std::size_t(j)], i))
                    << c.columns[std::size_t(j)] << " at OTU " << i + 1;
    }
}

struct ErrorCase {
    const char* formula;
    const char* message;
};

TEST(DesignMatrix, RaisesEveryErrorWithItsMessage) {
    const ErrorCase cases[] = {
        {"x + ", "The model formula \"x + \" needs the name of a column at its end"},
        {"x + * Habit",
         "The model formula \"x + * Habit\" needs the name of a column at character 5"},
        {"log(x", "The model formula \"log(x\" needs ')' after the name of the column at its end"},
        {"x Habit",
         "The model formula \"x Habit\" needs a '+', ':' or '*' between terms at character 3"},
        {"2x", "The model formula \"2x\" needs the name of a column at character 1"},
        {"", "The model formula \"\" needs the name of a column at its end"},
        {"x + weight", "The model names weight, which is not a column"},
        {"log(Habit)", "The model takes log(Habit), but Habit is a factor"},
        {"x + log(z)", "The model takes log(z), but z has a value that is not above 0"},
        {"x + Diet", "The level \"omni\" of the factor Diet has no OTU"},
        {"x + Genus",
         "The factor Genus has the one level \"Ophis\": a factor of the model needs two levels or "
         "more"},
        {"x + x2", "The term x2 is collinear with the terms before it (column x2)"},
        {"Habit + Group", "The term Group is collinear with the terms before it (column Groupb)"},
        {"x*Habit*Sex",
         "The model has 12 coefficients but only 9 OTUs: it needs more OTUs than coefficients"},
    };
    const VariableTable table = Table();
    for (const ErrorCase& c : cases) {
        SCOPED_TRACE(c.formula);
        EXPECT_THROW_MSG(BuildDesignMatrix(ParseModelFormula(c.formula), table), ElmkException,
                         c.message);
    }
}

} // namespace
