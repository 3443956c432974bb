#include "numeric/JacobiElliptic.h"

#include <cmath>
#include <numbers>

namespace {

constexpr int kMaxSteps = 40; // the AGM converges quadratically: a few steps for any q > 0

} // namespace

JacobiValues JacobiElliptic(double u, double q) {
    double a[kMaxSteps + 1], c[kMaxSteps + 1];
    a[0] = 1;
    c[0] = std::sqrt(1 - q);
    double b = std::sqrt(q);
    int n = 0;
    while (n < kMaxSteps && std::fabs(c[n]) > 1e-17 * a[n]) {
        a[n + 1] = (a[n] + b) / 2;
        c[n + 1] = (a[n] - b) / 2;
        b = std::sqrt(a[n] * b);
        ++n;
    }
    // phi_n = 2^n a_n u, then phi_(j-1) = (phi_j + asin(c_j sin(phi_j) / a_j)) / 2 down to phi_0.
    double phi = std::ldexp(a[n] * u, n);
    for (int j = n; j > 0; --j)
        phi = (phi + std::asin(c[j] / a[j] * std::sin(phi))) / 2;
    JacobiValues v{std::sin(phi), std::cos(phi), 1};
    // dn² = 1 - p sn² = q + p cn², without the cancellation of the first form when p is near 1.
    v.dn = std::sqrt(q + (1 - q) * v.cn * v.cn);
    return v;
}

double CompleteEllipticK(double q) {
    double a = 1, b = std::sqrt(q);
    for (int n = 0; n < kMaxSteps && std::fabs(a - b) > 1e-16 * a; ++n) {
        const double next = (a + b) / 2;
        b = std::sqrt(a * b);
        a = next;
    }
    return std::numbers::pi / (2 * a);
}
