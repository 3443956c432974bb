// The CSV layout of labelled result tables: header, row labels, the node column; the VNX layout
// of the same matrix unchanged.
#include "core/LabelledRows.h"
#include "TestSupport.h"
#include "core/ElmkException.h"
#include "core/NumberFormat.h"

#include <gtest/gtest.h>

namespace {

Tmatrix TwoByTwo() {
    Tmatrix m("W", Tkind::Rectangular, 2, 2);
    m.Putij(1, 1, 1);
    m.Putij(1, 2, -0.5);
    m.Putij(2, 1, 2);
    return m;
}

TEST(LabelledRows, CsvHasNamesNodesAndNaForRowsWithoutNode) {
    TempDir dir;
    WriteLabelledTable(dir.file("t.csv"), TwoByTwo(),
                       {{"Sciurus vulgaris", "HTU 1"}, {"UniX", "UniY"}, {0, 9}});
    EXPECT_EQ(ReadWholeFile(dir.file("t.csv")),
              ",node,UniX,UniY\n"
              "Sciurus vulgaris,NA,1.00000000000000E+000,-5.00000000000000E-001\n"
              "HTU 1,9,2.00000000000000E+000,0.00000000000000E+000\n\n");
}

TEST(LabelledRows, CommaDecimalSeparatesBySemicolonAndQuotesLabels) {
    TempDir dir;
    SetDecimalChar(',');
    WriteLabelledTable(dir.file("t.csv"), TwoByTwo(), {{"a;b", "c\"d"}, {}, {3, 4}});
    SetDecimalChar('.');
    EXPECT_EQ(ReadWholeFile(dir.file("t.csv")),
              ";node;Col_1;Col_2\n"
              "\"a;b\";3;1,00000000000000E+000;-5,00000000000000E-001\n"
              "\"c\"\"d\";4;2,00000000000000E+000;0,00000000000000E+000\n\n");
}

TEST(LabelledRows, VnxKeepsTheMatrixLayout) {
    TempDir dir;
    const Tmatrix m = TwoByTwo();
    m.save(dir.file("plain.vnx"));
    WriteLabelledTable(dir.file("named.vnx"), m, {{"a", "b"}, {"x", "y"}, {1, 2}});
    EXPECT_EQ(ReadWholeFile(dir.file("named.vnx")), ReadWholeFile(dir.file("plain.vnx")));
}

TEST(LabelledRows, NameListsOfTheWrongLengthAreRefusedBeforeWriting) {
    TempDir dir;
    const Tmatrix m = TwoByTwo();
    const TTableNames wrong[] = {{{"a"}, {}, {}}, {{}, {"x", "y", "z"}, {}}, {{}, {}, {1}}};
    for (const TTableNames& names : wrong)
        EXPECT_THROW(WriteLabelledTable(dir.file("t.csv"), m, names), ElmkException);
    EXPECT_FALSE(std::filesystem::exists(dir.file("t.csv")));
}

TEST(LabelledRows, CoordinateAndNumberedNames) {
    EXPECT_EQ(CoordColumnNames(2, 2), (std::vector<std::string>{"1X", "1Y", "2X", "2Y"}));
    EXPECT_EQ(CoordColumnNames(1, 3), (std::vector<std::string>{"1X", "1Y", "1Z"}));
    EXPECT_EQ(NumberedNames("PC", 3), (std::vector<std::string>{"PC1", "PC2", "PC3"}));
    EXPECT_TRUE(NumberedNames("PC", 0).empty());
}

} // namespace
