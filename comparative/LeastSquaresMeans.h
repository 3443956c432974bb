#pragma once
#include "comparative/DesignMatrix.h"
#include "comparative/ModelFormula.h"

#include <string>
#include <vector>

// The rows of the design that give the least-squares means of a factor's levels: for each
// level, the mean of the design's rows over a grid where the factor is at that level, every
// other factor of the model takes each of its levels (equal weights) and every covariate is at
// its plain mean over the OTUs (a logged covariate at the log of that mean). The mean shape of
// a level is then its row times the coefficients.
struct MeanRows {
    std::vector<std::string> levels; // in the design's order (byte order)
    std::vector<double> rows;        // a row per level, a column per column of the design
};

// Raises ElmkException when `factor` is not a term of the formula on its own, or is a
// covariate, and for the errors of BuildDesignMatrix.
MeanRows LeastSquaresMeanRows(const ModelFormula& formula, const VariableTable& table,
                              const std::string& factor);

// The index of the term `factor` among the design's terms, checked as above.
int FactorTerm(const DesignMatrix& design, const VariableTable& table, const std::string& factor);
