#include "tree/HTUShapes.h"

#include "core/ElmkException.h"
#include "core/NumberFormat.h"
#include "shape/ThinPlateSpline.h"
#include "shape/WarpScores.h"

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

void BuildHTUList(const Tmatrix& HTUWeightMatrix, int nHTUs, const TShapeInputs& shapes,
                  std::unique_ptr<TdataList>& HTUList) {
    if (!shapes.RefSpecimen || !shapes.PrincipalWarps || !shapes.LInverse)
        throw ElmkException("No consensus: the HTU configurations need the thin-plate spline");
    const TSpecimen& consensus = *shapes.RefSpecimen;
    int nLM = consensus.nLM();
    HTUList = std::make_unique<TdataList>();
    TVect scores(HTUWeightMatrix.nCols());
    Txy W(nLM + 3);
    for (int m = 1; m <= nHTUs; ++m) {
        auto htu = std::make_unique<TSpecimen>(nLM, 2);
        htu->setID(Format("Estimated node %d", m));
        htu->setComment("computed by Arbolin");
        for (int c = 1; c <= HTUWeightMatrix.nCols(); ++c)
            scores.Puti(c, HTUWeightMatrix.Getij(m, c));
        SplineFromScores(consensus, scores, *shapes.PrincipalWarps, shapes.UniformBasis,
                         *shapes.LInverse, W);
        WarpConsensus(consensus, W, shapes.RefOriginal, shapes.RefRotation, *htu);
        HTUList->Add(std::move(htu));
    }
}
