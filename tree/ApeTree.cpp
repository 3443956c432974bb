#include "tree/ApeTree.h"

#include "core/ElmkException.h"
#include "core/NumberFormat.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <unordered_map>

namespace {

// A tree in the form both writers share: children in the order the text lists them.
struct PlainNode {
    int otu = 0; // a tip's OTU number
    int htu = 0; // an internal node's HTU number; 0 when it stands for none
    bool tip = false;
    double length = 0; // of the branch above the node
    std::vector<int> children;
};

struct PlainTree {
    std::vector<PlainNode> nodes;
    int root = 0;
    bool lengths = true;
};

std::string LengthText(double x) {
    char buffer[32];
    // 15 significant digits, as the other result files give their values.
    const auto end =
        std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::general, 15).ptr;
    return std::string(buffer, end);
}

void AddNodeText(const PlainTree& t, int i, const TTipName& tipName, std::string& s) {
    const PlainNode& node = t.nodes[size_t(i)];
    if (node.tip)
        s += NewickName(tipName(node.otu));
    else if (node.htu > 0)
        s += NewickName(HtuLabel(node.htu));
    if (t.lengths && i != t.root) {
        s += ':';
        s += LengthText(node.length);
    }
}

// Numbers the nodes and writes the text in one walk, so that the numbers follow the text: tips
// as they are named, internal nodes as their "(" opens. No recursion: trees may be 100,000 deep.
TApeTree Finish(const PlainTree& t, int nOTUs, int nHTUs, const TTipName& tipName) {
    TApeTree out;
    out.otuNode.assign(size_t(std::max(nOTUs, 0)), 0);
    out.htuNode.assign(size_t(std::max(nHTUs, 0)), 0);
    for (const PlainNode& node : t.nodes)
        out.nTips += node.tip ? 1 : 0;
    int nextTip = 1, nextInner = out.nTips + 1;
    auto number = [&](int i) {
        const PlainNode& node = t.nodes[size_t(i)];
        if (node.tip) {
            if (node.otu >= 1 && node.otu <= nOTUs) out.otuNode[size_t(node.otu - 1)] = nextTip;
            ++nextTip;
        } else {
            if (node.htu >= 1 && node.htu <= nHTUs) out.htuNode[size_t(node.htu - 1)] = nextInner;
            ++nextInner;
        }
    };
    struct Frame {
        int node;
        size_t next;
    };
    std::string& s = out.newick;
    std::vector<Frame> stack;
    number(t.root);
    if (t.nodes[size_t(t.root)].tip)
        AddNodeText(t, t.root, tipName, s);
    else {
        s += '(';
        stack.push_back({t.root, 0});
    }
    while (!stack.empty()) {
        Frame& f = stack.back();
        const PlainNode& node = t.nodes[size_t(f.node)];
        if (f.next == node.children.size()) {
            s += ')';
            AddNodeText(t, f.node, tipName, s);
            stack.pop_back();
            continue;
        }
        if (f.next > 0) s += ',';
        const int child = node.children[f.next++];
        number(child);
        if (t.nodes[size_t(child)].tip) {
            AddNodeText(t, child, tipName, s);
        } else {
            s += '(';
            stack.push_back({child, 0});
        }
    }
    s += ";\n";
    return out;
}

struct Interval {
    int first, last, htu;
};

// The clusters as runs of positions of the tree matrix, widest first among those that start
// together, so that each follows the runs that hold it.
std::vector<Interval> ClusterIntervals(const TTree_mx& tree, const TSet_matrix& clusters) {
    std::vector<int> position(size_t(tree.nOTUs() + 1), 0);
    for (int p = 1; p <= tree.nOTUs(); ++p) {
        const int otu = tree.getIi(p);
        if (otu >= 1 && otu <= tree.nOTUs()) position[size_t(otu)] = p;
    }
    std::vector<Interval> runs;
    for (int h = 1; h <= clusters.nSets(); ++h) {
        const TSet& set = clusters.Geti(h);
        int first = 0, last = 0;
        if (!set.RunPositions(first, last)) {
            const std::vector<int> members = set.Members();
            if (members.empty()) continue; // an HTU the fit did not form
            first = tree.nOTUs() + 1;
            for (int otu : members) {
                const int p = otu <= tree.nOTUs() ? position[size_t(otu)] : 0;
                first = std::min(first, p);
                last = std::max(last, p);
            }
            if (first < 1 || last - first + 1 != int(members.size()))
                throw ElmkException(Format("Cluster %d is not a run of the tree's OTUs", h));
        }
        runs.push_back({first, last, h});
    }
    std::sort(runs.begin(), runs.end(), [](const Interval& a, const Interval& b) {
        return a.first != b.first ? a.first < b.first : a.last > b.last;
    });
    return runs;
}

} // namespace

std::string HtuLabel(int h) {
    return "HTU " + std::to_string(h);
}

std::string NewickName(const std::string& name) {
    const bool plain = !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.' || c == '-';
    });
    if (plain) return name;
    std::string quoted = "'";
    for (char c : name) {
        if (c == '\'') quoted += '\'';
        quoted += c;
    }
    return quoted + "'";
}

TApeTree ApeTreeOfAdditive(const TAdditiveTree& tree, const TTipName& tipName) {
    const Tnode* root = tree.Root();
    if (!root) throw ElmkException("No tree to write");
    PlainTree t;
    std::unordered_map<const Tnode*, int> index;
    const std::vector<const Tnode*> order = PreorderFrom(root);
    t.nodes.resize(order.size());
    for (size_t i = 0; i < order.size(); ++i)
        index[order[i]] = int(i);
    for (size_t i = 0; i < order.size(); ++i) {
        const Tnode& n = *order[i];
        PlainNode& p = t.nodes[i];
        p.tip = !n.hasChildren();
        p.otu = p.tip ? n.ID : 0;
        p.htu = p.tip ? 0 : (n.ID <= 0 ? 1 - n.ID : 0);
        p.length = n.BLength;
        for (const Tnode* c = n.descend.get(); c; c = c->sib.get())
            p.children.push_back(index.at(c));
    }
    t.root = 0;
    return Finish(t, tree.nTreeOTUs, tree.nHTUs(), tipName);
}

TApeTree ApeTreeOfUltrametric(const TTree_mx& tree, const TSet_matrix& clusters,
                              const TTipName& tipName) {
    const int n = tree.nOTUs();
    PlainTree t;
    t.lengths = tree.mx_type() == 5;
    std::vector<double> level(1, 0.0); // by node; tips stay at 0
    t.nodes.emplace_back();            // a top node, used when no cluster holds every tip
    std::vector<int> last(1, n);       // by node: the last position it covers
    std::vector<int> stack{0};
    const std::vector<Interval> runs = ClusterIntervals(tree, clusters);
    size_t next = 0;
    auto addChild = [&](int parent, PlainNode node, int lastPosition) {
        const int i = int(t.nodes.size());
        PlainNode& p = t.nodes[size_t(parent)];
        if (!p.children.empty()) {
            // the junction between the previous child and this one
            const int before = last[size_t(p.children.back())];
            level[size_t(parent)] = std::max(level[size_t(parent)], tree.getLi(before));
        }
        p.children.push_back(i);
        t.nodes.push_back(std::move(node));
        level.push_back(0.0);
        last.push_back(lastPosition);
        return i;
    };
    for (int p = 1; p <= n; ++p) {
        while (stack.size() > 1 && last[size_t(stack.back())] < p)
            stack.pop_back();
        for (; next < runs.size() && runs[next].first == p; ++next) {
            PlainNode node;
            node.htu = runs[next].htu;
            stack.push_back(addChild(stack.back(), std::move(node), runs[next].last));
        }
        PlainNode tip;
        tip.tip = true;
        tip.otu = tree.getIi(p);
        addChild(stack.back(), std::move(tip), p);
    }
    // The top node is left out when a single cluster holds every tip.
    const std::vector<int>& top = t.nodes[0].children;
    t.root = top.size() == 1 && !t.nodes[size_t(top[0])].tip ? top[0] : 0;
    for (size_t i = 0; i < t.nodes.size(); ++i)
        for (int c : t.nodes[i].children)
            t.nodes[size_t(c)].length = level[i] - level[size_t(c)];
    return Finish(t, n, clusters.nSets(), tipName);
}
