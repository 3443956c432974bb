#include "cli/BatchOptions.h"

#include <map>
#include <stdexcept>

const char* const kBatchUsage =
    R"(Usage: arbolin run --data FILE --out DIR [options]

Runs the whole analysis without a display: opens the files in the order below, computes the
consensus and the partial warps, fits the shapes to the tree when one is given, and writes the
results into DIR.

Input files:
  --data FILE           landmark data (.lmk or .vnx), required
  --reference FILE      reference configuration (.lmk or .vnx): the data are fitted to it
                        instead of to their Procrustes consensus
  --links FILE          landmark links (.vnx matrix of two columns)
  --ultrametric FILE    ultrametric tree as a VNX tree matrix (types 5 and 6)
  --additive FILE       additive tree with branch lengths (Nexus file)
  --htu-images FILE     configurations of the internal nodes (.lmk or .vnx)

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
  --decimal .|,         decimal character of every file read and written (default .);
                        with ',' CSV values are separated by ';'
  --out DIR             folder for the results (created when missing), required
  --quiet               print only errors
  --help                show this text

Files written into DIR:
  report.txt            the report as plain text
  consensus.lmk         the consensus configuration
  aligned.lmk           the aligned specimens
  weights.vnx           partial-warp and uniform scores of the specimens
  uniform.vnx           the two uniform scores (unless --uniform none)
  after a fit:          weights-all.vnx (specimens and internal nodes), htu-weights.vnx,
                        htus.lmk (estimated shapes of the internal nodes)
  after an additive fit: graph.vnx, tree.vnx, and with --matrices also coeffs.vnx,
                        cov-otu.vnx, cov-htu-otu.vnx, cov-htu-htu.vnx, contrasts.vnx
                        (without it the report names the files it left out)

Exit status: 0 on success, 1 when a step fails (its message goes to standard error; the files
written before stay in DIR), 2 for a bad command line.
)";

namespace {

int Choice(const std::string& option, const std::string& value,
           const std::map<std::string, int>& choices) {
    auto it = choices.find(value);
    if (it == choices.end())
        throw std::invalid_argument("invalid value '" + value + "' for " + option);
    return it->second;
}

} // namespace

BatchOptions ParseBatchOptions(const std::vector<std::string>& args) {
    BatchOptions o;
    std::map<std::string, std::string*> files = {
        {"--data", &o.data},         {"--reference", &o.reference},
        {"--links", &o.links},       {"--ultrametric", &o.ultrametric},
        {"--additive", &o.additive}, {"--htu-images", &o.htuImages},
        {"--out", &o.outDir}};
    std::map<std::string, bool*> flags = {{"--pca-align", &o.pcaAlign},
                                          {"--flip180", &o.flip180},
                                          {"--unweighted", &o.unweighted},
                                          {"--detailed", &o.detailed},
                                          {"--matrices", &o.matrices},
                                          {"--quiet", &o.quiet},
                                          {"--help", &o.help},
                                          {"-h", &o.help}};
    for (size_t i = 0; i < args.size(); ++i) {
        std::string a = args[i];
        std::string value;
        bool inlineValue = false;
        if (auto eq = a.find('='); a.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = a.substr(eq + 1);
            a = a.substr(0, eq);
            inlineValue = true;
        }
        if (auto f = flags.find(a); f != flags.end() && !inlineValue) {
            *f->second = true;
            continue;
        }
        bool known = files.count(a) || a == "--uniform" || a == "--scale" || a == "--projection" ||
                     a == "--decimal";
        if (!known) throw std::invalid_argument("unknown option '" + args[i] + "'");
        if (!inlineValue) {
            if (i + 1 >= args.size()) throw std::invalid_argument(a + " needs a value");
            value = args[++i];
        }
        if (auto f = files.find(a); f != files.end())
            *f->second = value;
        else if (a == "--uniform")
            o.uniform = Choice(
                a, value, {{"none", 0}, {"bookstein", 2}, {"complement", 3}, {"regression", 4}});
        else if (a == "--scale")
            o.scale = Choice(a, value, {{"cosrho", 0}, {"unit", 1}});
        else if (a == "--projection")
            o.projection = Choice(a, value, {{"orthogonal", 0}, {"stereographic", 1}});
        else if (value == "." || value == ",")
            o.decimal = value[0];
        else
            throw std::invalid_argument("invalid value '" + value + "' for --decimal");
    }
    if (o.help) return o;
    if (o.data.empty()) throw std::invalid_argument("--data FILE is required");
    if (o.outDir.empty()) throw std::invalid_argument("--out DIR is required");
    if (!o.ultrametric.empty() && !o.additive.empty())
        throw std::invalid_argument("give either --ultrametric or --additive, not both");
    if (!o.htuImages.empty() && o.additive.empty())
        throw std::invalid_argument("--htu-images needs an additive tree (--additive)");
    return o;
}
