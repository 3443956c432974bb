#pragma once
#include "core/Tmatrix.h"
#include "plot/layout/Dendrogram.h"
#include "plot/layout/FindSegment.h"
#include "plot/layout/VisFrames.h"
#include "tree/ClusterSets.h"
#include "tree/TreeMatrix.h"

#include <memory>
#include <string>
#include <vector>

// Points of a laid-out tree named in text, for the batch front end:
//   htu:K           node K (row K of the HTU weight matrix, vertical segment K)
//   otu:K, otu:NAME OTU K, or the OTU of that label (the tree's labels, then `otuLabels`): the
//                   child end of its branch
//   branch:NODE:P   the branch above NODE (an htu: or otu: point) at proportion P, 0 at the
//                   parent end and 1 at NODE
// A name that is no point of the tree raises ElmkException naming it.
TTreePoint NamedTreePoint(const std::string& where, const TDendrogram& d, const TTree_mx& tree,
                          const TStringList* otuLabels);

// The same on the additive-tree plot (segments of LayoutGraph): htu:K is node K (vertical
// segment K, HTU K, the root being htu:1), and OTU names are looked up in `labels` in order.
TTreePoint NamedGraphPoint(const std::string& where, const TDendrogram& d, int nOTUs,
                           const std::vector<const TStringList*>& labels);

// Raises the ElmkException of NamedTreePoint and NamedGraphPoint for a name whose form alone
// makes it no point of any tree; whether the tree has the point is left to them.
void CheckPointName(const std::string& where);

// A frame at a point: a node's frame sits in the middle of its vertical segment, a branch
// point at its proportion along the branch.
std::unique_ptr<TVisFrame> FrameAtPoint(const TTreePoint& p, int nLM);

// The path from `from` down to `to`, as the tree plot builds it from a marked start and end;
// null when `to` does not lie below `from` (on the same branch: nearer its child end).
std::unique_ptr<TVisSeqList> PathBetween(const TTreePoint& from, const TTreePoint& to,
                                         const TDendrogram& d, const TSet_matrix& Clusters,
                                         int nLM);
