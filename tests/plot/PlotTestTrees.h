#pragma once
#include "plot/layout/Dendrogram.h"
#include "tree/ClusterSets.h"
#include "tree/TreeDescriptors.h"
#include "tree/TreeMatrix.h"

#include <memory>
#include <string>
#include <vector>

// An additive tree from a Newick description ("((1:1,2:1):2,3:3);"), tips named by OTU number.
TAdditiveTree NexusTree(const std::string& description);

// A tree matrix with the OTUs in drawing order and the junction level after each but the last.
TTree_mx TreeOf(int type, std::vector<int> otus, std::vector<double> levels,
                std::vector<std::string> labels = {});

// A scale with round numbers: 100 pixels per unit of level (140 pixels wide, 10-pixel x margin),
// rows 20 pixels apart below a 5-pixel margin. So level x lies at 100 x + 10 and the row at
// position k at 20 k + 5 - scroll.
TTreeScale RoundScale(int nOTUs, bool flipped = false, int scroll = 0);

// Six OTUs (type 5, OTU k at position k) whose positions 2 .. 5 join at one node:
//   node 1 at x 0.8 (pixel 90) with the branches 1..4 of OTUs 2..5,
//   node 2 at x 0.4 (pixel 50) with branch 5 (node 1) and branch 6 (OTU 6),
//   node 3 at x 0   (pixel 10) with branch 7 (OTU 1) and branch 8 (node 2).
TTree_mx FourBranchTree();

// The clusters of the ultrametric fit of `tree`.
std::unique_ptr<TSet_matrix> FitClusters(const TTree_mx& tree);

// The OTUs below vertical segment k, collected from the segments alone.
std::string NodeOTUs(const TDendrogram& d, int k);
