#pragma once
#include "core/Tmatrix.h"
#include "tree/Tnode.h"

#include <memory>
#include <string>
#include <vector>

// The trees of a Nexus or Newick file. Each tree is kept as the text of its description until
// it is built, so that a file of thousands of trees costs no more than its text.
struct TTreeFile {
    struct Entry {
        std::string name;        // the name of the TREE command; empty in a Newick file
        std::string description; // from its "(" through the ";" that ends it
    };
    std::vector<Entry> trees;
    std::unique_ptr<TStringList> TranslateLabels; // the last TRANSLATE of a Nexus file, or none

    // Builds tree k (0-based) below a new top node; tips keep their labels as names, OTU
    // numbers as IDs. A description that cannot be built raises its ElmkException.
    std::unique_ptr<Tnode> build(size_t k) const;
};

// Reads a tree file: Nexus when it starts with #NEXUS, Newick when its extension is one of
// .nwk, .newick, .tre, .tree, .txt, otherwise Nexus (which then refuses the file with
// "#NEXUS token not found.").
TTreeFile ReadTreeFile(const std::string& fileName);
// The TREES blocks of a Nexus text; the other blocks are skipped.
TTreeFile ReadNexusTrees(std::string text);
// Newick text: one or more tree descriptions, each ending with ";", comments allowed.
TTreeFile ReadNewickTrees(std::string text);

// The tree a request names: empty for the first, a number (1-based) or a tree's name (exact,
// else ignoring case). Returns the 0-based index; raises ElmkException when there is none.
size_t FindTree(const TTreeFile& file, const std::string& request);
// "tree 2" or "tree 2 (name)", for the report and the desktop program's choice.
std::string TreeTitle(const TTreeFile& file, size_t k);
