// Newick files: tree descriptions without the Nexus wrapper, one after the other.
#include "core/ElmkException.h"
#include "core/NumberFormat.h"
#include "tree/NexusReader.h"
#include "tree/TreeFile.h"

// Splits the text after the ";" of each tree and keeps the descriptions unparsed, with empty
// names; a text of blanks and comments gives an empty list.
TTreeFile ReadNewickTrees(std::string text) {
    NexusReader r(std::move(text));
    r.readChar();
    TTreeFile file;
    for (;;) {
        char c = r.currentChar();
        // Tested after currentChar, because skipping a trailing comment can itself reach the end.
        if (r.atEnd()) break;
        if (c == '(') {
            file.trees.push_back({"", r.readDescriptionText()});
        } else if (c == ' ' || c == '\t' || c == ';') {
            r.readChar();
        } else {
            throw ElmkException(Format("Not a Newick tree: a tree must begin with \"(\", not "
                                       "\"%s\" (tree %d)",
                                       std::string(1, c), int(file.trees.size()) + 1));
        }
    }
    return file;
}
