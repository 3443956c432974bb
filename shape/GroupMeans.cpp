/*
 * Sums and counts the rows of each group in one sweep, turns the sums into means, and measures the
 * rows against those means in a second sweep. Group numbers are checked before they serve as
 * indices, since the sweeps themselves do no range checks.
 */
#include "shape/GroupMeans.h"

#include "core/ElmkException.h"
#include "core/NumberFormat.h"

#include <cmath>

namespace {
void CheckGroups(size_t nRows, const std::vector<int>& groupOf, int nGroups) {
    if (groupOf.size() != nRows)
        throw ElmkException(
            Format("Group means: %d rows but %d group numbers", int(nRows), int(groupOf.size())));
    for (size_t r = 0; r < nRows; ++r)
        if (groupOf[r] < 0 || groupOf[r] >= nGroups)
            throw ElmkException(Format("Group means: row %d has no group", int(r + 1)));
}
} // namespace

TGroupMeans ComputeGroupMeans(const std::vector<double>& rows, int nVars,
                              const std::vector<int>& groupOf, int nGroups) {
    const size_t p = size_t(nVars);
    // With no columns the row count is taken as 0, which avoids a division by zero; groupOf must
    // then be empty as well.
    const size_t n = p == 0 ? 0 : rows.size() / p;
    CheckGroups(n, groupOf, nGroups);
    TGroupMeans g;
    g.nGroups = nGroups;
    g.nVars = nVars;
    g.means.assign(size_t(nGroups) * p, 0.0);
    g.counts.assign(size_t(nGroups), 0);
    for (size_t r = 0; r < n; ++r) {
        double* m = g.means.data() + size_t(groupOf[r]) * p;
        const double* x = rows.data() + r * p;
        for (size_t v = 0; v < p; ++v)
            m[v] += x[v];
        ++g.counts[size_t(groupOf[r])];
    }
    for (int k = 0; k < nGroups; ++k) {
        // Checked before the division, which would otherwise turn the mean of an empty group into
        // NaN.
        if (g.counts[size_t(k)] == 0)
            throw ElmkException(Format("Group means: group %d has no row", k + 1));
        double* m = g.means.data() + size_t(k) * p;
        for (size_t v = 0; v < p; ++v)
            m[v] /= g.counts[size_t(k)];
    }
    g.distances.assign(n, 0.0);
    g.variances.assign(size_t(nGroups), 0.0);
    for (size_t r = 0; r < n; ++r) {
        const double* m = g.mean(groupOf[r]);
        const double* x = rows.data() + r * p;
        double s = 0;
        for (size_t v = 0; v < p; ++v)
            s += (x[v] - m[v]) * (x[v] - m[v]);
        g.distances[r] = std::sqrt(s);
        g.variances[size_t(groupOf[r])] += s;
    }
    // The divisor is the count, not the count less one: values 1 and 3 have mean 2 and variance (1
    // + 1) / 2 = 1, and a single row gives 0.
    for (int k = 0; k < nGroups; ++k)
        g.variances[size_t(k)] /= g.counts[size_t(k)];
    return g;
}
