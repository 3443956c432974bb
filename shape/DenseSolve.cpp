/*
 * Reduces A to upper triangular form column by column, applying each row operation to B as well,
 * then solves for X from the last row upwards in B's own storage.
 */
#include "shape/DenseSolve.h"

#include "core/ElmkException.h"

#include <algorithm>
#include <cmath>

void SolveDense(std::vector<double>& A, int n, std::vector<double>& B, int m,
                const std::string& singular) {
    const size_t N = size_t(n), M = size_t(m);
    double largest = 0;
    for (double a : A)
        largest = std::max(largest, std::fabs(a));
    // The limit is relative, so multiplying A by a constant doesn't change which matrices count as
    // singular. For an all-zero A it is 0, and the strict comparison below still rejects the
    // pivot.
    const double tiny = largest * 1e-13;
    for (size_t c = 0; c < N; ++c) {
        size_t pivot = c;
        for (size_t r = c + 1; r < N; ++r)
            if (std::fabs(A[r * N + c]) > std::fabs(A[pivot * N + c])) pivot = r;
        // Written as a negated "greater than" so that a NaN pivot is rejected too.
        if (!(std::fabs(A[pivot * N + c]) > tiny)) throw ElmkException(singular);
        if (pivot != c) {
            std::swap_ranges(A.begin() + long(c * N), A.begin() + long(c * N + N),
                             A.begin() + long(pivot * N));
            std::swap_ranges(B.begin() + long(c * M), B.begin() + long(c * M + M),
                             B.begin() + long(pivot * M));
        }
        const double d = A[c * N + c];
        for (size_t r = c + 1; r < N; ++r) {
            const double f = A[r * N + c] / d;
            if (f == 0) continue;
            for (size_t j = c; j < N; ++j)
                A[r * N + j] -= f * A[c * N + j];
            for (size_t j = 0; j < M; ++j)
                B[r * M + j] -= f * B[c * M + j];
        }
    }
    for (size_t c = N; c-- > 0;) {
        for (size_t j = 0; j < M; ++j) {
            double s = B[c * M + j];
            // The rows below c already hold their part of X.
            for (size_t k = c + 1; k < N; ++k)
                s -= A[c * N + k] * B[k * M + j];
            B[c * M + j] = s / A[c * N + c];
        }
    }
}
