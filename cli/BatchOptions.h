#pragma once
#include "cli/FigureOptions.h"

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

// The command line of one batch run.
struct BatchOptions {
    std::string data;
    std::string reference;
    std::string links;
    std::string ultrametric;
    std::string additive;
    std::string htuImages;
    std::string outDir;
    std::vector<std::string> shapeAt;           // points of the tree, in order
    std::string pca;                            // "ols" or "phylo": the PCA of the shapes
    int pcX = 1, pcY = 2;                       // the components of the morphospace figure
    std::vector<std::string> pcShapeAt;         // "X,Y" of every --shape-at pc:X,Y, in order
    std::string sequence;                       // FROM,TO
    std::string start;                          // the starting form's node on an additive tree
    std::string tree;                           // which tree of a tree file: number or name
    bool pruneTree = false;                     // drop the tree's tips without a specimen
    bool pruneData = false;                     // leave out the OTUs without a tip
    std::string groups, groupColumn, keyColumn; // group table of the specimens
    bool dropUngrouped = false;
    bool sharedKeys = false;    // accept a --key-column that matches the specimens ambiguously
    bool dropAmbiguous = false; // leave out the specimens of keys given two groups
    std::string missing;        // value marking missing landmarks; empty: none
    bool ignoreCurves = false;  // --curves ignore
    std::string keepLandmarks;  // "1-9,15-28"
    std::string sliders;        // table of sliding semilandmarks
    int slide = 0;              // 0 bending energy, 1 Procrustes distance, 2 none
    int slideRounds = 20;       // the most rounds of sliding
    std::vector<std::string> formats{"vnx"}; // formats of the matrix results: vnx, csv
    int uniform = 3;                         // 0 none, 2 bookstein, 3 complement, 4 regression
    int scale = 1;                           // 0 cos(rho), 1 unit centroid size
    int projection = 0;                      // 0 orthogonal, 1 stereographic
    bool pcaAlign = false;
    bool flip180 = false;
    bool unweighted = false;
    bool detailed = false;
    bool matrices = false; // also the files that grow with the square of the tree
    int signal = 0;        // permutations of the test of phylogenetic signal; 0: no test
    std::optional<std::uint64_t> seed;    // of the permutations; drawn at random when not given
    std::string model;                    // right-hand side of the shape model's formula
    std::string covariates, covariateKey; // table of variables of the OTUs, its key column
    int ss = 1;                           // type of the sums of squares: 1, 2 or 3
    int permutations = 999;               // of the shape model's and the other tests
    std::string pairwise;   // factor of the model whose levels' least-squares means are compared
    std::string ratesBy;    // column of the groups whose rates are compared
    std::string rateBlocks; // "1-9:10-37": landmark blocks whose rates are compared
    std::string blocks;     // "1-9:10-37": landmark blocks tested for integration
    char decimal = '.';
    FigureOptions figures;
    bool quiet = false;
    bool help = false;
    std::set<std::string> given; // the options on the command line
};

// Parses the arguments after "run". A bad command line raises std::invalid_argument with a
// message for the user.
BatchOptions ParseBatchOptions(const std::vector<std::string>& args);

extern const char* const kBatchUsage;
