/*
 * Estimates a landmark configuration for each HTU by bending the consensus with a thin-plate
 * spline. BuildHTUList turns a row of the weight matrix into spline coefficients W, evaluates the
 * spline at the consensus landmarks, carries the points into the reference specimen's frame and
 * adds the result to the list. One kernel object serves all HTUs, while WarpConsensus handles a
 * single W through SplineMap.
 */
#include "tree/HTUShapes.h"

#include "core/ElmkException.h"
#include "core/NumberFormat.h"
#include "shape/ThinPlateSpline.h"
#include "shape/WarpScores.h"

#include <cmath>
#include <utility>
#include <vector>

// Rotates about the origin, then scales, then shifts to the centroid; shifting earlier would
// rotate and scale the centroid as well. Without a rotation, (0.5, 0) with size 10 and centroid
// (3, 4) becomes (8, 4). Without RefOriginal the point comes back unchanged, even if a rotation is
// given.
Tcoords MapToReferenceFrame(double x, double y, const TSpecimen* RefOriginal,
                            const Tmatrix* RefRotation) {
    if (!RefOriginal) return {x, y};
    double s = RefOriginal->csize();
    Tcoords3 c = RefOriginal->Centroid();
    if (RefRotation) {
        double rx = x * RefRotation->Getij(1, 1) + y * RefRotation->Getij(1, 2);
        double ry = x * RefRotation->Getij(2, 1) + y * RefRotation->Getij(2, 2);
        return {rx * s + c.x, ry * s + c.y};
    }
    return {x * s + c.x, y * s + c.y};
}

void WarpConsensus(const TSpecimen& consensus, const Txy& W, const TSpecimen* RefOriginal,
                   const Tmatrix* RefRotation, TSpecimen& target) {
    for (int i = 1; i <= consensus.nLM(); ++i) {
        Tcoords p = consensus.GetXY(i);
        double fx = p.x, fy = p.y;
        SplineMap(consensus, &W, p.x, p.y, fx, fy);
        target.PutXY(i, MapToReferenceFrame(fx, fy, RefOriginal, RefRotation));
    }
}

namespace {
// The spline's kernel between the consensus landmarks, U = d log d of the squared distances,
// the same for every HTU: worked out once, it spares n² logarithms per HTU. Each landmark's
// terms are kept in the order SplineMap adds them, so the sums are the same to the last bit.
class TConsensusKernel {
public:
    explicit TConsensusKernel(const TSpecimen& consensus) : c_(consensus) {
        const int n = c_.nLM();
        terms_.resize(size_t(n));
        for (int i = 1; i <= n; ++i) {
            const Tcoords q = c_.GetXY(i);
            for (int j = 1; j <= n; ++j) {
                const Tcoords p = c_.GetXY(j);
                const double d = (p.x - q.x) * (p.x - q.x) + (p.y - q.y) * (p.y - q.y);
                // A landmark paired with itself, or with one at the same place, has d = 0, where 0
                // × log 0 would give NaN. The term tends to 0, so leaving it out changes no sum.
                if (d == 0.0) continue;
                terms_[size_t(i - 1)].emplace_back(j - 1, d * std::log(d));
            }
        }
    }

    // WarpConsensus through the kernel.
    void warp(const Txy& W, const TSpecimen* RefOriginal, const Tmatrix* RefRotation,
              TSpecimen& target) const {
        const int n = c_.nLM();
        // W holds n kernel weights, then the constant, x and y coefficients of the affine part:
        // with 10 landmarks, these are w[10], w[11] and w[12].
        if (W.n() < n + 3) ThrowSubscript("SplineMap", W.n());
        const Tcoords* w = W.data();
        for (int i = 1; i <= n; ++i) {
            const Tcoords p = c_.GetXY(i);
            double sx = w[n].x + w[n + 1].x * p.x + w[n + 2].x * p.y;
            double sy = w[n].y + w[n + 1].y * p.x + w[n + 2].y * p.y;
            for (auto [j, u] : terms_[size_t(i - 1)]) {
                sx += w[j].x * u;
                sy += w[j].y * u;
            }
            target.PutXY(i, MapToReferenceFrame(sx, sy, RefOriginal, RefRotation));
        }
    }

private:
    // The consensus must outlive the kernel and keep its landmarks, since terms_ is not worked out
    // again.
    const TSpecimen& c_;
    std::vector<std::vector<std::pair<int, double>>> terms_;
};
} // namespace

void BuildHTUList(const Tmatrix& HTUWeightMatrix, int nHTUs, const TShapeInputs& shapes,
                  std::unique_ptr<TdataList>& HTUList) {
    if (!shapes.RefSpecimen || !shapes.PrincipalWarps || !shapes.LInverse)
        throw ElmkException("No consensus: the HTU configurations need the thin-plate spline");
    const TSpecimen& consensus = *shapes.RefSpecimen;
    int nLM = consensus.nLM();
    const TConsensusKernel kernel(consensus);
    // The old list is replaced only after the input check, so a missing input leaves it in place.
    HTUList = std::make_unique<TdataList>();
    TVect scores(HTUWeightMatrix.nCols());
    Txy W(nLM + 3);
    for (int m = 1; m <= nHTUs; ++m) {
        auto htu = std::make_unique<TSpecimen>(nLM, 2);
        htu->setID("Estimated node " + std::to_string(m));
        htu->setComment("computed by Arbolin");
        // Row m supplies HTU m's scores. Every entry is overwritten, so one vector can serve all
        // HTUs in turn.
        for (int c = 1; c <= HTUWeightMatrix.nCols(); ++c)
            scores.Puti(c, HTUWeightMatrix.Getij(m, c));
        SplineFromScores(consensus, scores, *shapes.PrincipalWarps, shapes.UniformBasis,
                         *shapes.LInverse, W);
        kernel.warp(W, shapes.RefOriginal, shapes.RefRotation, *htu);
        HTUList->Add(std::move(htu));
    }
}
