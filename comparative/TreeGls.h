#pragma once
#include "comparative/PhyloTree.h"
#include "comparative/PruningPlan.h"
#include "comparative/TipData.h"

#include <vector>

// Brownian motion on a tree, fitted to the tips by generalized least squares in O(n nVars²)
// time and O(n nVars) memory, never forming the n x n covariance C: the GLS mean a (the
// estimate at the root), Xc' C^-1 Xc with Xc = X - 1a', tr C and sum(C^-1).
struct TreeGls {
    int nTips = 0;
    int nVars = 0;
    std::vector<double> mean;          // a, nVars
    std::vector<double> crossProducts; // Xc' C^-1 Xc, nVars x nVars, row-major
    double traceC = 0;                 // sum of the tips' distances from the root
    double sumCInverse = 0;            // 1' C^-1 1

    // R = Xc' C^-1 Xc / (n - 1): the evolutionary rate matrix; its diagonal holds the
    // Brownian rate of each variable.
    std::vector<double> rateMatrix() const;
    double rate(int a, int b) const;
    // sigma2_mult = tr(Xc' C^-1 Xc) / (n nVars).
    double sigma2Mult() const;
};

TreeGls FitTreeGls(const PhyloTree& tree, const PruningPlan& plan, const TipData& tips);
// The tips' distances from the root, summed: tr C.
double TraceOfC(const PhyloTree& tree);
