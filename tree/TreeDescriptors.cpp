/*
 * Turns a linked node tree into heights, a drawing layout and flat arrays indexed by tip position,
 * junction or HTU number, and hands out covariance matrices computed from those arrays on first
 * use. The passes run over a preorder list instead of recursing: forwards where a node needs its
 * parent's values, backwards where it needs its children's. Heights have to be set before the
 * layout, which reads them, while collecting the descriptors works them out again itself. The
 * matrices are a cache that does not follow the arrays, so code that changes the arrays must also
 * drop the matrices.
 */
#include "tree/TreeDescriptors.h"

#include "core/ElmkException.h"
#include "core/NumberFormat.h"
#include "tree/TreeNumbers.h"

#include <algorithm>

void TAdditiveTree::Clear() {
    DisposeTree(TreeRoot);
    nTreeOTUs = 0;
    TreeMaxDepth = 0;
    NodeCounter = 0;
    TipOrder.clear();
    JoinLevels.clear();
    TipDepths.clear();
    JoinHTUs.clear();
    HTUDepths.clear();
    HTUFirstTips.clear();
    ForgetCovariances();
}

// The 0 covers an empty tree, where nTreeOTUs - 1 is -1. A star tree of 4 tips has only HTU 1 but
// still gets 3 rows, while nodes with one child can push the count above n - 1.
int TAdditiveTree::nHTURows() const {
    return std::max({nTreeOTUs - 1, static_cast<int>(HTUDepths.size()), 0});
}

void TAdditiveTree::ForgetCovariances() {
    covOTU_.reset();
    covHTUxOTU_.reset();
    covHTUxHTU_.reset();
}

// Compares sizes, not values. HTUDepths and HTUFirstTips need only agree with each other, since
// the number of HTUs does not follow from the number of tips.
bool TAdditiveTree::hasCovariances() const {
    const size_t n = TipOrder.size();
    return n > 0 && n == size_t(nTreeOTUs) && JoinHTUs.size() == n && JoinLevels.size() == n &&
           TipDepths.size() == n && HTUFirstTips.size() == HTUDepths.size();
}

namespace {
void RequireDescriptors(const TAdditiveTree& tree) {
    if (!tree.hasCovariances()) throw ElmkException("No tree descriptors for the covariances");
}
} // namespace

// The reference stays good until ForgetCovariances or Clear destroys the matrix.
const Tmatrix& TAdditiveTree::CovOTU() const {
    RequireDescriptors(*this);
    if (!covOTU_) covOTU_ = ComputeCovOTU(TipOrder, JoinLevels, TipDepths);
    return *covOTU_;
}

const Tmatrix& TAdditiveTree::CovHTUxOTU() const {
    RequireDescriptors(*this);
    if (!covHTUxOTU_) covHTUxOTU_ = ComputeCovHTUxOTU(*this);
    return *covHTUxOTU_;
}

const Tmatrix& TAdditiveTree::CovHTUxHTU() const {
    RequireDescriptors(*this);
    if (!covHTUxHTU_) covHTUxHTU_ = ComputeCovHTUxHTU(*this);
    return *covHTUxHTU_;
}

namespace {
// Checks one node of a finished description and sets its length and height.
void ReadNodeLength(Tnode& n) {
    if (!n.descend && n.ID <= 0)
        throw ElmkException("Tree tip '" + n.name + "' is not an OTU number");
    // Positive IDs are for tips: an inner node's HTU number is 1 - ID, so ID 1 would give HTU 0.
    if (n.descend && n.ID > 0)
        throw ElmkException("Tree node '" + n.name +
                            "' has descendants but is labelled as an OTU number");
    if (n.branchLength == "?") throw ElmkException("Error in tree");
    n.BLength = TreeStrToFloat(n.branchLength);
    // Uses the parent's finished values, so parents must be read first. A parent at height 2 with
    // a branch of 1.5 puts this node at 3.5.
    if (n.parent) n.NodeHeight = n.parent->NodeHeight + n.parent->BLength;
}

// i counts from 0, the index in the error from 1. The vector is not grown, so a tree with more
// tips than it was sized for ends here.
void Put(std::vector<int>& v, int i, int x, const char* label) {
    if (i < 0 || i >= static_cast<int>(v.size())) ThrowSubscript(label, i + 1);
    v[i] = x;
}
void Put(std::vector<double>& v, int i, double x, const char* label) {
    if (i < 0 || i >= static_cast<int>(v.size())) ThrowSubscript(label, i + 1);
    v[i] = x;
}
} // namespace

int CountTips(Tnode* node) {
    std::vector<Tnode*> order = PreorderFrom(node);
    // Reversed preorder reaches children before their parent, so their counts are ready to be
    // summed.
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        Tnode* n = *it;
        int tips = 0;
        for (Tnode* c = n->descend.get(); c; c = c->sib.get())
            tips += c->nTipsAbove;
        n->nTipsAbove = n->descend ? tips : 1;
    }
    int total = 0;
    for (Tnode* n = node; n; n = n->sib.get())
        total += n->nTipsAbove;
    return total;
}

void ComputeHeights(Tnode* node, double& TreeMaxDepth) {
    for (Tnode* n : PreorderFrom(node)) {
        ReadNodeLength(*n);
        TreeMaxDepth = std::max(TreeMaxDepth, n->NodeHeight + n->BLength);
    }
}

// For ((1,2),3) the tips get rows 3, 2 and 1, the inner node sits at 2.5 and the root at (2.5 + 1)
// / 2 = 1.75. Both counters are raised, not reset, so the caller sets their start.
int LayoutTree(Tnode* node, int nTreeOTUs, int& tipCounter, int& NodeCounter) {
    std::vector<Tnode*> order = PreorderFrom(node);
    for (Tnode* n : order) {
        n->x1 = n->NodeHeight;
        n->y1 = n->y2 = 0;
        if (!n->descend) {
            n->first = ++tipCounter;
            n->x2 = n->x1 + n->BLength;
            n->y1 = n->y2 = nTreeOTUs - tipCounter + 1;
        } else {
            ++NodeCounter;
        }
    }
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        Tnode* n = *it;
        if (n->descend) {
            Tnode* c = n->descend.get();
            n->first = c->first;
            n->x2 = c->NodeHeight;
            // A node with one child has a one-point bar at its child's row, not halfway to 0.
            n->y1 = n->y2 = c->ybar;
            for (c = c->sib.get(); c; c = c->sib.get())
                n->y2 = c->ybar;
        }
        n->ybar = (n->y1 + n->y2) / 2;
    }
    return node ? node->first : 0;
}

// Example: ((1:1,2:1):2,3:3) with inner node ID -1 gives TipOrder 1 2 3, TipDepths 3 3 3,
// JoinLevels 2 0, JoinHTUs -2 -1, HTUDepths 0 2 and HTUFirstTips 1 1. From the top node, n tips
// make n - 1 junctions, so the last entry of JoinLevels and JoinHTUs keeps what the caller put
// there.
void CollectDescriptors(Tnode* node, TAdditiveTree& tree) {
    int tips = 0;
    int junctions = 0;
    const std::vector<Tnode*> order = PreorderFrom(node);
    tree.HTUDepths.clear();
    tree.HTUFirstTips.clear();
    for (Tnode* n : order) {
        ReadNodeLength(*n);
        if (n->descend && n->parent) { // an HTU: its subtree's tips come next in preorder
            const int h = 1 - n->ID;
            // Bounding the number by the node count keeps a stray ID from forcing a huge resize.
            if (h < 1 || size_t(h) > order.size()) ThrowSubscript("HTUDepths", h);
            if (size_t(h) > tree.HTUDepths.size()) {
                // A number not met yet holds first tip 0, which is no position, since positions
                // count from 1.
                tree.HTUDepths.resize(size_t(h), 0.0);
                tree.HTUFirstTips.resize(size_t(h), 0);
            }
            tree.HTUDepths[size_t(h - 1)] = n->NodeHeight + n->BLength;
            tree.HTUFirstTips[size_t(h - 1)] = tips + 1;
        }
        // Every node but a first child closes the subtree of its left sibling: that is the
        // junction between the left sibling's last tip and this node's first tip.
        if (n->parent && n->parent->descend.get() != n) {
            Put(tree.JoinLevels, junctions, n->NodeHeight, "JoinLevels");
            // ID - 1 is the HTU number 1 - ID negated: the root gives -1, the node with ID -1
            // gives -2.
            Put(tree.JoinHTUs, junctions, n->parent->ID - 1, "JoinHTUs");
            ++junctions;
        }
        if (!n->descend) {
            Put(tree.TipOrder, tips, n->ID, "TipOrder");
            Put(tree.TipDepths, tips, n->NodeHeight + n->BLength, "TipDepths");
            ++tips;
        }
        tree.TreeMaxDepth = std::max(tree.TreeMaxDepth, n->NodeHeight + n->BLength);
    }
}

void ReportDescriptors(const TAdditiveTree& tree, const AddProc& report) {
    if (!report) return;
    report("");
    report("Tree descriptors:");
    report("  OTU      Level     Height   HTU");
    for (int i = 0; i < tree.nTreeOTUs; ++i)
        report(Format("%5d %10.4f %10.4f %5d", tree.TipOrder[i], tree.JoinLevels[i],
                      tree.TipDepths[i], tree.JoinHTUs[i]));
}
