#pragma once
#include "tree/Tnode.h"

#include <functional>

// Removes the tips of the tree under `top` (the top node) for which drop(tip) is true. An inner
// node left without children goes as well; a node left with one child is replaced by that child,
// whose branch becomes the two branches joined (their lengths added); a root left with one
// inner child takes that child's children, the branch between them dropping out. Levels and
// parents are set again. Returns the number of tips removed.
int PruneTips(Tnode& top, const std::function<bool(const Tnode&)>& drop);

// Numbers the nodes as a freshly read tree numbers them: the inner nodes below the root -1, -2,
// ... in preorder, the root and the top node 0; tips keep their IDs.
void NumberInnerNodes(Tnode& top);

// The sum of two branch lengths as text; "?" when either is missing.
std::string AddBranchLengths(const std::string& a, const std::string& b);
