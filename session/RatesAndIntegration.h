#pragma once
#include "comparative/BlockRates.h"
#include "comparative/GroupRates.h"
#include "comparative/LandmarkBlocks.h"
#include "comparative/TwoBlockPls.h"
#include "core/AddProc.h"

#include <string>

// The results the workspace keeps, with what they were asked for.
struct GroupRatesResult {
    std::string column; // the groups' column
    GroupRatesTest test;
};
struct BlockRatesResult {
    LandmarkBlocks blocks;
    BlockRatesTest test;
};
struct IntegrationResult {
    LandmarkBlocks blocks;
    bool phylogenetic = false;
    PlsTest test;
};

// The report lines and files of the rates among groups, the rates of landmark blocks and the
// integration of blocks (two-block partial least squares).

void ReportGroupRates(const GroupRatesTest& t, const std::string& column, const AddProc& report);
// rates.csv: a row per group and "all"; columns n and sigma2.
void WriteGroupRates(const std::string& path, const GroupRatesTest& t);
// rates-test.csv: the largest ratio, then every pair "A / B"; columns ratio, P and Z.
void WriteGroupRatesTest(const std::string& path, const GroupRatesTest& t);

void ReportBlockRates(const BlockRatesTest& t, const LandmarkBlocks& blocks, const AddProc& report);
// block-rates.csv: a row per block ("block 1", ...); columns landmarks, sigma2, and the largest
// ratio's ratio, P and Z on the first row.
void WriteBlockRates(const std::string& path, const BlockRatesTest& t,
                     const LandmarkBlocks& blocks);

void ReportIntegration(const PlsTest& t, const LandmarkBlocks& blocks, bool phylogenetic,
                       const AddProc& report);
// integration.csv: a row per pair of blocks ("block 1 x block 2"), and "mean" with more than
// two blocks; columns r_pls, P and Z.
void WriteIntegration(const std::string& path, const PlsTest& t);
