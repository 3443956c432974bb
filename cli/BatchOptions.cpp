/*
 * Turns the command line of a batch run into a BatchOptions and holds the usage text that
 * describes it. ParseBatchOptions walks the arguments once: plain texts and flags are stored
 * through two tables of pointers into the result, other values go through a chain of branches that
 * check or convert them. Only then does it test which options need one another, so the order in
 * which they are typed does not matter to those tests. Errors found here are raised as
 * std::invalid_argument with a message meant for the user, and the first one ends the parse. No
 * input file is opened at this stage.
 */
#include "cli/BatchOptions.h"

#include "cli/OptionEffects.h"
#include "cli/PointOptions.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <stdexcept>

// One raw string literal, printed as it stands: line breaks and blanks count, and a closing
// parenthesis directly followed by a double quote would end it early. Defaults and limits are
// typed in by hand, so a change elsewhere has to be repeated here, for instance the 32000 pixels
// of BatchFigures::kTallestRaster, the 60 labels of kMostLabels or the choices accepted by
// ParseBatchOptions.
const char* const kBatchUsage =
    R"(Usage: arbolin run --data FILE --out DIR [options]

Runs the whole analysis without a display: opens the files in the order below, computes the
consensus and the partial warps, fits the shapes to the tree when one is given, and writes the
results into DIR.

Input files:
  --data FILE           landmark data (.lmk, .tps or .vnx), required
  --reference FILE      reference configuration (.lmk, .tps or .vnx): the data are fitted to
                        it instead of to their Procrustes consensus
  --links FILE          landmark links (.vnx matrix of two columns)
  --ultrametric FILE    ultrametric tree: a VNX tree matrix (types 5 and 6), or a Nexus or
                        Newick tree whose tips are all equally far from the root
  --additive FILE       additive tree with branch lengths (Nexus or Newick file)
  --htu-images FILE     configurations of the internal nodes (.lmk, .tps or .vnx)
  --groups FILE         group table (CSV or tab-separated, with a header row): the
                        specimens of each group (species) become one OTU, their mean shape
  --key-column NAME     its column matched to the specimens' IDs, or else to their image
                        names without folder and extension (default the column that matches
                        them one to one: each key at most one specimen, each specimen at most
                        one row; when no column does, the run stops and lists what each
                        column matches more than once)
  --group-column NAME   its column of groups (needed when the table has over two columns)
  --shared-keys         use the --key-column even when a key matches several specimens or a
                        specimen several rows (without it the run stops and lists them)
  --drop-ungrouped      leave out the specimens without a group (named in the report)
  --drop-ambiguous      leave out the specimens of a key that the table gives two groups
                        (named in the report; without it the run stops at the first such key)

Points (the curves of a landmark file, CURVES= and POINTS=, are semilandmarks appended after
the fixed landmarks, curve by curve):
  --curves use|ignore   take the curve points as semilandmarks (default) or leave them out
  --keep-landmarks LIST the points kept, in that order, numbered as read, curve points
                        included (e.g. 1-9,15-28,31-44)
  --missing VALUE       a landmark whose coordinates are both VALUE (e.g. -99), or NA, is
                        missing: estimated by the thin-plate spline from the mean of the
                        complete specimens; without it negative numbers are coordinates
  --sliders FILE        sliding semilandmarks: rows before,slide,after of point numbers
                        (after --keep-landmarks), with or without a header row
  --slide bending|procrustes|none
                        what sliding minimises (default bending: the bending energy)
  --slide-rounds N      the most rounds of sliding (default 20); sliding stops sooner, once a
                        round changes the Procrustes sum of squares by less than 1e-4

Tree files: the tips are OTU numbers (tip k is specimen k of the data) or names matched to
the specimens' IDs (exactly, else ignoring case and taking '_' for a blank); a mismatch ends
the run with a list of what does not match.
  --tree N|NAME         the tree to use when the file holds several (default the first)
  --prune-tree          drop the tips that have no specimen in the data
  --prune-data          leave out the specimens (or groups) that are not in the tree

Options:
  --uniform none|bookstein|complement|regression
                        method of the uniform component (default complement; bookstein
                        implies --pca-align)
  --scale cosrho|unit   scaling of the aligned specimens (default unit)
  --projection orthogonal|stereographic
                        projection into the tangent space (default orthogonal)
  --pca-align           align the consensus to its principal axes
  --flip180             rotate that alignment by 180 degrees
  --unweighted          unweighted cluster means on an ultrametric tree
  --detailed            detailed listing of the fitting steps in the report
  --matrices            after an additive fit, also write the n x n matrices: coeffs.vnx,
                        cov-otu.vnx, cov-htu-otu.vnx, cov-htu-htu.vnx and contrasts.vnx
                        (their size grows with the square of the tree: about 1.9 GB at
                        5,000 OTUs)
  --signal N            after an additive fit, test the phylogenetic signal of shape (Kmult)
                        with N permutations of the shapes among the tips; writes
                        signal.csv and the report lines
  --seed S              start the permutations (of --signal and --model) from seed S (a
                        whole number), so that the test can be repeated; without it a seed
                        is drawn and reported

Shape models (Procrustes regression and ANOVA, tested by randomized residual permutations):
  --model "TERMS"       fit shape ~ TERMS to the OTUs' aligned shapes: the right-hand side of
                        an R formula (a + b, a:b, a*b, log(x)); numeric columns are
                        covariates, text columns factors; `size` is the OTUs' centroid size.
                        With --additive: phylogenetic (GLS under Brownian motion on the
                        tree); otherwise ordinary least squares
  --covariates FILE     table of variables (CSV or tab-separated, with a header row), a row
                        per OTU; the columns of the --groups table can be used as well (a
                        group's number the mean of its specimens', a text the same for all)
  --covariate-key NAME  its column matched to the OTUs (specimen IDs, or group names with
                        --groups) as tree tips are (default the first column)
  --ss I|II|III         type of the sums of squares (default I: sequential)
  --pairwise COLUMN     compare the least-squares means of the levels of a factor of the
                        model (covariates at their means, other factors averaged over their
                        levels) pair by pair: the Procrustes distance d, its P by permuting
                        the residuals of the model without the terms that contain the factor,
                        and Z; writes pairwise.csv (group1, group2, d, Z, P)
  --permutations N      permutations of the tests of --model, --rates-by, --rates-by-block
                        and --blocks (default 999)

Rates and integration:
  --rates-by COLUMN     with --additive: the rate of shape evolution of each group of OTUs
                        by the column (of --covariates or --groups), and the largest ratio
                        of two rates tested by permuting the OTUs' contributions; writes
                        rates.csv (n, sigma2 of each group and all) and rates-test.csv
  --rates-by-block LIST with --additive: the rates of blocks of landmarks (point lists as for
                        --keep-landmarks, numbered as kept, separated by ':', e.g.
                        1-9:10-37), their largest ratio tested by dealing the landmarks to the
                        blocks again; writes block-rates.csv
  --blocks LIST         integration of blocks of landmarks (as above) by two-block partial
                        least squares, on the additive tree when one is given: r-PLS of each
                        pair, P by permuting the OTUs of one block, Z; writes integration.csv
  --decimal .|,         decimal character of every file read and written (default .);
                        with ',' CSV values are separated by ';'
  --shape-at WHERE      after a fit, write the shape at a point of the tree (repeatable):
                        htu:K (node K), otu:K or otu:NAME (an OTU), or branch:NODE:P (the
                        branch above NODE, an htu: or otu: point, at proportion P: 0 at its
                        parent end, 1 at NODE); with --pca also pc:X,Y, the point of the
                        morphospace at X and Y on its two axes (no tree needed)
  --pca ols|phylo       principal components of the aligned shapes: ordinary, or
                        phylogenetic (GLS mean and evolutionary rate matrix on the fitted
                        additive tree); after a fit the HTUs are scored on the same axes
  --pcs I,J             the components on the axes of the morphospace figure and of
                        --shape-at pc:X,Y (default 1,2)
  --sequence FROM,TO    after a fit, write the shapes along the path from FROM to TO (points
                        as for --shape-at): on an ultrametric tree down the tree (TO below
                        FROM), on an additive tree up to the nearest node the two share and
                        down again
  --start htu:K         on an additive tree, the starting form: node K; with --figures every
                        shape figure and the animation are drawn from its shape (on its
                        picture when --htu-images holds one for node K)
  --format vnx,csv      formats of the matrix results: vnx, csv or both (default vnx); CSV
                        files are read by spreadsheets and by R's read.csv
  --out DIR             folder for the results (created when missing), required

Figures (drawn as the desktop program's plot windows draw them; no display needed):
  --figures LIST        picture formats to write, separated by commas: any of png, svg,
                        pdf, emf, bmp, and gif for the animation of --sequence alone
                        (e.g. --figures png,svg)
  --figure-size WxH     size of the figures in pixels (default 800x600; each side from 1
                        to 10000)
  --consensus-plot points|vectors|both|none
                        how the consensus plot shows the aligned specimens: their
                        landmarks as points, arrows from the consensus, both, or
                        neither (default points); links are drawn when --links is given
  --node-numbers        on the additive tree's figure, the number K of each node below the
                        root (htu:K; the report lists the tips below each node)
  --color-branches change|rate
                        on the additive tree's figure, colour each branch by the shape
                        change along it or by its rate (change per unit length), with a
                        colour scale and its legend
  --tree-axis numbers|bar|ticks
                        the tree figure's scale: an axis with round numbers and its title
                        (default), a scale bar, or plain ticks
  --collapse htu:K      on the tree figure, draw the clade of node K collapsed: a triangle
                        from the node to its furthest tip, labelled with its number of tips
                        ("12 tips"), in two rows (repeatable; K numbered as in --shape-at)
  --magnify K           draw the change from the base K times in the shape figures and the
                        animation (1 to 10, default 1), as "xK" in their legend
  --heat-map            shade the cells of the shape figures by the spline's local change of
                        area (log of its Jacobian determinant: blue shrinks, red expands)
  --ellipses            on the shape figures at an HTU of an additive tree (--shape-at
                        htu:K), the 95% confidence ellipse of each landmark of the node's
                        shape, magnified with --magnify
  --frames N            the animation of --sequence: N frames along each branch of the path,
                        interpolated between its shapes (default: one frame per shape)
  --settings FILE       take the look of the plots (colours, sizes, line styles) from the
                        desktop program's settings file Arbolin.ini; without it the
                        defaults are used

  --quiet               print only errors
  --help                show this text

Files written into DIR:
  report.txt            the report as plain text
  consensus.lmk         the consensus configuration
  aligned.lmk           the aligned specimens
  weights.vnx           partial-warp and uniform scores of the specimens
  uniform.vnx           the two uniform scores (unless --uniform none)
  with --groups:        groups.csv (specimen, group, Procrustes distance to the group
                        mean) and group-means.lmk; weights.vnx and the tree results then
                        have one row per group
  after a fit:          weights-all.vnx (specimens and internal nodes), htu-weights.vnx,
                        htus.lmk (estimated shapes of the internal nodes), tree.nwk (the
                        fitted tree as Newick, tips named as the specimens, internal nodes
                        "HTU 1", "HTU 2", ...)
  after an additive fit: graph.vnx, tree.vnx, htu-variance.csv (each HTU's variance
                        factor v_h and the 95% limits of its coordinates), branches.csv
                        (parent, child, length, shape change and rate of each branch), and
                        with --matrices also coeffs.vnx, cov-otu.vnx, cov-htu-otu.vnx,
                        cov-htu-htu.vnx, contrasts.vnx and rate-matrix.csv (without it the
                        report names the files it left out)
  sizes.csv             the centroid size of each OTU (a group's the mean of its specimens')
                        in the data's units (SCALE= applied), and its number of specimens
  signal.csv            with --signal: K, P, Z, permutations and seed
  with --model:         model.csv (a row per term, Residuals and Total: Df, SS, MS, Rsq, F,
                        Z, P), model-coefficients.csv (a row per coefficient, a column per
                        coordinate) and model-residuals.lmk (each OTU's shape without the
                        model's effects: its residual plus the mean shape); with
                        --pairwise also pairwise.csv; with --figures
                        shape-model-TERM-min.png and -max.png for each numeric term (the
                        shapes predicted at its smallest and largest value)
  shape-NAME.lmk        the shape at each --shape-at point in the reference's frame, NAME
                        being the point with every ':' turned into '-' (shape-htu-1.lmk)
  shape-pc-X-Y.lmk      the shape at each --shape-at pc:X,Y point, in the reference's frame
  with --pca:           pca-eigen.csv (rows PC1, ...: eigenvalue, percent, cumulative),
                        pca-scores.csv (a label column, then PC1, ...: the OTUs, then the
                        HTUs "HTU 1", ... after a fit), pca-loadings.csv (rows 1X, 1Y, ...)
  sequence.lmk          the shapes of the --sequence path, one per picture of the animation
                        ("Seq. 1", "Seq. 2", ...)
  with --figures:       consensus.png, consensus.svg, ... (one per format); with a tree
                        tree.png, ... (a raster tree over 32000 pixels tall is refused);
                        shape-NAME.png, ... for each --shape-at point; sequence.gif, the
                        animation of --sequence (one frame per shape shown, looping); with
                        --pca morphospace.png, ... (the two axes of --pcs, the tree through
                        the space after a fit, the labels when there are at most 60 OTUs)
                        and pc1-min.png, pc1-max.png, ... (the shapes at the smallest and
                        largest PC1 score of the OTUs)
  The matrix results (all .vnx files but graph.vnx and tree.vnx) are written in each format
  of --format, as name.vnx and name.csv. A CSV file starts with a header row of column names
  over an empty cell; each row starts with its label (the specimen's ID, or "HTU h"), and the
  rows of a fitted tree's nodes carry the node's number as R's ape package numbers tree.nwk
  (column node).

Every request is checked before the first file is written: its form when the command line is
read, the points and nodes it names once the tree is read.

Exit status: 0 on success, 1 when a step fails or a figure is refused (its message goes to
standard error; the files written before stay in DIR), 2 for a bad command line (one line
says what is wrong).
)";

namespace {

// Turns a word into the number that the options store for it, by the caller's table: for --scale,
// "unit" gives 1. The match is exact, so "Unit" or an empty value is refused with a message that
// quotes the option and the value.
int Choice(const std::string& option, const std::string& value,
           const std::map<std::string, int>& choices) {
    auto it = choices.find(value);
    if (it == choices.end())
        throw std::invalid_argument("invalid value '" + value + "' for " + option);
    return it->second;
}

// "vnx", "csv" or both, separated by commas, each once.
std::vector<std::string> Formats(const std::string& value) {
    // Collects the names in the order typed. For "csv,vnx" the first pass cuts out "csv" and moves
    // start to 4, the second finds no further comma, adds "vnx" and returns both.
    std::vector<std::string> formats;
    size_t start = 0;
    for (;;) {
        size_t comma = value.find(',', start);
        // Without a further comma the count is npos, which substr takes as the rest of the text;
        // otherwise it is the length up to the comma.
        std::string f = value.substr(start, comma == std::string::npos ? comma : comma - start);
        if (f != "vnx" && f != "csv")
            throw std::invalid_argument("invalid value '" + value + "' for --format");
        // A repeated name is passed over without an error, so "csv,csv" yields a single entry and
        // the results are not asked for twice in one format.
        if (std::find(formats.begin(), formats.end(), f) == formats.end()) formats.push_back(f);
        if (comma == std::string::npos) return formats;
        // After a trailing comma start equals the length of the value, which substr still allows:
        // it gives an empty name, and "vnx," is refused on the next pass. An empty value fails the
        // same way on the first pass.
        start = comma + 1;
    }
}

// "I,J": two different component numbers from 1.
void Components(const std::string& value, BatchOptions& o) {
    // Built beforehand because each of the checks below raises this same message.
    const std::string bad = "invalid value '" + value + "' for --pcs";
    const size_t comma = value.find(',');
    if (comma == std::string::npos) throw std::invalid_argument(bad);
    try {
        size_t used = 0;
        o.pcX = std::stoi(value.substr(0, comma), &used);
        // stoi stops at the first character that is no digit and reports how many it read. For
        // "1x,2" it reads 1 of the 2 characters before the comma, so the value is refused instead
        // of being taken as 1.
        if (used != comma) throw std::invalid_argument(bad);
        o.pcY = std::stoi(value.substr(comma + 1), &used);
        // The part after the comma has size - comma - 1 characters: for "1,12" that is 4 - 1 - 1 =
        // 2, and all of them must have been read. A third number, as in "1,2,3", leaves characters
        // over and fails here.
        if (used != value.size() - comma - 1) throw std::invalid_argument(bad);
    } catch (const std::logic_error&) {
        // stoi raises invalid_argument when there is no number and out_of_range when it does not
        // fit an int. Both are logic errors, as are the two throws inside the try block, so every
        // case leaves with the one message about --pcs.
        throw std::invalid_argument(bad);
    }
    // The two axes need different components, and these are counted from 1. Whether the data have
    // that many components is not known yet and not tested here.
    if (o.pcX < 1 || o.pcY < 1 || o.pcX == o.pcY) throw std::invalid_argument(bad);
}

// A whole number from 1 to `most`; `what` names it in the message of a bad value.
int WholeNumber(const std::string& option, const std::string& value, int most, const char* what) {
    std::size_t used = 0;
    // Stays -1 when stoll raises, so the range test below refuses the text without a separate flag
    // for the failure.
    long long n = -1;
    try {
        // Read as long long, so that a number too large for an int, such as 3000000000, is still
        // read correctly and then refused by its range.
        n = std::stoll(value, &used);
    } catch (const std::exception&) {
    }
    // The first test catches text after the number: "20x" has 3 characters, of which 2 were read.
    // An empty value passes that test, since 0 equals 0, and is refused because n is still -1. The
    // message gives the allowed range, so the user sees the limit that applies to this option.
    if (used != value.size() || n < 1 || n > most)
        throw std::invalid_argument("invalid value '" + value + "' for " + option + " (" + what +
                                    ": 1 to " + std::to_string(most) + ")");
    // Cannot lose digits: n is at most `most`, which is itself an int.
    return int(n);
}

// Whether the option was given, alone or as --option=value.
bool Given(const std::vector<std::string>& args, const std::string& option) {
    // Searches the arguments as typed, for options whose stored value cannot tell whether they
    // were given: --permutations 999 leaves the same number as the default does.
    return std::any_of(args.begin(), args.end(), [&](const std::string& a) {
        // rfind from position 0 tests only the start of the text. The '=' is part of what is
        // compared, so a longer option that merely begins with the same letters does not count:
        // "--rates-by-block=1-9" is no match for "--rates-by".
        return a == option || a.rfind(option + "=", 0) == 0;
    });
}

// The value --missing marks missing coordinates with: NA, or a number written with the run's
// decimal character.
void CheckMissingValue(const std::string& value, char decimal) {
    // Only this spelling in capitals is taken as the word; "na" goes on to the number test and
    // fails.
    if (value == "NA") return;
    std::string text = value;
    // The decimal character that this run does not use makes the value invalid. With '.' in force
    // "-99,5" is refused, with ',' in force "-99.5" is. This has to be found out before the next
    // step, which makes the two characters alike.
    const bool otherPoint = text.find(decimal == ',' ? '.' : ',') != std::string::npos;
    // from_chars knows only '.' as decimal point, whatever the locale, so "-99,5" is turned into
    // "-99.5" in this copy; the caller's text keeps its comma.
    std::replace(text.begin(), text.end(), ',', '.');
    double v = 0;
    // from_chars does not accept a leading plus sign, so it is stepped over: "+99" is read from
    // its second character.
    const char* first = text.data() + (text.rfind('+', 0) == 0 ? 1 : 0);
    const auto [end, ec] = std::from_chars(first, text.data() + text.size(), v);
    // The end pointer must have reached the end of the text, or something follows the number, as
    // in "-99x". from_chars also reads "inf" and "nan" without an error, which is why the result
    // has to be finite as well.
    if (text.empty() || otherPoint || ec != std::errc() || end != text.data() + text.size() ||
        !std::isfinite(v))
        throw std::invalid_argument("invalid value '" + value +
                                    "' for --missing (a number, e.g. -99, or NA)");
}

// Reads a whole number of up to 64 bits; 0 is accepted. `used` doubles as the sign of failure: it
// stays 0 when nothing was read, which covers an empty value, a leading minus sign and text that
// is no number.
std::uint64_t Seed(const std::string& value) {
    std::size_t used = 0;
    unsigned long long seed = 0;
    try {
        // stoull accepts a minus sign and wraps the number round, so "-1" would become
        // 18446744073709551615. Such a value is therefore not handed to it at all.
        if (!value.empty() && value[0] != '-') seed = std::stoull(value, &used);
    } catch (const std::exception&) {
        // A number too large for the type raises as well; setting the count to 0 sends it to the
        // same refusal as unreadable text.
        used = 0;
    }
    // The count must also cover the whole value: "12.5" stops after 2 of 4 characters and is
    // refused, not cut down to 12.
    if (used == 0 || used != value.size())
        throw std::invalid_argument("invalid value '" + value + "' for --seed");
    return seed;
}

// The points of the tree and of the morphospace, by their form.
void CheckPointForms(const BatchOptions& o) {
    // Only the text of each point is looked at, as no tree has been read yet. Whether a node or
    // OTU of that number or name exists has to be tested later, against the tree.
    for (const std::string& where : o.shapeAt)
        CheckShapeAtOption(where);
    // Called for its check alone: the parsed point is dropped, and pcShapeAt goes on holding the
    // text.
    for (const std::string& xy : o.pcShapeAt)
        ParsePlanePoint(xy);
    // --sequence and --start are optional, and an empty text means that they were not given, so it
    // must not reach the checks.
    if (!o.sequence.empty()) CheckSequenceOption(o.sequence);
    if (!o.start.empty()) CheckStartOption(o.start);
}

} // namespace

// Starts from the defaults of BatchOptions and overwrites what the arguments name. The result is
// complete only when the function returns normally; after an exception there is no partly filled
// object to use. With --help it comes back early and unchecked, so a caller has to look at `help`
// before it relies on the other members.
BatchOptions ParseBatchOptions(const std::vector<std::string>& args) {
    BatchOptions o;
    // Options whose value is stored as typed. The pointers lead into the local result, so storing
    // through the table fills `o` directly; they are used only in the loop below. A new option of
    // this kind needs an entry here and has to be known to IsBatchOption, or the loop refuses it
    // before the table is searched.
    std::map<std::string, std::string*> files = {{"--data", &o.data},
                                                 {"--reference", &o.reference},
                                                 {"--links", &o.links},
                                                 {"--ultrametric", &o.ultrametric},
                                                 {"--additive", &o.additive},
                                                 {"--htu-images", &o.htuImages},
                                                 {"--out", &o.outDir},
                                                 {"--tree", &o.tree},
                                                 {"--groups", &o.groups},
                                                 {"--group-column", &o.groupColumn},
                                                 {"--key-column", &o.keyColumn},
                                                 {"--missing", &o.missing},
                                                 {"--keep-landmarks", &o.keepLandmarks},
                                                 {"--sliders", &o.sliders},
                                                 {"--model", &o.model},
                                                 {"--covariates", &o.covariates},
                                                 {"--covariate-key", &o.covariateKey},
                                                 {"--pairwise", &o.pairwise},
                                                 {"--rates-by", &o.ratesBy},
                                                 {"--rates-by-block", &o.rateBlocks},
                                                 {"--blocks", &o.blocks}};
    // Options without a value: being named sets the member to true, and naming one twice changes
    // nothing. --help and -h lead to the same member. An option belongs in this table or takes a
    // value, not both, since the loop asks this table first and then never looks for a value.
    std::map<std::string, bool*> flags = {{"--pca-align", &o.pcaAlign},
                                          {"--flip180", &o.flip180},
                                          {"--unweighted", &o.unweighted},
                                          {"--detailed", &o.detailed},
                                          {"--prune-tree", &o.pruneTree},
                                          {"--prune-data", &o.pruneData},
                                          {"--drop-ungrouped", &o.dropUngrouped},
                                          {"--shared-keys", &o.sharedKeys},
                                          {"--drop-ambiguous", &o.dropAmbiguous},
                                          {"--matrices", &o.matrices},
                                          {"--node-numbers", &o.figures.nodeNumbers},
                                          {"--quiet", &o.quiet},
                                          {"--heat-map", &o.figures.heatMap},
                                          {"--ellipses", &o.figures.ellipses},
                                          {"--help", &o.help},
                                          {"-h", &o.help}};
    // The index also moves inside the loop, where an option takes the next argument as its value,
    // so one pass uses up one or two arguments.
    for (size_t i = 0; i < args.size(); ++i) {
        std::string a = args[i];
        std::string value;
        bool inlineValue = false;
        // Splits "--option=value" at the first '=', so the value may contain others:
        // "--settings=a=b.ini" gives "a=b.ini". Only arguments that start with two dashes are
        // split. A value given as an argument of its own never comes through here, so an '=' in it
        // does no harm.
        if (auto eq = a.find('='); a.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = a.substr(eq + 1);
            a = a.substr(0, eq);
            inlineValue = true;
        }
        const bool flag = flags.count(a) > 0;
        // IsBatchOption decides which names exist. A flag with a value attached is refused too, so
        // "--quiet=no" is an error and does not switch quiet on. The message quotes the argument
        // as typed, with its value.
        if (!IsBatchOption(a) || (flag && inlineValue))
            throw std::invalid_argument("unknown option '" + args[i] + "'");
        // Records the bare name, after the value has been cut off, so "--pcs=1,2" and "--pcs 1,2"
        // leave the same entry.
        o.given.insert(a);
        if (flag) {
            *flags.at(a) = true;
            continue;
        }
        // Decided by the '=' and not by whether the value is empty: "--missing=" has its value, an
        // empty one, and must not swallow the next argument.
        if (!inlineValue) {
            if (i + 1 >= args.size()) throw std::invalid_argument(a + " needs a value");
            // Takes the next argument whatever it begins with, which is what lets "--missing -99"
            // work although the value starts with a dash. The increment keeps the loop from
            // reading that value as an option.
            value = args[++i];
        }
        // The table comes first, then the branches by name. Given twice, a plain text keeps its
        // last value, while --shape-at adds a point each time; its "pc:" form is tested ahead of
        // the general one and stored without those three characters, so "pc:0.1,0" is kept as
        // "0.1,0". The last two branches stand for --decimal without naming it. A new option that
        // takes a value therefore needs its own branch before them, or its value would be read as
        // a decimal character.
        if (auto f = files.find(a); f != files.end())
            *f->second = value;
        else if (a == "--shape-at" && value.rfind("pc:", 0) == 0)
            o.pcShapeAt.push_back(value.substr(3));
        else if (a == "--shape-at")
            o.shapeAt.push_back(value);
        else if (a == "--pca")
            o.pca = Choice(a, value, {{"ols", 0}, {"phylo", 1}}) == 0 ? "ols" : "phylo";
        else if (a == "--pcs")
            Components(value, o);
        else if (a == "--sequence")
            o.sequence = value;
        else if (IsFigureOption(a))
            SetFigureOption(o.figures, a, value);
        else if (a == "--start")
            o.start = value;
        else if (a == "--uniform")
            o.uniform = Choice(
                a, value, {{"none", 0}, {"bookstein", 2}, {"complement", 3}, {"regression", 4}});
        else if (a == "--scale")
            o.scale = Choice(a, value, {{"cosrho", 0}, {"unit", 1}});
        else if (a == "--projection")
            o.projection = Choice(a, value, {{"orthogonal", 0}, {"stereographic", 1}});
        else if (a == "--format")
            o.formats = Formats(value);
        else if (a == "--signal")
            o.signal = WholeNumber(a, value, 10000000, "permutations");
        else if (a == "--permutations")
            o.permutations = WholeNumber(a, value, 10000000, "permutations");
        else if (a == "--ss")
            o.ss = Choice(a, value, {{"I", 1}, {"II", 2}, {"III", 3}});
        else if (a == "--seed")
            o.seed = Seed(value);
        else if (a == "--curves")
            o.ignoreCurves = Choice(a, value, {{"use", 0}, {"ignore", 1}}) == 1;
        else if (a == "--slide")
            o.slide = Choice(a, value, {{"bending", 0}, {"procrustes", 1}, {"none", 2}});
        else if (a == "--slide-rounds")
            o.slideRounds = WholeNumber(a, value, 1000, "rounds");
        else if (value == "." || value == ",")
            o.decimal = value[0];
        else
            throw std::invalid_argument("invalid value '" + value + "' for --decimal");
    }
    // Help needs neither data nor a folder, so it leaves before the tests of what is required. An
    // unknown option or a bad value on the same command line has already raised in the loop.
    if (o.help) return o;
    // Empty stands for not given in this and the following tests, so "--data=" is answered like a
    // missing --data.
    if (o.data.empty()) throw std::invalid_argument("--data FILE is required");
    // Waits until the loop is over because --decimal may follow --missing on the command line, and
    // the number has to be read with the character finally chosen.
    if (!o.missing.empty()) CheckMissingValue(o.missing, o.decimal);
    if (o.outDir.empty()) throw std::invalid_argument("--out DIR is required");
    // From here on at most one of the two trees is set. The tests below rely on it: those that
    // accept either kind look for both being empty, those that need branch lengths look at
    // `additive` alone.
    if (!o.ultrametric.empty() && !o.additive.empty())
        throw std::invalid_argument("give either --ultrametric or --additive, not both");
    // Concerns only points on the tree. Points given as pc:X,Y were put in pcShapeAt and need
    // principal components instead, which the next test asks for, so they work without a tree.
    if ((!o.shapeAt.empty() || !o.sequence.empty()) && o.ultrametric.empty() && o.additive.empty())
        throw std::invalid_argument("--shape-at and --sequence need a tree "
                                    "(--ultrametric or --additive)");
    if (!o.pcShapeAt.empty() && o.pca.empty())
        throw std::invalid_argument("--shape-at pc:X,Y needs --pca");
    // Only the phylogenetic form is tied to the additive tree; "ols" passes with either tree or
    // with none.
    if (o.pca == "phylo" && o.additive.empty())
        throw std::invalid_argument("--pca phylo needs an additive tree (--additive)");
    if (!o.start.empty() && o.additive.empty())
        throw std::invalid_argument("--start needs an additive tree (--additive)");
    if ((!o.tree.empty() || o.pruneTree) && o.ultrametric.empty() && o.additive.empty())
        throw std::invalid_argument("--tree and --prune-tree need a tree (--ultrametric or "
                                    "--additive)");
    if (!o.figures.collapse.empty() && o.ultrametric.empty() && o.additive.empty())
        throw std::invalid_argument("--collapse needs a tree (--ultrametric or --additive)");
    if (o.figures.colorBranches != FigureOptions::BranchValues::None && o.additive.empty())
        throw std::invalid_argument("--color-branches needs an additive tree (--additive)");
    // Zero means that --signal was not given: the loop accepts numbers from 1 only, so a user
    // cannot ask for zero permutations.
    if (o.signal > 0 && o.additive.empty())
        throw std::invalid_argument("--signal needs an additive tree (--additive)");
    // The analyses that take their number of permutations from --permutations. --signal is left
    // out on purpose of this list, because it brings its own number; the test of --seed just below
    // therefore names it separately, while the test of --permutations does not accept it.
    const bool tests =
        !o.model.empty() || !o.ratesBy.empty() || !o.rateBlocks.empty() || !o.blocks.empty();
    if (o.seed && o.signal == 0 && !tests)
        throw std::invalid_argument("--seed needs a test (--signal N, --model, --rates-by, "
                                    "--rates-by-block or --blocks)");
    // Asks the arguments and not the stored number, which has a default and so is set in every
    // run.
    if (!tests && Given(args, "--permutations"))
        throw std::invalid_argument("--permutations needs a test (--model, --rates-by, "
                                    "--rates-by-block or --blocks)");
    // --rates-by counts as well as --model because its column may come from the table of
    // covariates. The two block options work on lists of landmarks, so they do not justify such a
    // table.
    if (o.model.empty() && o.ratesBy.empty() && (!o.covariates.empty() || !o.covariateKey.empty()))
        throw std::invalid_argument("--covariates and --covariate-key need a shape model "
                                    "(--model) or --rates-by");
    // The type of the sums of squares has a default too, so here again only the arguments show
    // whether the user asked for one.
    if (o.model.empty() && Given(args, "--ss"))
        throw std::invalid_argument("--ss needs a shape model (--model)");
    if (o.model.empty() && !o.pairwise.empty())
        throw std::invalid_argument("--pairwise needs a shape model (--model)");
    if ((!o.ratesBy.empty() || !o.rateBlocks.empty()) && o.additive.empty())
        throw std::invalid_argument("--rates-by and --rates-by-block need an additive tree "
                                    "(--additive)");
    // Reached only with --model or --rates-by present, since a key without either was stopped
    // further up. What is left to catch is a key column named without the table it belongs to.
    if (!o.covariateKey.empty() && o.covariates.empty())
        throw std::invalid_argument("--covariate-key needs a table of covariates (--covariates)");
    if (o.pruneData && o.ultrametric.empty() && o.additive.empty())
        throw std::invalid_argument("--prune-data needs a tree (--ultrametric or --additive)");
    // Each of these four says how to read the group table or which specimens to drop because of
    // it, and would have no effect without one.
    if ((!o.groupColumn.empty() || !o.keyColumn.empty() || o.dropUngrouped || o.dropAmbiguous) &&
        o.groups.empty())
        throw std::invalid_argument("--key-column, --group-column, --drop-ungrouped and "
                                    "--drop-ambiguous need a group table (--groups)");
    // Needs no test of --groups: a key column without a group table was refused just above, so
    // requiring --key-column brings in the table as well.
    if (o.sharedKeys && o.keyColumn.empty())
        throw std::invalid_argument("--shared-keys needs --key-column");
    if (!o.htuImages.empty() && o.additive.empty())
        throw std::invalid_argument("--htu-images needs an additive tree (--additive)");
    // Comes last, so a request that lacks its tree or its --pca is answered with that message
    // before the spelling of its points is looked at.
    CheckPointForms(o);
    return o;
}
