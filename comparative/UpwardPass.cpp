#include "comparative/UpwardPass.h"

#include <algorithm>
#include <cmath>

UpwardPass::UpwardPass(const PhyloTree& tree, const PruningPlan& plan, int nVars)
    : tree_(tree), plan_(plan), nVars_(nVars),
      nodes_(std::size_t(tree.nHTUs()) * std::size_t(nVars)), slot_(std::size_t(tree.nHTUs()), 0),
      diff_(std::size_t(nVars)) {
    for (std::size_t k = 0; k < tree.upward.size(); ++k)
        slot_[std::size_t(tree.upward[k] - tree.nTips)] = int(k);
    scale_.reserve(plan.precision.size());
    for (double precision : plan.precision)
        scale_.push_back(std::sqrt(precision));
}

// The rows of the tips are met in the order of the tree, which has nothing to do with the order
// of the data (least of all under a permutation): without this, most rows are a cache miss.
void UpwardPass::prefetchTips(std::size_t k) const {
    constexpr std::size_t ahead = 8;
    if (k + ahead >= tree_.upward.size()) return;
    const std::size_t bytes = std::size_t(nVars_) * sizeof(double);
    for (int c : tree_.childrenOf(tree_.upward[k + ahead]))
        if (tree_.isTip(c)) {
            const char* row = reinterpret_cast<const char*>(value(c));
            for (std::size_t b = 0; b < bytes; b += 64)
                __builtin_prefetch(row + b);
        }
}

template <class PerChild>
void UpwardPass::run(const double* X, const int* rowOf, PerChild&& perChild) {
    tips_ = X;
    rowOf_ = rowOf;
    const std::size_t p = std::size_t(nVars_);
    double* d = diff_.data();
    for (std::size_t k = 0; k < tree_.upward.size(); ++k) {
        prefetchTips(k);
        const int u = tree_.upward[k];
        double* xu = nodes_.data() + k * p;
        std::fill(xu, xu + p, 0.0);
        const auto children = tree_.childrenOf(u);
        for (int c : children) {
            const double share = plan_.share[std::size_t(c)];
            if (share == 0) continue;
            const double* xc = value(c);
            for (std::size_t j = 0; j < p; ++j)
                xu[j] += share * xc[j];
        }
        for (int c : children) {
            const double precision = plan_.precision[std::size_t(c)];
            if (precision == 0) continue; // the child that pins u: no difference
            const double* xc = value(c);
            const double f = scale_[std::size_t(c)];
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
        double s = 0;
        for (std::size_t j = 0; j < p; ++j)
            s += d[j] * d[j];
        sum += s;
    });
    return sum;
}

void UpwardPass::addCrossProducts(const double* X, const int* rowOf, std::vector<double>& cross) {
    const std::size_t p = std::size_t(nVars_);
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
