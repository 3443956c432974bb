#include "comparative/AncestralVariance.h"

#include "comparative/UpwardPass.h"
#include "core/ElmkException.h"

#include <algorithm>

namespace {

// What one branch of a node says about the node: an estimate and its variance.
struct Message {
    const double* value;
    double variance;
};

// Running precision-weighted sums over a node's messages, forwards and backwards, so that the
// pooled estimate without any one message takes O(nVars) and nothing is subtracted.
class MessagePool {
public:
    explicit MessagePool(int nVars) : p_(std::size_t(nVars)) {}

    void pool(const std::vector<Message>& messages) {
        const std::size_t m = messages.size();
        prefix_.resize(std::max(prefix_.size(), m + 1));
        suffix_.resize(std::max(suffix_.size(), m + 1));
        clear(prefix_[0]);
        for (std::size_t i = 0; i < m; ++i)
            add(prefix_[i], messages[i], prefix_[i + 1]);
        clear(suffix_[m]);
        for (std::size_t i = m; i-- > 0;)
            add(suffix_[i + 1], messages[i], suffix_[i]);
        m_ = m;
    }

    // Pools every message but number `skip` (none skipped when skip is the number of messages)
    // into value; returns the variance of that estimate.
    double without(std::size_t skip, double* value) const {
        return combine(prefix_[skip], suffix_[std::min(skip + 1, m_)], value);
    }

private:
    struct Sums {
        double precision = 0;
        const double* exact = nullptr; // a message of variance 0 among them
        std::vector<double> weighted;
    };

    void clear(Sums& s) const {
        s.precision = 0;
        s.exact = nullptr;
        s.weighted.assign(p_, 0.0);
    }

    void add(const Sums& from, const Message& msg, Sums& to) const {
        to = from;
        if (!(msg.variance > 0)) {
            to.exact = msg.value;
            return;
        }
        to.precision += 1 / msg.variance;
        for (std::size_t j = 0; j < p_; ++j)
            to.weighted[j] += msg.value[j] / msg.variance;
    }

    double combine(const Sums& a, const Sums& b, double* value) const {
        if (const double* exact = a.exact ? a.exact : b.exact) {
            if (exact != value) std::copy(exact, exact + p_, value);
            return 0;
        }
        const double precision = a.precision + b.precision;
        if (!(precision > 0))
            throw ElmkException("A node of the tree has no branch to estimate it");
        for (std::size_t j = 0; j < p_; ++j)
            value[j] = (a.weighted[j] + b.weighted[j]) / precision;
        return 1 / precision;
    }

    std::size_t p_;
    std::size_t m_ = 0;
    std::vector<Sums> prefix_, suffix_;
};

} // namespace

AncestralStates EstimateAncestors(const PhyloTree& tree, const PruningPlan& plan,
                                  const TipData& tips) {
    if (tree.childrenOf(tree.root).size() < 2)
        throw ElmkException("The root of the tree must have at least two branches");
    const int p = tips.nVars();
    const std::size_t P = std::size_t(p);
    UpwardPass up(tree, plan, p);
    up.traceOfCrossProducts(tips.values.data());
    auto below = [&](int u) { return tree.isTip(u) ? tips.row(u) : up.subtreeEstimate(u); };

    AncestralStates s;
    s.nVars = p;
    // Row of internal node u: first what lies beyond its parent, then its own final estimate.
    s.estimates.assign(std::size_t(tree.nHTUs()) * P, 0.0);
    s.variance.assign(std::size_t(tree.nHTUs()), 0.0);
    std::vector<double> beyond(std::size_t(tree.nNodes()), 0.0); // variance of that estimate
    auto row = [&](int u) { return s.estimates.data() + std::size_t(u - tree.nTips) * P; };

    MessagePool pool(p);
    std::vector<Message> messages;
    for (auto it = tree.upward.rbegin(); it != tree.upward.rend(); ++it) {
        const int u = *it;
        const auto children = tree.childrenOf(u);
        messages.clear();
        for (int c : children)
            messages.push_back({below(c), plan.stemVariance[std::size_t(c)]});
        if (u != tree.root)
            messages.push_back({row(u), beyond[std::size_t(u)] + tree.length[std::size_t(u)]});
        pool.pool(messages);
        for (std::size_t i = 0; i < children.size(); ++i)
            if (const int c = children[i]; !tree.isTip(c))
                beyond[std::size_t(c)] = pool.without(i, row(c));
        s.variance[std::size_t(u - tree.nTips)] = pool.without(messages.size(), row(u));
    }
    return s;
}
