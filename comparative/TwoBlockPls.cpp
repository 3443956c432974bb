#include "comparative/TwoBlockPls.h"

#include "comparative/GlsResiduals.h"
#include "comparative/PermutationTally.h"
#include "core/ElmkException.h"
#include "core/Tmatrix.h"
#include "core/Vectors.h"
#include "numeric/SVD.h"

#include <cmath>
#include <memory>
#include <numeric>

namespace {

// A block's coordinates, n x width, row-major.
struct Block {
    int width = 0;
    std::vector<double> z;
    const double* row(int i) const { return z.data() + std::size_t(i) * std::size_t(width); }
};

double SumOfSquares(const std::vector<double>& x) {
    return std::inner_product(x.begin(), x.end(), x.begin(), 0.0);
}

// The blocks' coordinates centred, or in the tree's transformed space. Only the blocks' columns
// are transformed: the GLS mean and C^-1/2 act on each column alone.
std::vector<Block> BlocksOf(const TipData& tips, const LandmarkBlocks& blocks,
                            const PhyloTree* tree, double rootTolerance) {
    CheckLandmarkBlocks(blocks, tips.nLandmarks);
    if (tips.nTips < 3) throw ElmkException("Partial least squares needs at least three OTUs");
    std::vector<int> columns;
    for (const std::vector<int>& block : blocks) {
        const std::vector<int> c = BlockColumns(block, tips.nDims);
        columns.insert(columns.end(), c.begin(), c.end());
    }
    const int width = int(columns.size());
    const std::vector<double> y = SelectColumns(tips.values, tips.nVars(), columns);
    const std::vector<double> z =
        tree ? WhitenedResiduals(*tree, y, width, rootTolerance) : CentredColumns(y, width);
    std::vector<Block> out;
    int start = 0;
    for (const std::vector<int>& block : blocks) {
        std::vector<int> own(block.size() * std::size_t(tips.nDims));
        std::iota(own.begin(), own.end(), start);
        start += int(own.size());
        out.push_back({int(own.size()), SelectColumns(z, width, own)});
        if (!(SumOfSquares(out.back().z) > 1e-24 * SumOfSquares(SelectColumns(y, width, own))))
            throw ElmkException("The shapes of block " + std::to_string(out.size()) +
                                " do not vary");
    }
    return out;
}

// Z_a' Z_b, row i of Z_a taken from row rowsA[i] of block a and row i of Z_b from rowsB[i].
std::vector<double> CrossBlock(const Block& a, const int* rowsA, const Block& b, const int* rowsB,
                               int n) {
    std::vector<double> s(std::size_t(a.width) * std::size_t(b.width), 0.0);
    for (int i = 0; i < n; ++i) {
        const double* __restrict x = a.row(rowsA[i]);
        const double* __restrict y = b.row(rowsB[i]);
        for (int p = 0; p < a.width; ++p) {
            double* __restrict sp = s.data() + std::size_t(p) * std::size_t(b.width);
            for (int q = 0; q < b.width; ++q)
                sp[q] += x[p] * y[q];
        }
    }
    return s;
}

struct Axes {
    std::vector<double> u, v;
    double value = 0; // the first singular value
    double share = 0; // its square over the sum of all of them squared
};

// The first singular vectors of S (rows x cols, row-major). The SVD takes a matrix at least as
// tall as it is wide, so a wide S is decomposed as S'.
Axes FirstAxes(const std::vector<double>& S, int rows, int cols) {
    const bool wide = rows < cols;
    const int m = wide ? cols : rows, k = wide ? rows : cols;
    auto a = std::make_unique<Tmatrix>("Cross-block covariance", Tkind::Rectangular, m, k);
    for (int i = 0; i < rows; ++i)
        for (int j = 0; j < cols; ++j)
            (wide ? a->at(j + 1, i + 1) : a->at(i + 1, j + 1)) =
                S[std::size_t(i) * std::size_t(cols) + std::size_t(j)];
    std::unique_ptr<TVect> w;
    std::unique_ptr<Tmatrix> V;
    SVD(a, m, k, w, V);
    std::vector<double> left(static_cast<std::size_t>(m)), right(static_cast<std::size_t>(k));
    for (int i = 0; i < m; ++i)
        left[std::size_t(i)] = a->at(i + 1, 1);
    for (int j = 0; j < k; ++j)
        right[std::size_t(j)] = V->at(j + 1, 1);
    double total = 0;
    for (int i = 1; i <= k; ++i)
        total += w->geti(i) * w->geti(i);
    Axes axes{wide ? right : left, wide ? left : right, w->geti(1), 0.0};
    axes.share = total > 0 ? axes.value * axes.value / total : 0;
    return axes;
}

// Z axis, row i of Z taken from row rows[i] of the block.
std::vector<double> Scores(const Block& b, const int* rows, const std::vector<double>& axis,
                           int n) {
    std::vector<double> t(std::size_t(n), 0.0);
    for (int i = 0; i < n; ++i) {
        const double* x = b.row(rows[i]);
        for (int c = 0; c < b.width; ++c)
            t[std::size_t(i)] += x[c] * axis[std::size_t(c)];
    }
    return t;
}

double Correlation(const std::vector<double>& x, const std::vector<double>& y) {
    const double n = double(x.size());
    const double mx = std::accumulate(x.begin(), x.end(), 0.0) / n;
    const double my = std::accumulate(y.begin(), y.end(), 0.0) / n;
    double sxx = 0, syy = 0, sxy = 0;
    for (std::size_t i = 0; i < x.size(); ++i) {
        sxx += (x[i] - mx) * (x[i] - mx);
        syy += (y[i] - my) * (y[i] - my);
        sxy += (x[i] - mx) * (y[i] - my);
    }
    return sxy / std::sqrt(sxx * syy);
}

// Turns both axes and their scores so that the largest weight of u is positive: the same
// picture whatever signs the decomposition gave.
void FixSigns(PlsPair& pair) {
    std::size_t largest = 0;
    for (std::size_t c = 1; c < pair.firstAxis.size(); ++c)
        if (std::fabs(pair.firstAxis[c]) > std::fabs(pair.firstAxis[largest])) largest = c;
    if (pair.firstAxis[largest] >= 0) return;
    for (std::vector<double>* x :
         {&pair.firstAxis, &pair.secondAxis, &pair.firstScores, &pair.secondScores})
        for (double& value : *x)
            value = -value;
}

// The observed pair (rows in order), with its axes and scores.
PlsPair ObservedPair(const std::vector<Block>& z, int a, int b, const std::vector<int>& rows) {
    const int n = int(rows.size());
    const Axes axes =
        FirstAxes(CrossBlock(z[std::size_t(a)], rows.data(), z[std::size_t(b)], rows.data(), n),
                  z[std::size_t(a)].width, z[std::size_t(b)].width);
    PlsPair pair{a, b, 0, axes.share, 1, std::nullopt, axes.u, axes.v, {}, {}};
    pair.firstScores = Scores(z[std::size_t(a)], rows.data(), axes.u, n);
    pair.secondScores = Scores(z[std::size_t(b)], rows.data(), axes.v, n);
    pair.r = Correlation(pair.firstScores, pair.secondScores);
    if (!(axes.value > 0) || !std::isfinite(pair.r))
        throw ElmkException("Blocks " + std::to_string(a + 1) + " and " + std::to_string(b + 1) +
                            " do not covary: r_PLS is undefined");
    FixSigns(pair);
    return pair;
}

// r_PLS with the rows of block a from rowsA and those of block b from rowsB.
double PermutedR(const Block& a, const std::vector<int>& rowsA, const Block& b,
                 const std::vector<int>& rowsB) {
    const int n = int(rowsA.size());
    const Axes axes = FirstAxes(CrossBlock(a, rowsA.data(), b, rowsB.data(), n), a.width, b.width);
    return Correlation(Scores(a, rowsA.data(), axes.u, n), Scores(b, rowsB.data(), axes.v, n));
}

// The statistics a permutation is compared on: the mean r, then every pair's.
std::vector<double> WithMean(std::vector<double> r) {
    r.insert(r.begin(), std::accumulate(r.begin(), r.end(), 0.0) / double(r.size()));
    return r;
}

} // namespace

PlsTest TestTwoBlockPls(const TipData& tips, const LandmarkBlocks& blocks, const PhyloTree* tree,
                        int permutations, std::uint64_t seed, const PermutationProgress& progress,
                        double rootTolerance) {
    const std::vector<Block> z = BlocksOf(tips, blocks, tree, rootTolerance);
    std::vector<std::vector<int>> rows(z.size(), std::vector<int>(std::size_t(tips.nTips)));
    for (std::vector<int>& r : rows)
        std::iota(r.begin(), r.end(), 0);
    PlsTest test;
    test.seed = seed;
    std::vector<double> observed;
    for (int a = 0; a < int(z.size()); ++a)
        for (int b = a + 1; b < int(z.size()); ++b) {
            test.pairs.push_back(ObservedPair(z, a, b, rows[0]));
            observed.push_back(test.pairs.back().r);
        }
    std::mt19937_64 gen(seed);
    const auto permuted = [&] {
        for (std::size_t b = 1; b < rows.size(); ++b)
            ShuffleRows(rows[b], gen);
        std::vector<double> r;
        for (const PlsPair& p : test.pairs)
            r.push_back(PermutedR(z[std::size_t(p.first)], rows[std::size_t(p.first)],
                                  z[std::size_t(p.second)], rows[std::size_t(p.second)]));
        return WithMean(std::move(r));
    };
    const PermutationTally tally =
        TallyPermutations(WithMean(observed), permutations, permuted, progress);
    test.meanR = tally.observed[0];
    test.P = tally.P(0);
    test.Z = tally.Z(0);
    for (std::size_t s = 0; s < test.pairs.size(); ++s) {
        test.pairs[s].P = tally.P(s + 1);
        test.pairs[s].Z = tally.Z(s + 1);
    }
    test.permutations = tally.permutations;
    test.cancelled = tally.cancelled;
    return test;
}
