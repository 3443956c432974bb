#include "comparative/PairwiseMeans.h"

#include "core/ElmkException.h"

#include <cmath>
#include <numeric>

namespace {

// The least-squares means of the model fitted to W Y* = the reduced model's fit plus the
// permuted residuals: B* = R^-1 (Q' W Y - Q' e + Q' P e), with Q' W Y - Q' e held as `base`.
class PermutedMeans {
public:
    PermutedMeans(const ShapeModel& model, const std::vector<double>& rows, int term)
        : model_(model), rows_(rows) {
        residualsOfReduced(term);
        base_ = model.u;
        const std::vector<double> qe = project(nullptr);
        for (std::size_t i = 0; i < base_.size(); ++i)
            base_[i] -= qe[i];
    }

    // Row i of the residuals taken from row rowOf[i]; rowOf null: the data.
    std::vector<double> operator()(const int* rowOf) const {
        std::vector<double> u = project(rowOf);
        for (std::size_t i = 0; i < u.size(); ++i)
            u[i] += base_[i];
        const std::vector<double> B = SolveUpperTriangular(model_.qr, u, model_.m);
        const std::size_t k = std::size_t(model_.k), m = std::size_t(model_.m);
        const std::size_t levels = rows_.size() / k;
        std::vector<double> means(levels * m, 0.0);
        for (std::size_t g = 0; g < levels; ++g)
            for (std::size_t c = 0; c < k; ++c)
                for (std::size_t v = 0; v < m; ++v)
                    means[g * m + v] += rows_[g * k + c] * B[c * m + v];
        return means;
    }

private:
    // e = W Y less its projection on the columns of W X (= Q R) outside the terms that
    // contain the factor.
    void residualsOfReduced(int term) {
        const DesignMatrix& X = model_.design;
        const int n = model_.n, k = model_.k, m = model_.m;
        std::vector<int> cols{0};
        for (int s = 0; s < X.nTerms(); ++s)
            if (!TermContains(X.terms[std::size_t(s)], X.terms[std::size_t(term)]))
                for (int c = X.termStart[std::size_t(s)]; c < X.termStart[std::size_t(s) + 1]; ++c)
                    cols.push_back(c);
        const int q = int(cols.size());
        std::vector<double> wx(std::size_t(n) * std::size_t(q), 0.0);
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < q; ++j)
                for (int l = 0; l <= cols[std::size_t(j)]; ++l)
                    wx[std::size_t(i * q + j)] +=
                        model_.qr.qRow(i)[l] *
                        model_.qr.r[std::size_t(l * k + cols[std::size_t(j)])];
        const HouseholderQr reduced = DecomposeQr(wx, n, q);
        e_ = model_.y;
        for (int j = 0; j < q; ++j) {
            std::vector<double> c(std::size_t(m), 0.0);
            for (int i = 0; i < n; ++i)
                for (int v = 0; v < m; ++v)
                    c[std::size_t(v)] += reduced.qRow(i)[j] * model_.y[std::size_t(i * m + v)];
            for (int i = 0; i < n; ++i)
                for (int v = 0; v < m; ++v)
                    e_[std::size_t(i * m + v)] -= reduced.qRow(i)[j] * c[std::size_t(v)];
        }
    }

    // Q' P e, k x m.
    std::vector<double> project(const int* rowOf) const {
        const std::size_t k = std::size_t(model_.k), m = std::size_t(model_.m);
        std::vector<double> a(k * m, 0.0);
        for (int i = 0; i < model_.n; ++i) {
            const double* q = model_.qr.qRow(i);
            const double* e = e_.data() + std::size_t(rowOf ? rowOf[i] : i) * m;
            for (std::size_t j = 0; j < k; ++j)
                for (std::size_t v = 0; v < m; ++v)
                    a[j * m + v] += q[j] * e[v];
        }
        return a;
    }

    const ShapeModel& model_;
    const std::vector<double>& rows_;
    std::vector<double> e_, base_;
};

std::vector<double> Distances(const std::vector<double>& means, std::size_t levels, std::size_t m) {
    std::vector<double> d;
    for (std::size_t a = 0; a < levels; ++a)
        for (std::size_t b = a + 1; b < levels; ++b) {
            double s = 0;
            for (std::size_t v = 0; v < m; ++v)
                s += std::pow(means[a * m + v] - means[b * m + v], 2);
            d.push_back(std::sqrt(s));
        }
    return d;
}

} // namespace

PairwiseTest TestPairwise(const ShapeModel& model, const ModelFormula& formula,
                          const VariableTable& table, const std::string& factor, int permutations,
                          std::uint64_t seed, const PermutationProgress& progress) {
    if (permutations < 0) throw ElmkException("The number of permutations cannot be negative");
    const int term = FactorTerm(model.design, table, factor);
    const MeanRows rows = LeastSquaresMeanRows(formula, table, factor);
    if (rows.rows.size() != rows.levels.size() * std::size_t(model.k) || table.nRows != model.n)
        throw ElmkException("The table of variables is not that of the model");
    PairwiseTest test{factor, rows.levels, {}, {}, 0, seed, false};
    const PermutedMeans meansOf(model, rows.rows, term);
    test.means = meansOf(nullptr);
    const std::size_t nLevels = rows.levels.size(), m = std::size_t(model.m);
    const std::vector<double> observed = Distances(test.means, nLevels, m);
    std::vector<std::vector<double>> permuted(observed.size());
    std::vector<int> asLarge(observed.size(), 1); // the observed distance
    std::vector<int> order(std::size_t(model.n));
    std::iota(order.begin(), order.end(), 0);
    std::mt19937_64 gen(seed);
    for (int i = 1; i <= permutations; ++i) {
        ShuffleRows(order, gen);
        const std::vector<double> d = Distances(meansOf(order.data()), nLevels, m);
        for (std::size_t p = 0; p < d.size(); ++p) {
            if (d[p] >= observed[p] * (1 - 1e-10)) ++asLarge[p];
            permuted[p].push_back(d[p]);
        }
        test.permutations = i;
        if (progress && (i % kProgressBlock == 0 || i == permutations) && !progress(i)) {
            test.cancelled = i < permutations;
            break;
        }
    }
    std::size_t p = 0;
    for (std::size_t a = 0; a < nLevels; ++a)
        for (std::size_t b = a + 1; b < nLevels; ++b, ++p)
            test.pairs.push_back({rows.levels[a], rows.levels[b], observed[p],
                                  EffectSize(observed[p], permuted[p]),
                                  double(asLarge[p]) / (test.permutations + 1)});
    return test;
}
