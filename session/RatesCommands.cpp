/*
 * Runs three permutation tests on the aligned shapes and saves their results. A test drops its
 * earlier result, checks what it needs, stores the new result in the workspace and then reports
 * it. The save methods write only what a test stored and return false when there is nothing. The
 * two tests of rates need an additive tree with its statistics, while integration also runs
 * without a tree.
 */
#include "core/ElmkException.h"
#include "session/Workspace.h"

namespace {

// The tree is checked before its statistics, so the message names the more basic lack. The
// reference returned points into the object that s owns and holds only while that object lives.
const TreeStatistics& TreeOf(const std::unique_ptr<TreeStatistics>& s, bool hasTree,
                             const char* what) {
    if (!hasTree) throw ElmkException(std::string(what) + " need an additive tree (and its fit)");
    if (!s)
        throw ElmkException(std::string(what) +
                            " need the tree's statistics of the aligned shapes, which this tree "
                            "does not allow (see the report of the fit)");
    return *s;
}

} // namespace

void Workspace::testGroupRates(const std::string& column, const std::vector<std::string>& groupOf,
                               int permutations, std::uint64_t seed,
                               const PermutationProgress& progress) {
    // Reset before the checks: a test that throws then leaves no result of an earlier run to be
    // saved.
    GroupRates.reset();
    const TreeStatistics& s = TreeOf(Statistics, hasAdditiveTree(), "Rates among groups");
    GroupRates = GroupRatesResult{
        column, TestGroupRates(s.tree, s.tips, groupOf, permutations, seed, progress)};
    ReportGroupRates(GroupRates->test, column, Report);
}

void Workspace::testBlockRates(const LandmarkBlocks& blocks, int permutations, std::uint64_t seed,
                               const PermutationProgress& progress) {
    BlockRates.reset();
    const TreeStatistics& s = TreeOf(Statistics, hasAdditiveTree(), "Rates of landmark blocks");
    BlockRates = BlockRatesResult{
        blocks, TestBlockRates(s.tree, s.tips, blocks, permutations, seed, progress)};
    ReportBlockRates(BlockRates->test, blocks, Report);
}

void Workspace::testIntegration(const LandmarkBlocks& blocks, int permutations, std::uint64_t seed,
                                const PermutationProgress& progress) {
    Integration.reset();
    const TdataList* shapes = otuShapes();
    if (!shapes) throw ElmkException("No consensus: integration is of the aligned shapes");
    const bool phylogenetic = hasAdditiveTree();
    // Called for its exception alone: a tree without statistics must stop here, because the lines
    // below dereference Statistics.
    if (phylogenetic) TreeOf(Statistics, true, "Integration on the tree");
    const TipData tips = phylogenetic ? Statistics->tips : AlignedTipData(*shapes);
    // A null tree pointer goes with tips taken straight from the aligned shapes; the flag is
    // stored so that the result tells which of the two ways was used.
    Integration =
        IntegrationResult{blocks, phylogenetic,
                          TestTwoBlockPls(tips, blocks, phylogenetic ? &Statistics->tree : nullptr,
                                          permutations, seed, progress)};
    ReportIntegration(Integration->test, blocks, phylogenetic, Report);
}

bool Workspace::saveGroupRates(const std::string& path) {
    if (!GroupRates) return false;
    // The message follows the writer, so a writer that throws leaves no line about a saved file.
    WriteGroupRates(path, GroupRates->test);
    Report("Saving the rates among groups to file: " + path);
    return true;
}

bool Workspace::saveGroupRatesTest(const std::string& path) {
    if (!GroupRates) return false;
    WriteGroupRatesTest(path, GroupRates->test);
    Report("Saving the test of the rates among groups to file: " + path);
    return true;
}

bool Workspace::saveBlockRates(const std::string& path) {
    if (!BlockRates) return false;
    WriteBlockRates(path, BlockRates->test, BlockRates->blocks);
    Report("Saving the rates of the landmark blocks to file: " + path);
    return true;
}

bool Workspace::saveIntegration(const std::string& path) {
    if (!Integration) return false;
    WriteIntegration(path, Integration->test);
    Report("Saving the integration of the blocks to file: " + path);
    return true;
}
