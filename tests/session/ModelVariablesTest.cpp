// The variables of a shape model: centroid sizes in the file's units, the columns of the
// covariates and of the group table for the OTUs, and the errors that name what is wrong.
#include "session/ModelVariables.h"
#include "TestSupport.h"
#include "core/ElmkException.h"
#include "core/NumberFormat.h"
#include "session/TestInputs.h"
#include "session/Workspace.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

// A square of the given side at (x0, y0), in TPS form.
std::string Square(double side, double x0, const std::string& id, const std::string& scale) {
    // x0 shifts the x coordinates alone; the lower side lies at y = 0. Side 2 at x0 = 5 gives the
    // corners (5, 0), (7, 0), (7, 2) and (5, 2).
    std::string t = "LM=4\n";
    const double c[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (const auto& p : c)
        t += std::to_string(x0 + side * p[0]) + " " + std::to_string(side * p[1]) + "\n";
    if (!scale.empty()) t += "SCALE=" + scale + "\n";
    return t + "ID=" + id + "\n";
}

TDelimitedTable Table(std::vector<std::string> header, std::vector<std::vector<std::string>> rows) {
    TDelimitedTable t;
    t.header = std::move(header);
    t.rows = std::move(rows);
    for (size_t r = 0; r < t.rows.size(); ++r)
        t.rowLines.push_back(int(r) + 2);
    return t;
}

} // namespace

TEST(CentroidSizes, AreInTheFilesUnitsAndAveragedWithinGroups) {
    TempDir dir;
    // The last two cases hold the same text under different extensions, so the file type alone
    // makes the unit pixels or data units. The squares also lie at different x, which must not
    // affect their size.
    struct Case {
        const char* file;
        std::string scale;
        double factor;
        const char* unit;
    } cases[] = {{"d.tps", "0.5", 0.5, "SCALE= units"},
                 {"d.tps", "", 1, "pixels"},
                 {"d.lmk", "", 1, "data units"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " SCALE=" + c.scale);
        const std::string data = dir.file(c.file);
        // Each point of a square of side s lies s / sqrt(2) from its centre: the size is s sqrt(2).
        WriteWholeFile(data, Square(1, 0, "a", c.scale) + Square(2, 5, "b", c.scale) +
                                 Square(4, -3, "c", c.scale));
        Workspace ws([](const std::string&) {});
        ws.openData(data);
        const CentroidSizes sizes = ws.centroidSizes();
        ASSERT_EQ(sizes.specimens.size(), 3u);
        // The sides are 1, 2 and 4, that is 1 << k. With SCALE=0.5 the third specimen has the size
        // 4 * 1.41421 * 0.5, about 2.828.
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(sizes.specimens[size_t(k)], std::sqrt(2.0) * double(1 << k) * c.factor,
                        1e-9);
        EXPECT_EQ(sizes.unit, c.unit);

        const std::string table = dir.file("groups.csv");
        WriteWholeFile(table, "id,species\na,A\nb,A\nc,B\n");
        ws.openGroups(table, {});
        // Asked again because the sizes per OTU now follow the groups: A averages the sides 1 and
        // 2 to 1.5, and B has the one square of side 4.
        const CentroidSizes grouped = ws.centroidSizes();
        EXPECT_NEAR(grouped.otus[0], 1.5 * std::sqrt(2.0) * c.factor, 1e-9);
        EXPECT_NEAR(grouped.otus[1], 4 * std::sqrt(2.0) * c.factor, 1e-9);
        EXPECT_EQ(grouped.counts, (std::vector<int>{2, 1}));
        const std::string csv = dir.file("sizes.csv");
        ASSERT_TRUE(ws.saveSizes(csv));
        // The expected text formats the same numbers with FloatToStr, so this checks the layout of
        // the file and not the precision of the sizes.
        EXPECT_EQ(ReadWholeFile(csv), ",size,n\nA," + FloatToStr(grouped.otus[0]) + ",2\nB," +
                                          FloatToStr(grouped.otus[1]) + ",1\n");
    }
}

class ModelVariablesTest : public ::testing::Test {
protected:
    ModelVariablesTest() {
        // Specimens s1, s2 of "Ophis alba", s3 of "Ophis brevis", s4, s5 of "Ophis collaris".
        table = std::make_shared<TDelimitedTable>(
            Table({"id", "species", "svl", "Habit", "Colour"},
                  {{"s1", "Ophis alba", "10", "fossorial", "red"},
                   {"s2", "Ophis alba", "20", "fossorial", "brown"},
                   {"s3", "Ophis brevis", "16", "arboreal", "red"},
                   {"s4", "Ophis collaris", "NA", "arboreal", ""},
                   {"s5", "Ophis collaris", "30", "arboreal", "red"}}));
        groups.column = "species";
        groups.names = {"Ophis alba", "Ophis brevis", "Ophis collaris"};
        // Specimen k belongs to names[groupOf[k]] and has its data in table row rows[k], so both
        // vectors need one entry per specimen, in the same order.
        groups.groupOf = {0, 0, 1, 2, 2};
        groups.rows = {0, 1, 2, 3, 4};
        groups.table = table;
        sources.otuNames = groups.names;
        sources.sizes = {1.5, 2.5, 3.5};
        // A pointer to the fixture's own member: a change to groups is seen by later calls without
        // setting sources again.
        sources.groups = &groups;
    }
    // sources is read at the time of the call, so a test sets its covariates or units first.
    VariableTable Variables(const std::string& formula) {
        return ModelVariables(ParseModelFormula(formula), sources);
    }
    std::shared_ptr<TDelimitedTable> table;
    TSpecimenGroups groups;
    ModelVariableSources sources;
};

TEST_F(ModelVariablesTest, GroupColumnsAreAveragedOrAgreedWithinGroups) {
    const VariableTable t = Variables("log(svl) + Habit + size");
    ASSERT_EQ(t.nRows, 3);
    ASSERT_EQ(t.columns.size(), 3u);
    // Columns come in the order of the formula, and svl is stored without its logarithm: the mean
    // of 10 and 20 is 15, and Ophis collaris keeps 30 from its one usable row. Habit is text, so
    // it is taken over where the specimens of a group agree.
    EXPECT_EQ(t.columns[0].name, "svl");
    EXPECT_EQ(t.columns[0].numbers, (std::vector<double>{15, 16, 30})); // NA is no value
    EXPECT_EQ(t.columns[1].texts, (std::vector<std::string>{"fossorial", "arboreal", "arboreal"}));
    EXPECT_EQ(t.columns[2].numbers, sources.sizes);
}

TEST_F(ModelVariablesTest, CovariatesAreMatchedAsTreeTipsAndComeFirst) {
    // The rows are out of OTU order, with underscores for spaces and one name in lower case; Ophis
    // juncea belongs to no OTU and is passed over. The group table has an svl too, so 1, 2, 3
    // instead of 15, 16, 30 shows that the covariates win.
    const TDelimitedTable covariates =
        Table({"taxon", "svl", "Diet"}, {{"ophis_collaris", "3", "fish"},
                                         {"Ophis_alba", "1", "frogs"},
                                         {"Ophis_brevis", "2", "fish"},
                                         {"Ophis_juncea", "9", "eggs"}});
    sources.covariates = &covariates;
    const VariableTable t = Variables("svl*Diet");
    EXPECT_EQ(t.columns[0].numbers, (std::vector<double>{1, 2, 3}));
    EXPECT_EQ(t.columns[1].texts, (std::vector<std::string>{"frogs", "fish", "fish"}));
}

TEST_F(ModelVariablesTest, ErrorsNameTheColumnTheGroupAndTheOtus) {
    // 'Ophis alba' and 'Ophis_alba' differ as text but match the same OTU, which makes the two
    // rows a conflict.
    const TDelimitedTable twice = Table(
        {"taxon", "x"},
        {{"Ophis alba", "1"}, {"Ophis_alba", "2"}, {"Ophis brevis", "3"}, {"Ophis collaris", "4"}});
    const TDelimitedTable partial = Table({"taxon", "x"}, {{"Ophis alba", "1"}});
    struct Case {
        const TDelimitedTable* covariates;
        std::string key, formula, message;
    } cases[] = {
        {nullptr, "", "mass",
         "The model names 'mass', which is not a column: the variables are those of the group "
         "table ('id', 'species', 'svl', 'Habit', 'Colour') and the built-in 'size'"},
        {nullptr, "", "Colour",
         "The column 'Colour' of the group table gives the group 'Ophis alba' several values: "
         "'brown', 'red'"},
        {&partial, "", "x", "No value of 'x' for 2 OTUs: 'Ophis brevis', 'Ophis collaris'"},
        {&partial, "species", "x",
         "The covariates have no column 'species'; their columns are 'taxon', 'x'"},
        {&twice, "", "x",
         "Covariates: the OTU 'Ophis alba' is matched by the rows of lines 2 and 3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.formula);
        // Both fields are set on every pass, so no case inherits the covariates or key of the one
        // before.
        sources.covariates = c.covariates;
        sources.covariateKey = c.key;
        EXPECT_THROW_MSG(Variables(c.formula), ElmkException, c.message);
    }
}

// Sizes in two units, and a measurement taken for groups, would give wrong results quietly.
TEST_F(ModelVariablesTest, SizesInTwoUnitsAndAMeasurementAsGroupsAreRefused) {
    // The sizes themselves are all present; naming some of the specimens as unscaled is enough for
    // the refusal.
    sources.unscaled = {"s4", "s5"};
    EXPECT_THROW_MSG(Variables("size"), ElmkException,
                     "The centroid sizes are in different units: 2 specimens have no SCALE= "
                     "line while the others have one: 's4', 's5'");
    sources.unscaled.clear();
    // The group means of svl are 15, 16 and 30, a different number for each of the three OTUs. The
    // island codes below are numbers as well, but 1 occurs twice, so they pass as groups and come
    // back as text.
    EXPECT_THROW_MSG(RateGroups("svl", sources), ElmkException,
                     "The groups' column 'svl' gives every OTU its own number: name a column of "
                     "groups");
    const TDelimitedTable codes = Table(
        {"taxon", "island"}, {{"Ophis alba", "1"}, {"Ophis brevis", "2"}, {"Ophis collaris", "1"}});
    sources.covariates = &codes;
    EXPECT_EQ(RateGroups("island", sources), (std::vector<std::string>{"1", "2", "1"}));
}
