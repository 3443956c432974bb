#include "BenchData.h"

#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <random>
#include <sstream>
#include <vector>

namespace {
// A node of a generated tree: tips are 1 .. n, internal nodes follow.
struct GenNode {
    int left = 0, right = 0; // children; 0 for a tip
    double height = 0;       // time of the junction above the tips
    double branch = 0;       // length of the branch above the node
};

// Random pairs of lineages join until one is left; returns the nodes and the root's index.
std::vector<GenNode> Coalescent(int n, unsigned seed, int& root) {
    std::mt19937 gen(seed);
    std::uniform_real_distribution<double> stretch(0.5, 1.5);
    std::vector<GenNode> nodes(size_t(n) + 1);
    std::vector<int> lineages(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        lineages[size_t(i)] = i + 1;
    std::shuffle(lineages.begin(), lineages.end(), gen);
    double t = 0;
    while (lineages.size() > 1) {
        const double k = double(lineages.size());
        t += std::exponential_distribution<double>(k * (k - 1) / 2)(gen);
        std::uniform_int_distribution<size_t> pick(0, lineages.size() - 1);
        size_t a = pick(gen), b = pick(gen);
        if (a == b) continue;
        GenNode joined{lineages[a], lineages[b], t, 0};
        for (int child : {joined.left, joined.right})
            nodes[size_t(child)].branch = (t - nodes[size_t(child)].height) * stretch(gen);
        nodes.push_back(joined);
        if (a < b) std::swap(a, b);
        lineages[a] = lineages.back();
        lineages.pop_back();
        lineages[b] = int(nodes.size()) - 1;
    }
    root = lineages[0];
    return nodes;
}

// The Newick text of the tree, written without recursion.
std::string Newick(const std::vector<GenNode>& nodes, int root) {
    std::ostringstream s;
    s.precision(6);
    struct Step {
        int node;
        int stage; // 0 before the node, 1 between its children, 2 after them
    };
    std::vector<Step> stack{{root, 0}};
    while (!stack.empty()) {
        Step& step = stack.back();
        const GenNode& x = nodes[size_t(step.node)];
        if (!x.left) {
            s << step.node << ':' << x.branch;
            stack.pop_back();
            continue;
        }
        if (step.stage == 0) {
            s << '(';
            step.stage = 1;
            stack.push_back({x.left, 0});
        } else if (step.stage == 1) {
            s << ',';
            step.stage = 2;
            stack.push_back({x.right, 0});
        } else {
            s << ')';
            if (step.node != root) s << ':' << x.branch;
            stack.pop_back();
        }
    }
    return s.str() + ";";
}
} // namespace

std::string CoalescentNexus(int n, unsigned seed) {
    int root = 0;
    const std::vector<GenNode> nodes = Coalescent(n, seed, root);
    return "#NEXUS\nBEGIN TREES;\n  TREE coalescent = " + Newick(nodes, root) + "\nEND;\n";
}

std::string CoalescentTreeMatrix(int n, unsigned seed) {
    int root = 0;
    const std::vector<GenNode> nodes = Coalescent(n, seed, root);
    // Tips in tree order, each with the junction it shares with the next tip: the last node
    // whose left subtree it closes.
    std::vector<int> tips;
    std::vector<double> levels;
    std::vector<std::pair<int, int>> stack{{root, 0}};
    while (!stack.empty()) {
        auto& [node, stage] = stack.back();
        const GenNode& x = nodes[size_t(node)];
        if (!x.left) {
            tips.push_back(node);
            levels.push_back(0);
            stack.pop_back();
        } else if (stage == 0) {
            stage = 1;
            stack.push_back({x.left, 0});
        } else if (stage == 1) {
            stage = 2;
            levels.back() = nodes[size_t(root)].height - x.height; // distance from the root
            stack.push_back({x.right, 0});
        } else {
            stack.pop_back();
        }
    }
    std::ostringstream s;
    s.precision(10);
    s << "\" coalescent tree\n6 " << n << " 2 0\n";
    for (size_t k = 0; k < tips.size(); ++k) {
        s << tips[k];
        if (k + 1 < tips.size()) s << ' ' << levels[k];
        s << '\n';
    }
    return s.str();
}

std::string LandmarkText(int nSpecimens, int nLM, unsigned seed) {
    std::mt19937 gen(seed);
    std::uniform_real_distribution<double> u(-1, 1);
    std::normal_distribution<double> noise(0, 0.03);
    std::string text;
    char buf[64];
    for (int s = 1; s <= nSpecimens; ++s) {
        const double a = 3 * u(gen), k = 1 + 0.25 * u(gen), dx = 5 * u(gen), dy = 5 * u(gen);
        text += "LM=" + std::to_string(nLM) + '\n';
        for (int i = 0; i < nLM; ++i) {
            const double r = 1 + 0.02 * i;
            const double x = r * std::cos(0.37 * i) + noise(gen);
            const double y = r * std::sin(0.37 * i) + noise(gen);
            std::snprintf(buf, sizeof buf, "%.5f %.5f\n",
                          dx + k * (std::cos(a) * x - std::sin(a) * y),
                          dy + k * (std::sin(a) * x + std::cos(a) * y));
            text += buf;
        }
        text += "ID=s" + std::to_string(s) + '\n';
    }
    return text;
}

Tmatrix RandomMatrix(int nRows, int nCols, unsigned seed) {
    Tmatrix m("random", Tkind::Rectangular, nRows, nCols);
    std::mt19937 gen(seed);
    std::uniform_real_distribution<double> u(-1, 1);
    for (int i = 1; i <= nRows; ++i)
        for (int j = 1; j <= nCols; ++j)
            m.at(i, j) = u(gen);
    return m;
}

BenchFolder::BenchFolder() {
    std::random_device rd;
    dir_ = std::filesystem::temp_directory_path() / ("arbolin-bench-" + std::to_string(rd()));
    std::filesystem::create_directories(dir_);
}

BenchFolder::~BenchFolder() {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
}

std::string BenchFolder::write(const std::string& name, const std::string& text) const {
    std::ofstream out(file(name), std::ios::binary);
    out << text;
    return file(name);
}

double PeakMemoryMB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}
