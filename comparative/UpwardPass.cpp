/*
 * Walks the internal nodes in the order of tree_.upward, forms each estimate as the share-weighted
 * sum of the children's, and hands the scaled child differences to a callback. Both public passes
 * use this walk and differ in what they accumulate. A pass overwrites the estimates of the one
 * before it and keeps the caller's data pointers, which later reads of a tip's value still use.
 */
#include "comparative/UpwardPass.h"

#include <algorithm>
#include <cmath>

UpwardPass::UpwardPass(const PhyloTree& tree, const PruningPlan& plan, int nVars)
    : tree_(tree), plan_(plan), nVars_(nVars),
      nodes_(std::size_t(tree.nHTUs()) * std::size_t(nVars)), diff_(std::size_t(nVars)) {}

template <class PerChild>
void UpwardPass::run(const double* X, const int* rowOf, PerChild&& perChild) {
    tips_ = X;
    rowOf_ = rowOf;
    const std::size_t p = std::size_t(nVars_);
    double* d = diff_.data();
    // The order must put children before parents: value(c) of an internal child reads what this
    // same pass stored.
    for (int u : tree_.upward) {
        double* xu = nodes_.data() + std::size_t(u - tree_.nTips) * p;
        std::fill(xu, xu + p, 0.0);
        const auto children = tree_.childrenOf(u);
        for (int c : children) {
            const double share = plan_.share[std::size_t(c)];
            if (share == 0) continue;
            const double* xc = value(c);
            for (std::size_t j = 0; j < p; ++j)
                xu[j] += share * xc[j];
        }
        // A second loop, because every difference needs the finished xu.
        for (int c : children) {
            const double precision = plan_.precision[std::size_t(c)];
            if (precision == 0) continue; // the child that pins u: no difference
            const double* xc = value(c);
            const double f = std::sqrt(precision);
            for (std::size_t j = 0; j < p; ++j)
                d[j] = (xc[j] - xu[j]) * f;
            perChild(d);
        }
    }
}

double UpwardPass::traceOfCrossProducts(const double* X, const int* rowOf) {
    double sum = 0;
    const std::size_t p = std::size_t(nVars_);
    run(X, rowOf, [&sum, p](const double* d) {
        for (std::size_t j = 0; j < p; ++j)
            sum += d[j] * d[j];
    });
    return sum;
}

void UpwardPass::addCrossProducts(const double* X, const int* rowOf, std::vector<double>& cross) {
    const std::size_t p = std::size_t(nVars_);
    // Resizing zeroes only new elements, so sums from earlier calls are kept and added to.
    cross.resize(p * p, 0.0);
    run(X, rowOf, [&cross, p](const double* d) {
        for (std::size_t a = 0; a < p; ++a) {
            double* row = cross.data() + a * p;
            for (std::size_t b = 0; b <= a; ++b)
                row[b] += d[a] * d[b];
        }
    });
    for (std::size_t a = 0; a < p; ++a)
        for (std::size_t b = 0; b < a; ++b)
            cross[b * p + a] = cross[a * p + b];
}
