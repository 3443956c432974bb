/*
 * Fills in missing points in place, in two sweeps over the configurations. The first checks each
 * one and gathers the complete ones, from which the mean is computed; the second estimates the
 * gaps from that mean. Because the mean is finished before any row changes, no estimate influences
 * another configuration's estimate.
 */
#include "shape/MissingLandmarks.h"

#include "core/ElmkException.h"
#include "core/NumberFormat.h"
#include "shape/ConfigFit.h"
#include "shape/SplineK.h"

namespace {
// The rows of the points listed.
std::vector<double> Points(const double* config, const std::vector<int>& which, int k) {
    std::vector<double> out;
    for (int i : which)
        for (int d = 0; d < k; ++d)
            out.push_back(config[i * k + d]);
    return out;
}

void EstimateOne(double* config, const std::vector<double>& mean, const std::vector<int>& present,
                 const std::vector<int>& absent, int k) {
    const int q = int(present.size());
    const std::vector<double> target = Points(config, present, k);
    // The mean fitted onto the configuration by the points present, then bent onto them.
    const std::vector<double> meanPresent = Points(mean.data(), present, k);
    // Only the points present determine the similarity. The absent points of the mean then go
    // through the same one, so that they lie in the frame the spline is built in.
    const TSimilarity fit = SimilarityOnto(meanPresent, target, q, k);
    const std::vector<double> source = fit.apply(meanPresent);
    const std::vector<double> where = fit.apply(Points(mean.data(), absent, k));
    // Source and target pair up by position, which holds because both were picked with the list
    // `present`.
    const std::vector<double> estimate = SplineMapPoints(source, target, q, k, where);
    // Only absent points are written; the measured ones keep their exact coordinates.
    for (size_t a = 0; a < absent.size(); ++a)
        for (int d = 0; d < k; ++d)
            config[absent[a] * k + d] = estimate[a * size_t(k) + size_t(d)];
}
} // namespace

void EstimateMissingPoints(std::vector<double>& rows, const std::vector<char>& missing, int n,
                           int p, int k, const std::vector<std::string>& names) {
    std::vector<double> complete;
    int nComplete = 0;
    for (int r = 0; r < n; ++r) {
        int m = 0;
        for (int i = 0; i < p; ++i)
            m += missing[size_t(r * p + i)] ? 1 : 0;
        // Doubling m avoids the rounding of p / 2: with p = 5, two missing points pass (4 > 5 is
        // false) and three do not; with p = 6, three still pass.
        if (2 * m > p)
            throw ElmkException(Format("Specimen %s misses %d of its %d landmarks: more than half "
                                       "cannot be estimated",
                                       names[size_t(r)], m, p));
        if (m > 0) continue;
        complete.insert(complete.end(), rows.begin() + long(r) * p * k,
                        rows.begin() + long(r + 1) * p * k);
        ++nComplete;
    }
    if (nComplete == 0)
        throw ElmkException("No specimen has all its landmarks: the missing ones cannot be "
                            "estimated");
    const std::vector<double> mean = ProcrustesMean(complete, nComplete, p, k);
    for (int r = 0; r < n; ++r) {
        std::vector<int> present, absent;
        for (int i = 0; i < p; ++i)
            (missing[size_t(r * p + i)] ? absent : present).push_back(i);
        if (!absent.empty())
            EstimateOne(rows.data() + size_t(r) * size_t(p * k), mean, present, absent, k);
    }
}
