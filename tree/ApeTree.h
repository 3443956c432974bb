#pragma once
#include "tree/ClusterSets.h"
#include "tree/TreeDescriptors.h"
#include "tree/TreeMatrix.h"

#include <functional>
#include <string>
#include <vector>

// A fitted tree as other tree software reads it: Newick text, and the node numbers R's ape
// package gives its nodes when it reads that text (tips 1 .. n in the order the text names
// them, then the internal nodes from n + 1 at the root, in preorder).
struct TApeTree {
    int nTips = 0;
    std::vector<int> otuNode; // entry k - 1: the node of OTU k's tip; 0 when it is no tip
    std::vector<int> htuNode; // entry h - 1: the node of HTU h; 0 when it is no node
    std::string newick; // tips named, inner nodes labelled with HtuLabel, lengths to 15 digits
};

// The name of a tip: OTU number k (1-based) to its name.
using TTipName = std::function<std::string(int)>;

// "HTU h": the label of an internal node in the tables and in the Newick text.
std::string HtuLabel(int h);

// The additive tree with its branch lengths; HTU 1 is the root, the node with ID -k HTU k + 1.
TApeTree ApeTreeOfAdditive(const TAdditiveTree& tree, const TTipName& tipName);

// The ultrametric tree of a tree matrix and the clusters of its fit: HTU h is the node whose tips
// are set h. Type 5 levels are heights above the tips and give the branch lengths; type 6
// levels are similarities, so the text has no lengths.
TApeTree ApeTreeOfUltrametric(const TTree_mx& tree, const TSet_matrix& clusters,
                              const TTipName& tipName);

// A Newick name: as it is when it holds only letters, digits and "_.-", otherwise between single
// quotes with each inner quote doubled.
std::string NewickName(const std::string& name);
