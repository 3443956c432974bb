#pragma once
#include "core/AddProc.h"
#include "core/Specimen.h"
#include "core/Tmatrix.h"
#include "tree/ClusterSets.h"
#include "tree/HTUShapes.h"
#include "tree/TreeMatrix.h"

#include <memory>

// The HTUs of an ultrametric tree: cluster k is the k-th cluster formed, row k of
// HTUWeightMatrix and set k of Clusters.
struct TUltrametricFit {
    std::unique_ptr<Tmatrix> HTUWeightMatrix; // "Weight mx. for HTUs - Arbolin", n-1 rows
    std::unique_ptr<TSet_matrix> Clusters;    // n-1 sets of capacity n
    std::unique_ptr<TdataList> HTUList;       // null when no shapes were given
    int nHTUs = 0;
};

// Rebuilds the clusters bottom-up from the ordered junction levels; every cluster's scores are
// the mean of its children (WeightedAverage) or of its OTUs. With shapes, also the HTU
// configurations. Prints Clusters to the report.
TUltrametricFit FitUltrametricTree(const TTree_mx& TreeMx, const Tmatrix& WeightMatrix,
                                   bool WeightedAverage, const TShapeInputs* shapes,
                                   const AddProc& report);
