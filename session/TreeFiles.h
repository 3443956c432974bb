#pragma once
#include "core/AddProc.h"
#include "core/Tmatrix.h"
#include "tree/Tnode.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

// Opening a tree of a Nexus or Newick file for the workspace: the tree asked for, its tips
// matched to the specimens of the data, the tips without data dropped when that is wanted.

// Which tree of a file to open, and whether tips without data may be dropped without asking.
struct TreeRequest {
    std::string tree; // empty: the first; a number (1-based) or a tree's name
    bool prune = false;
    bool pruneData = false; // leave out the OTUs that have no tip, without asking
};

struct TMatchedTree {
    std::unique_ptr<Tnode> top; // tips carry OTU numbers, inner nodes -1, -2, ...; null: no tree
    // The specimens' names for OTUs 1 .. n when the tips were matched by name; otherwise the
    // file's TRANSLATE list, or null.
    std::unique_ptr<TStringList> labels;
    bool byName = false;
    // The data's OTUs (1-based, ascending) that have no tip and are to be left out; the tips
    // were matched to the others, numbered in their order.
    std::vector<int> leftOut;
};

struct TTreeMatchInput {
    const TStringList* OTULabels = nullptr; // the specimens' IDs; null before data are read
    TreeRequest request;
    std::function<bool(const std::string&)> askYesNo; // the pruning question; empty: "no"
    AddProc report;
    // OTUs without a tip may be left out (when the request or the user's answer says so);
    // `otuKind` names them in the question ("groups").
    bool mayLeaveOut = false;
    std::string otuKind = "specimens";
};

// Reads the file and matches the tree's tips to the specimens; what does not match raises the
// error that lists it. Report lines: which tree, how the tips were matched, what was dropped.
TMatchedTree ReadMatchedTree(const std::string& path, const TTreeMatchInput& in);

// Matches a tree that was matched by name to new data (its tips hold their names); fills
// `labels` with the names of the new OTUs. Nothing is dropped; a mismatch raises its error.
void MatchTreeAgain(Tnode& top, const TStringList& OTULabels, std::unique_ptr<TStringList>& labels,
                    const AddProc& report);

class TTree_mx;
// Matches the OTUs of a VNX tree matrix to the specimens: by the matrix's row labels when it
// has them and the data have names (the OTUs are then renumbered to the specimens' order and
// the labels become the specimens' names), otherwise by number. A label that names no specimen
// raises the error that lists what does not match. Reports how the tips were matched.
void MatchTreeMatrix(TTree_mx& tree, const TStringList* OTULabels, const AddProc& report);

// The titles of the trees of a tree file ("tree 2 (name)"), for the desktop program's choice.
std::vector<std::string> TreeTitles(const std::string& path);
