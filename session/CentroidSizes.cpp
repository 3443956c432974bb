/*
 * Computes a centroid size per specimen, then the sizes of the OTUs, which are group means or the
 * specimens' own sizes. It also settles one unit text for the whole data set and lists the
 * specimens that do not fit it.
 */
#include "session/CentroidSizes.h"

#include "io/Tokens.h"

#include <cmath>

double CentroidSize(const TSpecimen& s) {
    const int p = s.nLM(), k = s.nDims();
    double ss = 0;
    for (int j = 1; j <= k; ++j) {
        double mean = 0;
        for (int i = 1; i <= p; ++i)
            mean += s.getXY3(i, j);
        mean /= p;
        for (int i = 1; i <= p; ++i)
            ss += (s.getXY3(i, j) - mean) * (s.getXY3(i, j) - mean);
    }
    // A scale of 0 stands for no SCALE= line, so the size stays in raw coordinates. Points (0,0)
    // and (2,0) give sqrt(2), and a scale of 0.5 halves that.
    const double scale = s.scale() == 0 ? 1.0 : s.scale();
    return std::sqrt(ss) * std::abs(scale);
}

namespace {

void AverageWithinGroups(CentroidSizes& c, const TSpecimenGroups& groups) {
    c.otus.assign(size_t(groups.nGroups()), 0.0);
    c.counts.assign(size_t(groups.nGroups()), 0);
    for (size_t k = 0; k < groups.groupOf.size(); ++k) {
        const int g = groups.groupOf[k];
        // A negative group number means no group; such a specimen counts in no OTU.
        if (g < 0) continue;
        c.otus[size_t(g)] += c.specimens[k];
        ++c.counts[size_t(g)];
    }
    for (size_t g = 0; g < c.otus.size(); ++g)
        if (c.counts[g] > 0) c.otus[g] /= c.counts[g];
}

} // namespace

CentroidSizes ComputeCentroidSizes(const TdataList& data, const TSpecimenGroups* groups,
                                   bool pixels) {
    CentroidSizes c;
    std::vector<std::string> unscaled;
    for (int k = 0; k < data.Count(); ++k) {
        c.specimens.push_back(CentroidSize(data[k]));
        if (data[k].scale() == 0) unscaled.push_back(Trim(data[k].ID()));
    }
    // One scaled specimen is enough to name the unit after SCALE=.
    const bool scaled = unscaled.size() < c.specimens.size();
    c.unit = scaled ? "SCALE= units" : pixels ? "pixels" : "data units";
    if (scaled) c.unscaled = unscaled;
    if (groups) {
        AverageWithinGroups(c, *groups);
    } else {
        c.otus = c.specimens;
        c.counts.assign(c.specimens.size(), 1);
    }
    return c;
}
