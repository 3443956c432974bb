#include "comparative/Kmult.h"

#include "comparative/TreeGls.h"
#include "core/ElmkException.h"

#include <cmath>
#include <numeric>
#include <random>

KmultStatistic::KmultStatistic(const PhyloTree& tree, const PruningPlan& plan, const TipData& tips)
    : n_(tips.nTips), p_(tips.nVars()), centred_(tips.values), pass_(tree, plan, tips.nVars()) {
    if (n_ != tree.nTips || n_ < 2)
        throw ElmkException("Kmult needs the data of every tip of the tree, and two tips");
    double raw = 0;
    for (int v = 0; v < p_; ++v) {
        double mean = 0;
        for (int r = 0; r < n_; ++r) {
            mean += tips.row(r)[v];
            raw += tips.row(r)[v] * tips.row(r)[v];
        }
        mean /= n_;
        for (int r = 0; r < n_; ++r) {
            double& x = centred_[std::size_t(r) * std::size_t(p_) + std::size_t(v)];
            x -= mean;
            sumOfSquares_ += x * x;
        }
    }
    if (!(sumOfSquares_ > 1e-24 * raw))
        throw ElmkException("The shapes of the tips do not vary: Kmult is undefined");
    expected_ = (TraceOfC(tree) - n_ * plan.rootVariance) / (n_ - 1);
    if (!(expected_ > 0)) throw ElmkException("Kmult is undefined on this tree");
}

double KmultStatistic::operator()(const int* rowOf) {
    const double mse = pass_.traceOfCrossProducts(centred_.data(), rowOf);
    if (!(mse > 0)) throw ElmkException("The shapes of the tips do not vary: Kmult is undefined");
    // The data are centred, so sum((X - 1a')^2) = sum(X^2) + n |a|^2.
    const double* a = pass_.rootEstimate();
    double mse0 = sumOfSquares_;
    for (int v = 0; v < p_; ++v)
        mse0 += n_ * a[v] * a[v];
    return mse0 / mse / expected_;
}

namespace {

constexpr int kProgressBlock = 10;

void Shuffle(std::vector<int>& rows, std::mt19937_64& gen) {
    for (std::size_t i = rows.size() - 1; i > 0; --i)
        std::swap(rows[i], rows[std::size_t(gen() % (i + 1))]);
}

std::optional<double> EffectSize(double K, const std::vector<double>& logs) {
    const std::size_t m = logs.size();
    if (m < 2) return std::nullopt;
    const double mean = std::accumulate(logs.begin(), logs.end(), 0.0) / double(m);
    double ss = 0;
    for (double x : logs)
        ss += (x - mean) * (x - mean);
    const double sd = std::sqrt(ss / double(m - 1));
    if (!(sd > 1e-12 * (1 + std::fabs(mean)))) return std::nullopt;
    return (std::log(K) - mean) / sd;
}

} // namespace

KmultTest TestKmult(const PhyloTree& tree, const TipData& tips, int permutations,
                    std::uint64_t seed, const PermutationProgress& progress) {
    if (permutations < 0) throw ElmkException("The number of permutations cannot be negative");
    const PruningPlan plan = MakePruningPlan(tree);
    KmultStatistic statistic(tree, plan, tips);
    KmultTest test;
    test.seed = seed;
    test.K = statistic();
    std::vector<int> rows(std::size_t(tips.nTips));
    std::iota(rows.begin(), rows.end(), 0);
    std::mt19937_64 gen(seed);
    std::vector<double> logs;
    int asLarge = 1; // the observed value
    for (int i = 1; i <= permutations; ++i) {
        Shuffle(rows, gen);
        const double k = statistic(rows.data());
        if (k >= test.K * (1 - 1e-12)) ++asLarge;
        logs.push_back(std::log(k));
        if (progress && (i % kProgressBlock == 0 || i == permutations) && !progress(i)) {
            test.cancelled = i < permutations;
            break;
        }
    }
    test.permutations = static_cast<int>(logs.size());
    test.P = double(asLarge) / (test.permutations + 1);
    test.Z = EffectSize(test.K, logs);
    return test;
}
