/*
 * Holds one table of the options a batch run accepts, each with an optional test of whether it
 * matters in this run. IsBatchOption looks a name up in the table, and IdleOptionLines walks the
 * same table to collect a line for each given option whose test fails. The tests read only the
 * parsed BatchOptions, so they judge what was asked for and not what the run later finds in its
 * data. They build on one another: the tests for tree and shape figures combine those for formats,
 * trees and the sequence.
 */
#include "cli/OptionEffects.h"

#include <algorithm>
#include <iterator>

namespace {
using Effect = bool (*)(const BatchOptions&);

// An option, the condition under which it changes the run (null: whenever given) and the line
// that says it does not.
struct OptionEffect {
    // The full spelling with its dashes, as it is compared with the command line and with the
    // names in BatchOptions::given.
    const char* option;
    Effect effective;
    // Needed wherever `effective` is set, because it is then turned into a std::string, which must
    // not be made from a null pointer. It is not read when `effective` is null.
    const char* idle;
};

bool Ultrametric(const BatchOptions& o) {
    return !o.ultrametric.empty();
}
bool Additive(const BatchOptions& o) {
    return !o.additive.empty();
}
// True for gif alone as well, unlike Pictures: "--figures gif" satisfies this test and fails that
// one.
bool Figures(const BatchOptions& o) {
    return !o.figures.formats.empty();
}
bool Pictures(const BatchOptions& o) {
    return !o.figures.pictureFormats().empty();
}
// With "--figures gif" and an additive tree this is false, so a given --tree-axis is reported as
// idle.
bool TreeFigure(const BatchOptions& o) {
    return Pictures(o) && (Ultrametric(o) || Additive(o));
}
bool AdditiveTreeFigure(const BatchOptions& o) {
    return Pictures(o) && Additive(o);
}
bool Sequence(const BatchOptions& o) {
    return !o.sequence.empty();
}
// The figures of the shapes at points of the tree, and the animation of the path.
bool ShapeFigures(const BatchOptions& o) {
    // A point of the tree needs a picture format, while a sequence is content with gif too. So
    // "--figures gif" with --shape-at alone is false, and with --sequence it is true.
    return (Pictures(o) && !o.shapeAt.empty()) || (Figures(o) && Sequence(o));
}
bool Pca(const BatchOptions& o) {
    return !o.pca.empty();
}
// gif in --figures asks for the animation of the sequence only.
bool GifWithASequence(const BatchOptions& o) {
    // The test is about gif, not about --figures as a whole: "png,gif" without a sequence fails it
    // and gets the line about gif, though png still counts as a picture format in the other tests.
    // Without gif in the list it holds.
    const auto& f = o.figures.formats;
    return Sequence(o) || std::find(f.begin(), f.end(), "gif") == f.end();
}

// The order of the rows is the order of the report lines. A row with two nulls makes the option
// known to the parser and never yields a line. A row with a test needs its line as well.
constexpr OptionEffect kOptions[] = {
    {"--data", nullptr, nullptr},
    {"--reference", nullptr, nullptr},
    {"--links", Figures, "--links has no effect: the links are drawn in the figures (--figures)."},
    {"--ultrametric", nullptr, nullptr},
    {"--additive", nullptr, nullptr},
    {"--htu-images", nullptr, nullptr},
    {"--groups", nullptr, nullptr},
    {"--key-column", nullptr, nullptr},
    {"--group-column", nullptr, nullptr},
    {"--shared-keys", nullptr, nullptr},
    {"--drop-ungrouped", nullptr, nullptr},
    {"--drop-ambiguous", nullptr, nullptr},
    {"--curves", nullptr, nullptr},
    {"--keep-landmarks", nullptr, nullptr},
    {"--missing", nullptr, nullptr},
    {"--sliders", nullptr, nullptr},
    {"--slide", nullptr, nullptr},
    {"--slide-rounds", nullptr, nullptr},
    {"--tree", nullptr, nullptr},
    {"--prune-tree", nullptr, nullptr},
    {"--prune-data", nullptr, nullptr},
    {"--uniform", nullptr, nullptr},
    {"--scale", nullptr, nullptr},
    {"--projection", nullptr, nullptr},
    {"--pca-align", nullptr, nullptr},
    {"--flip180", nullptr, nullptr},
    {"--unweighted", Ultrametric,
     "--unweighted has no effect: cluster means are taken on an ultrametric tree only."},
    {"--detailed", Additive,
     "--detailed has no effect: the detailed listing is of an additive tree's fit."},
    {"--matrices", Additive,
     "--matrices has no effect: the n x n matrices come from an additive tree."},
    {"--signal", nullptr, nullptr},
    {"--seed", nullptr, nullptr},
    {"--model", nullptr, nullptr},
    {"--covariates", nullptr, nullptr},
    {"--covariate-key", nullptr, nullptr},
    {"--ss", nullptr, nullptr},
    {"--permutations", nullptr, nullptr},
    {"--rates-by", nullptr, nullptr},
    {"--rates-by-block", nullptr, nullptr},
    {"--blocks", nullptr, nullptr},
    {"--pairwise", nullptr, nullptr},
    {"--decimal", nullptr, nullptr},
    {"--shape-at", nullptr, nullptr},
    {"--pca", nullptr, nullptr},
    {"--pcs", Pca, "--pcs has no effect: the components are those of --pca."},
    {"--sequence", nullptr, nullptr},
    {"--start", ShapeFigures,
     "--start has no effect: the shape figures and the animation are drawn from the starting "
     "form (--figures with --shape-at or --sequence)."},
    {"--format", nullptr, nullptr},
    {"--out", nullptr, nullptr},
    {"--figures", GifWithASequence,
     "gif in --figures has no effect: the animation is of a --sequence."},
    {"--figure-size", Figures,
     "--figure-size has no effect: it is the size of the figures (--figures)."},
    {"--consensus-plot", Pictures,
     "--consensus-plot has no effect: it is how the consensus figure is drawn (--figures)."},
    {"--settings", Figures,
     "--settings has no effect: the settings give the figures their look (--figures)."},
    {"--node-numbers", AdditiveTreeFigure,
     "--node-numbers has no effect: the numbers are drawn on the additive tree's figure "
     "(--additive with --figures)."},
    {"--color-branches", AdditiveTreeFigure,
     "--color-branches has no effect: it colours the additive tree's figure (--figures)."},
    {"--tree-axis", TreeFigure,
     "--tree-axis has no effect: it is the scale of the tree figure (--figures with a tree)."},
    {"--collapse", TreeFigure,
     "--collapse has no effect: it collapses clades in the tree figure (--figures)."},
    {"--magnify", ShapeFigures,
     "--magnify has no effect: it magnifies the change in the shape figures and the animation "
     "(--figures with --shape-at or --sequence)."},
    {"--heat-map", ShapeFigures,
     "--heat-map has no effect: it shades the shape figures and the animation (--figures with "
     "--shape-at or --sequence)."},
    {"--ellipses", Additive,
     "--ellipses has no effect: the confidence ellipses are of the HTUs of an additive tree "
     "(--additive)."},
    {"--frames", Sequence, "--frames has no effect: the frames are of the path of a --sequence."},
    {"--quiet", nullptr, nullptr},
    {"--help", nullptr, nullptr},
    {"-h", nullptr, nullptr},
};
} // namespace

bool IsBatchOption(const std::string& option) {
    // The whole name must match: an abbreviation such as "--perm" is not found.
    return std::any_of(std::begin(kOptions), std::end(kOptions),
                       [&](const OptionEffect& e) { return option == e.option; });
}

std::vector<std::string> IdleOptionLines(const BatchOptions& o) {
    std::vector<std::string> lines;
    // The null test comes first, since the pointer is called last. For example, --pcs given
    // without --pca has a test, is in `given` and fails Pca, so its line is added; with --pca
    // nothing is.
    for (const OptionEffect& e : kOptions)
        if (e.effective && o.given.count(e.option) && !e.effective(o)) lines.push_back(e.idle);
    return lines;
}
