/*
 * Works out the shape at a node or part of the way along a branch of a fitted tree. PointWeights
 * makes a row of scores, ScoresToCoefficients turns it into spline coefficients, and MappedShape
 * carries the consensus through them; IdentityCoefficients can fill the coefficients instead of
 * the first two steps.
 */
#include "plot/layout/FrameWeights.h"

#include "core/ElmkException.h"
#include "shape/WarpScores.h"

namespace {
const Tmatrix& need(const Tmatrix* m, const char* what) {
    if (!m) throw ElmkException(std::string("No ") + what + ": fit the tree first");
    return *m;
}

void copyRow(const Tmatrix& m, int row, TVect& scores) {
    for (int c = 1; c <= m.nCols(); ++c)
        scores.Puti(c, m.Getij(row, c));
}
} // namespace

void PointWeights(bool vertical, int number, double proportion, const THorizLines& horiz,
                  const TTreeShapeInputs& in, TVect& scores, int htuOffset) {
    const Tmatrix& htu = need(in.HTUWeightMatrix, "HTU weight matrix");
    const Tmatrix& otu = need(in.WeightMatrix, "weight matrix");
    scores = TVect(htu.nCols());
    if (vertical) {
        copyRow(htu, number, scores);
        return;
    }
    const THorizLine& h = horiz.Line(number);
    // A negative TU is a node, read from the HTU matrix at row -TU + htuOffset; otherwise TU is
    // itself the row in the OTU matrix.
    const Tmatrix& child = h.TU < 0 ? htu : otu;
    int childRow = h.TU < 0 ? -h.TU + htuOffset : h.TU;
    for (int c = 1; c <= htu.nCols(); ++c) {
        double parent = htu.Getij(h.HTU + htuOffset, c);
        // At proportion 0.25 a parent score of 2 and a child score of 4 give 1.5 + 1 = 2.5.
        scores.Puti(c, (1 - proportion) * parent + proportion * child.Getij(childRow, c));
    }
}

void ScoresToCoefficients(const TTreeShapeInputs& in, const TVect& scores, Txy& W) {
    const TShapeInputs& s = in.shape;
    if (!s.RefSpecimen || !s.PrincipalWarps || !s.LInverse)
        throw ElmkException("No consensus: the shapes need the thin-plate spline");
    SplineFromScores(*s.RefSpecimen, scores, *s.PrincipalWarps, s.UniformBasis, *s.LInverse, W);
}

void IdentityCoefficients(Txy& W) {
    int n = W.n();
    if (n < 3) ThrowSubscript("IdentityCoefficients", n);
    // With n = 5, rows 1 to 3 become zero, adding neither bend nor shift, and rows 4 and 5 pass x
    // and y through unchanged. The caller sizes W beforehand.
    for (int r = 1; r <= n - 2; ++r)
        W.PutXY(r, {0, 0});
    W.PutXY(n - 1, {1, 0});
    W.PutXY(n, {0, 1});
}

void MappedShape(const TTreeShapeInputs& in, const Txy& W, TSpecimen& T) {
    const TShapeInputs& s = in.shape;
    if (!s.RefSpecimen) throw ElmkException("No consensus: the shapes need the thin-plate spline");
    WarpConsensus(*s.RefSpecimen, W, s.RefOriginal, s.RefRotation, T);
    T.Centroids();
    T.MinMax();
}
