#pragma once
#include "tree/TreeDescriptors.h"

#include <functional>
#include <string>
#include <vector>

// The tips below one HTU of an additive tree: the first and the last in the order drawn (OTU
// numbers) and how many there are.
struct THTUTips {
    int first = 0;
    int last = 0;
    int count = 0;
};

// By HTU number h (entry h - 1), from the tree's descriptors; a tree without them gives none.
std::vector<THTUTips> TipsBelowHTUs(const TAdditiveTree& tree);

// The report's list of them, so that a node can be named by its number (htu:K): a title line,
// then "  htu:K: N tips, otu:A (name) .. otu:B (name)", the names from `otuName` (an empty name
// is left out).
std::vector<std::string> HTUTipLines(const TAdditiveTree& tree,
                                     const std::function<std::string(int otu)>& otuName);
