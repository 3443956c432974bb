#include "DenseTree.h"

#include "core/Tmatrix.h"
#include "core/Vectors.h"
#include "numeric/EigenSym.h"

#include <cmath>
#include <map>
#include <random>
#include <stdexcept>

const char* const kTestTrees[4] = {
    // a root with three branches, a trichotomy, a tip and an HTU on branches of length 0
    "((1:0.5,2:1.0,3:0.8):0.7,(4:0.0,(5:0.3,6:1.2):0.0):0.4,7:2.0);",
    // an HTU with one child
    "(((1:1.0,2:2.0):0.5):0.3,(3:0.4,4:0.6):0.2,5:1.5);",
    // a dichotomous tree with unequal branches
    "(((1:0.2,2:0.9):0.3,3:1.1):0.6,((4:0.5,5:0.1):0.8,(6:0.7,(7:0.2,8:0.3):0.4):0.1):0.9);",
    // a four-way polytomy below the root and a zero-length internal branch
    "((1:0.3,2:0.4,3:0.5,4:0.6):0.0,(5:0.2,6:0.0):1.0,7:0.9);",
};

namespace {
int NodeNumber(const Tnode& x, int n) {
    return x.descend ? n - x.ID : x.ID - 1;
}
} // namespace

NodeDistances AllDistances(const TAdditiveTree& tree) {
    const int n = tree.nTreeOTUs;
    const std::vector<const Tnode*> nodes = PreorderFrom(static_cast<const Tnode*>(tree.Root()));
    NodeDistances nd{n, int(nodes.size()), Dense(nodes.size() * nodes.size(), 0.0)};
    std::vector<const Tnode*> byNumber(nodes.size());
    for (const Tnode* x : nodes)
        byNumber.at(std::size_t(NodeNumber(*x, n))) = x;
    // The distance of every ancestor of a (a included) from a, then the first ancestor of b
    // in that table is their meeting node.
    for (int a = 0; a < nd.nNodes; ++a) {
        std::map<const Tnode*, double> up;
        double s = 0;
        for (const Tnode* x = byNumber[std::size_t(a)]; x && x != tree.TreeRoot.get();
             s += x->BLength, x = x->parent)
            up[x] = s;
        for (int b = 0; b < nd.nNodes; ++b) {
            double t = 0;
            const Tnode* y = byNumber[std::size_t(b)];
            while (!up.count(y)) {
                t += y->BLength;
                y = y->parent;
            }
            nd.d[std::size_t(a) * nd.nNodes + b] = t + up[y];
        }
    }
    return nd;
}

Dense CovarianceFrom(const NodeDistances& nd, int origin) {
    const int n = nd.n;
    Dense c(std::size_t(n) * n);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            c[std::size_t(i) * n + j] = (nd.at(origin, i) + nd.at(origin, j) - nd.at(i, j)) / 2;
    return c;
}

Dense Inverse(Dense a, int n) {
    Dense inv(std::size_t(n) * n, 0.0);
    for (int i = 0; i < n; ++i)
        inv[std::size_t(i) * n + i] = 1;
    for (int col = 0; col < n; ++col) {
        int pivot = col;
        for (int r = col + 1; r < n; ++r)
            if (std::fabs(a[std::size_t(r) * n + col]) > std::fabs(a[std::size_t(pivot) * n + col]))
                pivot = r;
        if (std::fabs(a[std::size_t(pivot) * n + col]) < 1e-300)
            throw std::runtime_error("singular");
        for (int k = 0; k < n; ++k) {
            std::swap(a[std::size_t(col) * n + k], a[std::size_t(pivot) * n + k]);
            std::swap(inv[std::size_t(col) * n + k], inv[std::size_t(pivot) * n + k]);
        }
        const double d = a[std::size_t(col) * n + col];
        for (int k = 0; k < n; ++k) {
            a[std::size_t(col) * n + k] /= d;
            inv[std::size_t(col) * n + k] /= d;
        }
        for (int r = 0; r < n; ++r) {
            if (r == col) continue;
            const double f = a[std::size_t(r) * n + col];
            for (int k = 0; k < n; ++k) {
                a[std::size_t(r) * n + k] -= f * a[std::size_t(col) * n + k];
                inv[std::size_t(r) * n + k] -= f * inv[std::size_t(col) * n + k];
            }
        }
    }
    return inv;
}

Dense DenseInverseRoot(const Dense& C, int n) {
    Tmatrix A("C", Tkind::Rectangular, n, n), E("E", Tkind::Rectangular, n, n);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            A.Putij(i + 1, j + 1, C[std::size_t(i) * n + j]);
    TVect d(n);
    EigenSym(n, A, E, d);
    Dense root(std::size_t(n) * n, 0.0);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            for (int l = 0; l < n; ++l)
                root[std::size_t(i) * n + j] +=
                    E.Getij(i + 1, l + 1) * E.Getij(j + 1, l + 1) / std::sqrt(d.geti(l + 1));
    return root;
}

std::vector<double> GlsMean(const Dense& W, const TipData& X, double* sumW) {
    const int n = X.nTips, p = X.nVars();
    std::vector<double> colSums(std::size_t(n), 0.0); // 1' W
    double total = 0;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            colSums[std::size_t(j)] += W[std::size_t(i) * n + j];
    for (double s : colSums)
        total += s;
    std::vector<double> mean(std::size_t(p), 0.0);
    for (int j = 0; j < n; ++j)
        for (int v = 0; v < p; ++v)
            mean[std::size_t(v)] += colSums[std::size_t(j)] * X.row(j)[v] / total;
    if (sumW) *sumW = total;
    return mean;
}

Dense CrossProducts(const Dense& W, const TipData& X, const std::vector<double>& mean) {
    const int n = X.nTips, p = X.nVars();
    Dense out(std::size_t(p) * p, 0.0);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            const double w = W[std::size_t(i) * n + j];
            for (int a = 0; a < p; ++a)
                for (int b = 0; b < p; ++b)
                    out[std::size_t(a) * p + b] += (X.row(i)[a] - mean[std::size_t(a)]) * w *
                                                   (X.row(j)[b] - mean[std::size_t(b)]);
        }
    return out;
}

Dense DenseWhitened(const TAdditiveTree& tree, const TipData& X) {
    const int n = X.nTips, p = X.nVars();
    const Dense C = CovarianceFrom(AllDistances(tree), PhyloTreeOf(tree).root);
    const std::vector<double> a = GlsMean(Inverse(C, n), X);
    const Dense root = DenseInverseRoot(C, n);
    Dense out(std::size_t(n) * p, 0.0);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            for (int v = 0; v < p; ++v)
                out[std::size_t(i) * p + v] +=
                    root[std::size_t(i) * n + j] * (X.row(j)[v] - a[std::size_t(v)]);
    return out;
}

TipData RandomTips(int n, int landmarks, unsigned seed) {
    std::mt19937 gen(seed);
    std::normal_distribution<double> z(0.0, 1.0);
    TipData t{n, landmarks, 2, {}};
    for (int i = 0; i < n * landmarks * 2; ++i)
        t.values.push_back(z(gen));
    return t;
}

TipData BrownianTips(const PhyloTree& t, int landmarks, unsigned seed) {
    std::mt19937 gen(seed);
    std::normal_distribution<double> z(0.0, 1.0);
    const int p = 2 * landmarks;
    std::vector<double> node(std::size_t(t.nNodes()) * p, 0.0);
    for (auto it = t.upward.rbegin(); it != t.upward.rend(); ++it)
        for (int c : t.childrenOf(*it))
            for (int j = 0; j < p; ++j)
                node[std::size_t(c) * p + j] =
                    node[std::size_t(*it) * p + j] + std::sqrt(t.length[std::size_t(c)]) * z(gen);
    TipData X{t.nTips, landmarks, 2, {}};
    X.values.assign(node.begin(), node.begin() + std::size_t(t.nTips) * p);
    return X;
}

PhyloTree Relabelled(const PhyloTree& t, const std::vector<int>& newTip) {
    std::vector<int> newNode(static_cast<std::size_t>(t.nNodes())), inner;
    for (int u = t.nTips; u < t.nNodes(); ++u)
        if (u != t.root) inner.push_back(u);
    for (int u = 0; u < t.nTips; ++u)
        newNode[std::size_t(u)] = newTip[std::size_t(u)];
    newNode[std::size_t(t.root)] = t.root;
    for (std::size_t i = 0; i < inner.size(); ++i)
        newNode[std::size_t(inner[i])] = inner[inner.size() - 1 - i];
    std::vector<int> parent(std::size_t(t.nNodes()));
    std::vector<double> length(parent.size());
    for (int u = 0; u < t.nNodes(); ++u) {
        const int p = t.parent[std::size_t(u)];
        parent[std::size_t(newNode[std::size_t(u)])] = p < 0 ? -1 : newNode[std::size_t(p)];
        length[std::size_t(newNode[std::size_t(u)])] = t.length[std::size_t(u)];
    }
    return MakePhyloTree(t.nTips, std::move(parent), std::move(length));
}

TipData RowsMoved(const TipData& X, const std::vector<int>& newTip) {
    TipData out = X;
    const std::size_t p = std::size_t(X.nVars());
    for (int i = 0; i < X.nTips; ++i)
        std::copy(X.row(i), X.row(i) + p,
                  out.values.begin() + std::ptrdiff_t(newTip[std::size_t(i)] * p));
    return out;
}

VariableTable ExampleVariables(int n, unsigned seed) {
    std::mt19937 gen(seed);
    std::normal_distribution<double> z(0.0, 1.0);
    VariableTable t{n, {{"x", {}, {}, {}}, {"g", {}, {}, {}}, {"h", {}, {}, {}}}};
    for (int i = 0; i < n; ++i) {
        t.columns[0].numbers.push_back(z(gen));
        t.columns[1].texts.push_back(i % 2 ? "b" : "a");
        t.columns[2].texts.push_back(std::string(1, char('p' + i % 3)));
    }
    return t;
}
