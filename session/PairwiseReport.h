#pragma once
#include "comparative/PairwiseMeans.h"
#include "core/AddProc.h"

#include <string>

// The report of the pairwise comparisons: the factor, how its means are taken, the
// permutations, and a table of the pairs (group1, group2, d, Z, P).
void ReportPairwise(const PairwiseTest& test, const AddProc& report);

// pairwise.csv: a header row "group1,group2,d,Z,P", then a row per pair; NA for a Z that
// cannot be computed.
void WritePairwiseTable(const std::string& path, const PairwiseTest& test);
