#include "io/GroupTable.h"
#include "IoTestUtil.h"
#include "core/ElmkException.h"

#include <gtest/gtest.h>

namespace {

TGroupTable Read(const std::string& text, const std::string& key = "",
                 const std::string& group = "") {
    auto f = Text(text);
    return ReadGroupTable(f, key, group);
}

} // namespace

TEST(GroupTable, SeparatorQuotesBomAndLineEnds) {
    struct Case {
        std::string text;
        std::vector<std::string> keys, groups;
        char separator;
    } cases[] = {
        {"image,species\na.jpg,Vipera berus\nb.jpg,Natrix natrix\n",
         {"a.jpg", "b.jpg"},
         {"Vipera berus", "Natrix natrix"},
         ','},
        // A BOM, CRLF ends, a blank line, blanks around cells.
        {"\xEF\xBB\xBFid;species\r\n 1 ; A \r\n\r\n2;B\r\n", {"1", "2"}, {"A", "B"}, ';'},
        // Tabs outnumber the comma inside the quoted name.
        {"id\tspecies\n\"x, y\"\t\"say \"\"hi\"\"\"\n", {"x, y"}, {"say \"hi\""}, '\t'},
        // The same row twice is one row.
        {"k,g\na,A\na,A\nb,\n", {"a", "b"}, {"A", ""}, ','},
    };
    for (const auto& c : cases) {
        auto f = Text(c.text);
        const TDelimitedTable t = ReadDelimitedTable(f);
        EXPECT_EQ(t.separator, c.separator) << c.text;
        const TGroupTable g = SelectGroupColumns(t, "", "");
        EXPECT_EQ(g.keys, c.keys) << c.text;
        EXPECT_EQ(g.groups, c.groups) << c.text;
    }
}

TEST(GroupTable, ColumnsByName) {
    const std::string text = "genus,image,species\nVipera,a.jpg,berus\nNatrix,b.jpg,natrix\n";
    const TGroupTable g = Read(text, "image", "species");
    EXPECT_EQ(g.keyColumn, "image");
    EXPECT_EQ(g.groupColumn, "species");
    EXPECT_EQ(g.keys, (std::vector<std::string>{"a.jpg", "b.jpg"}));
    EXPECT_EQ(g.groups, (std::vector<std::string>{"berus", "natrix"}));
    EXPECT_EQ(g.lines, (std::vector<int>{2, 3}));
    // The key defaults to the first column.
    EXPECT_EQ(Read(text, "", "species").keys, (std::vector<std::string>{"Vipera", "Natrix"}));
}

TEST(GroupTable, MalformedTablesAreRefusedWithTheirMessages) {
    struct Case {
        std::string text, key, group, message;
    } cases[] = {
        {"", "", "", "The table is empty: a header row is expected"},
        {"\n  \n", "", "", "The table is empty: a header row is expected"},
        {"id\na\n", "", "",
         "The group table has one column ('id'): a key column and a group column are needed, "
         "separated by ',', ';' or a tab"},
        {"a,b,c\n1,2,3\n", "", "",
         "The group table has 3 columns: name the group column (columns: 'a', 'b', 'c')"},
        {"a,b,c\n1,2,3\n", "", "d",
         "The group table has no group column 'd' (columns: 'a', 'b', 'c')"},
        {"a,b\n1,2\n", "x", "", "The group table has no key column 'x' (columns: 'a', 'b')"},
        {"a,b\n1,2\n", "b", "b", "The key column and the group column are the same: 'b'"},
        {"a,b\n1,2\n3\n", "", "", "Line 3 has 1 cells; the header has 2"},
        {"a,b\n1,2,3\n", "", "", "Line 2 has 3 cells; the header has 2"},
        {"a,b\n\"1,2\n", "", "", "Line 2: a quoted cell is not closed"},
        {"a,b\n\"1\"x,2\n", "", "", "Line 2: text after the closing quote of a cell"},
        {"a,,c\n", "", "", "Line 1: column 2 has no name"},
        {"a,b,a\n", "", "", "Line 1: the column name 'a' is given twice"},
        {"a,b\n,A\n", "", "", "Line 2: the key cell is empty"},
    };
    for (const auto& c : cases) {
        EXPECT_THROW_MSG(Read(c.text, c.key, c.group), ElmkException, c.message) << c.text;
    }
}

// A key on several rows is one key; each key given another group is kept once, with the first
// row that contradicts it.
TEST(GroupTable, RepeatedKeysAndKeysGivenTwoGroups) {
    const TGroupTable g = Read("a,b\nx,A\ny,B\nx,C\ny,B\nx,D\nz,E\n");
    EXPECT_EQ(g.keys, (std::vector<std::string>{"x", "y", "z"}));
    EXPECT_EQ(g.groups, (std::vector<std::string>{"A", "B", "E"}));
    EXPECT_EQ(g.lines, (std::vector<int>{2, 3, 7}));
    EXPECT_EQ(g.repeatLines, (std::vector<std::vector<int>>{{4, 6}, {5}, {}}));
    ASSERT_EQ(g.conflicts.size(), 1u);
    EXPECT_EQ(g.conflicts[0].key, 0u);
    EXPECT_EQ(g.conflictMessage(g.conflicts[0]),
              "Line 4: the key 'x' is given the group 'C' and the group 'A' on line 2");
}
