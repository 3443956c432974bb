// The group-table reader (a delimited table with a header row) and the choice of its columns.
#include "fuzz/FuzzInput.h"
#include "io/GroupTable.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    QuietWarnings();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    WithBothDecimalChars(data, size, [](const std::string& text) {
        try {
            TextReader f = TextReader::FromString(text);
            const TDelimitedTable t = ReadDelimitedTable(f);
            FuzzCheck(!t.header.empty(), "group table: a table without a header");
            for (const auto& row : t.rows)
                FuzzCheck(row.size() == t.header.size(), "group table: a row of another width");
            const TGroupTable g = SelectGroupColumns(t, "", t.header.size() > 2 ? t.header[2] : "");
            FuzzCheck(g.keys.size() == g.groups.size() && g.keys.size() == g.lines.size() &&
                          g.keys.size() == g.repeatLines.size(),
                      "group table: keys, groups and lines differ in number");
            for (const TGroupConflict& c : g.conflicts)
                FuzzCheck(c.key < g.keys.size() && c.group != g.groups[c.key],
                          "group table: a conflict that is none");
        } catch (const ElmkException&) {
        }
    });
    return 0;
}
