#include "comparative/ConfidenceEllipse.h"

#include "core/ElmkException.h"

#include <algorithm>
#include <cmath>

std::vector<double> LandmarkCovariance(const TreeGls& gls, const AncestralStates& ancestors, int h,
                                       int landmark, int k) {
    if (h < 1 || h > static_cast<int>(ancestors.variance.size()) || landmark < 1 ||
        landmark * k > gls.nVars)
        throw ElmkException("No such HTU or landmark for a confidence ellipse");
    const double v = ancestors.variance[std::size_t(h - 1)];
    const int first = (landmark - 1) * k;
    std::vector<double> block(std::size_t(k) * std::size_t(k));
    for (int a = 0; a < k; ++a)
        for (int b = 0; b < k; ++b)
            block[std::size_t(a) * k + b] = v * gls.rate(first + a, first + b);
    return block;
}

Ellipse ConfidenceEllipse(const TreeGls& gls, const AncestralStates& ancestors, int h,
                          int landmark) {
    const std::vector<double> s = LandmarkCovariance(gls, ancestors, h, landmark, 2);
    const double a = s[0], b = s[1], c = s[3];
    const double mid = (a + c) / 2, half = std::hypot((a - c) / 2, b);
    Ellipse e;
    e.cx = ancestors.estimate(h)[2 * (landmark - 1)];
    e.cy = ancestors.estimate(h)[2 * (landmark - 1) + 1];
    e.major = std::sqrt(kChiSquare2Df95 * std::max(mid + half, 0.0));
    e.minor = std::sqrt(kChiSquare2Df95 * std::max(mid - half, 0.0));
    e.angle = 0.5 * std::atan2(2 * b, a - c);
    return e;
}
