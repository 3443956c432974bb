/*
 * Turns the text name of a point into its place on a laid-out tree, and two such points into a
 * path that runs down from one to the other. The prefix picks the route: a node is checked against
 * the vertical segments, while an OTU or branch name first becomes a child number and then the
 * horizontal segment that carries this child. Both public lookups run through one routine and
 * differ only in their label lists and in how a branch writes a node as its child. A name that
 * fails a check ends in an exception that quotes it whole.
 */
#include "plot/layout/TreePoints.h"

#include "core/ElmkException.h"
#include "core/NumberFormat.h"
#include "plot/layout/FrameWeights.h"
#include "plot/layout/TreePath.h"
#include "tree/TipMatching.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace {
[[noreturn]] void fail(const std::string& where, const std::string& why) {
    throw ElmkException("'" + where + "' " + why);
}

// At most nine digits are accepted, so the value stays below 1000000000 and std::stoi cannot
// overflow a 32-bit int. Signs, blanks and the empty string are refused.
bool allDigits(const std::string& s) {
    return !s.empty() && s.size() < 10 &&
           std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The result is the 1-based position, which leaves 0 free for "not found"; a null list counts as
// one without the name. Of duplicate labels the first wins.
int labelIndex(const TStringList* labels, const std::string& name) {
    if (!labels) return 0;
    auto it = std::find(labels->begin(), labels->end(), name);
    return it == labels->end() ? 0 : int(it - labels->begin()) + 1;
}

// The names a plot knows its OTUs by: its OTU count and label lists, looked up in order; and how
// its branches name node K as their child (TU = htuOffset - K).
struct PointNames {
    int nOTUs;
    std::vector<const TStringList*> labels;
    int htuOffset;
};

// A name that matches no label exactly is compared as tips are matched to specimens: ignoring
// case and taking '_' for a blank. 0 when none matches; a name of several OTUs is refused.
int looseLabelIndex(const std::string& where, const std::string& name, const PointNames& names) {
    const std::string key = LooseName(name);
    // The first list with a hit decides. Ambiguity is judged within one list, so an OTU spelled
    // alike in two lists is not refused.
    for (const TStringList* list : names.labels) {
        if (!list) continue;
        std::vector<int> hits;
        // Labels past the OTU count are ignored, so a list longer than the tree cannot yield a
        // number outside it.
        for (size_t i = 0; i < list->size() && int(i) < names.nOTUs; ++i)
            if (LooseName((*list)[i]) == key) hits.push_back(int(i) + 1);
        if (hits.size() > 1)
            fail(where, Format("names %d OTUs (otu:%d and otu:%d): give the number",
                               int(hits.size()), hits[0], hits[1]));
        if (hits.size() == 1) return hits[0];
    }
    return 0;
}

// " (did you mean 'x'?)" for the closest label within two edits, else empty.
std::string closestLabel(const std::string& name, const PointNames& names) {
    const std::string key = LooseName(name);
    // Starting at 3 with a strict comparison admits distances 0 to 2 and keeps the earliest of
    // equally close labels.
    size_t best = 3;
    std::string closest;
    for (const TStringList* list : names.labels)
        for (size_t i = 0; list && i < list->size() && int(i) < names.nOTUs; ++i) {
            const size_t d = EditDistance(key, LooseName((*list)[i]));
            if (d < best) {
                best = d;
                closest = (*list)[i];
            }
        }
    return best < 3 ? " (did you mean '" + closest + "'?)" : std::string();
}

int otuNumber(const std::string& where, const std::string& name, const PointNames& names) {
    int n = names.nOTUs;
    // Digits are taken as a number before any label is looked at: "12" means OTU 12, even where
    // another OTU is labelled "12".
    if (allDigits(name)) {
        int k = std::stoi(name);
        if (k < 1 || k > n) fail(where, Format("names no OTU of the tree (otu:1 .. otu:%d)", n));
        return k;
    }
    int k = 0;
    // An exact match in any list goes before a loose match in any list; once k is set, the later
    // lists are passed over.
    for (const TStringList* list : names.labels)
        if (k == 0) k = labelIndex(list, name);
    if (k == 0) k = looseLabelIndex(where, name, names);
    // Exact matches are not limited to the OTU count above, so this check refuses a label past the
    // end as well as a 0.
    if (k < 1 || k > n) fail(where, "names no OTU of the tree" + closestLabel(name, names));
    return k;
}

int htuNumber(const std::string& where, const std::string& text, const TDendrogram& d) {
    int count = d.VertLines.Count();
    if (!allDigits(text)) fail(where, "names no node: K in htu:K is a number");
    int k = std::stoi(text);
    if (k < 1 || k > count)
        fail(where, Format("names no node of the tree (htu:1 .. htu:%d)", count));
    return k;
}

// The branch whose child is `tu` (an OTU number, or minus a node number).
int branchTo(const TDendrogram& d, int tu) {
    // Gives the first branch with this child, or 0 when no branch leads to it, as for the root.
    // Callers must test for 0, because segment numbers start at 1.
    for (int h = 1; h <= d.HorizLines.Count(); ++h)
        if (d.HorizLines.Line(h).TU == tu) return h;
    return 0;
}

double proportion(const std::string& where, std::string text) {
    // std::from_chars knows only the point as decimal sign, whatever the locale, so "0,25" is
    // first made into "0.25".
    std::replace(text.begin(), text.end(), ',', '.');
    double p = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), p);
    // The end test refuses trailing text such as "0.5x". The finiteness test is needed because
    // from_chars also reads "nan", which would slip through both comparisons of the range check
    // below.
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(p))
        fail(where, "has no proportion: P in branch:NODE:P is a number from 0 to 1");
    if (p < 0 || p > 1) fail(where, "has a proportion outside 0 .. 1");
    return p;
}

// The child a node point names: an OTU number, or minus a node number.
int childOf(const std::string& where, const std::string& node, const TDendrogram& d,
            const PointNames& names) {
    if (node.rfind("htu:", 0) == 0) return names.htuOffset - htuNumber(where, node.substr(4), d);
    if (node.rfind("otu:", 0) == 0) return otuNumber(where, node.substr(4), names);
    fail(where, "names no node: NODE in branch:NODE:P is htu:K or otu:K");
}

TTreePoint branchPoint(int h, double p, const TDendrogram& d) {
    const THorizLine& line = d.HorizLines.Line(h);
    // The signed difference lets the same formula serve a branch drawn leftward: x1 = 300, x2 =
    // 100 and p = 0.25 give 300 - 50 = 250.
    return {false, h, p, line.x1 + nearest(p * (line.x2 - line.x1)), line.Y};
}

TTreePoint NamedPoint(const std::string& where, const TDendrogram& d, const PointNames& names) {
    if (where.rfind("htu:", 0) == 0) {
        int k = htuNumber(where, where.substr(4), d);
        const TVertLine& v = d.VertLines.Line(k);
        return {true, k, 0.0, v.X, (v.y1 + v.y2) / 2};
    }
    if (where.rfind("otu:", 0) == 0) {
        // An OTU has no vertical segment of its own, so its point is the child end of its branch,
        // at proportion 1.
        int h = branchTo(d, otuNumber(where, where.substr(4), names));
        if (h == 0) fail(where, "names no OTU of the tree");
        return branchPoint(h, 1.0, d);
    }
    if (where.rfind("branch:", 0) == 0) {
        // The last colon splits off P, so an OTU label may itself contain colons. In
        // "branch:otu:A:0.5" it is at position 12, and the five characters from position 7 give
        // "otu:A".
        size_t colon = where.rfind(':');
        // Position 6 is the colon of the prefix itself, and 7 would leave NODE empty.
        if (colon <= 7) fail(where, "is not branch:NODE:P");
        double p = proportion(where, where.substr(colon + 1));
        int child = childOf(where, where.substr(7, colon - 7), d, names);
        // A child of 0 stands for the root and is not searched for. With an offset of 1, for
        // example, htu:1 gives 1 - 1 = 0.
        int h = child == 0 ? 0 : branchTo(d, child);
        if (h == 0) fail(where, "names the root, which has no branch above it");
        return branchPoint(h, p, d);
    }
    fail(where, "is no point of the tree: use htu:K, otu:K, otu:NAME or branch:NODE:P");
}
} // namespace

TTreePoint NamedTreePoint(const std::string& where, const TDendrogram& d, const TTree_mx& tree,
                          const TStringList* otuLabels) {
    return NamedPoint(where, d, {tree.nOTUs(), {tree.RowLabel(), otuLabels}, kTreePlotHTUOffset});
}

TTreePoint NamedGraphPoint(const std::string& where, const TDendrogram& d, int nOTUs,
                           const std::vector<const TStringList*>& labels) {
    return NamedPoint(where, d, {nOTUs, labels, kGraphPlotHTUOffset});
}

// Works without a tree, so it tests only prefixes, the digits after htu: and the proportion.
// "htu:0" and any text after "otu:" pass here and are judged by the lookup. The proportion is
// tested before the node, as in NamedPoint, so a name wrong in both gets the same message from
// either.
void CheckPointName(const std::string& where) {
    const auto node = [&where](const std::string& name, const char* notANode) {
        if (name.rfind("htu:", 0) == 0 && !allDigits(name.substr(4)))
            fail(where, "names no node: K in htu:K is a number");
        if (name.rfind("htu:", 0) != 0 && name.rfind("otu:", 0) != 0) fail(where, notANode);
    };
    if (where.rfind("branch:", 0) != 0)
        return node(where, "is no point of the tree: use htu:K, otu:K, otu:NAME or branch:NODE:P");
    const size_t colon = where.rfind(':');
    if (colon <= 7) fail(where, "is not branch:NODE:P");
    proportion(where, where.substr(colon + 1));
    node(where.substr(7, colon - 7), "names no node: NODE in branch:NODE:P is htu:K or otu:K");
}

std::unique_ptr<TVisFrame> FrameAtPoint(const TTreePoint& p, int nLM) {
    auto f = std::make_unique<TVisFrame>(nLM);
    f->Vert = p.vertical;
    f->Num = p.number;
    f->X = p.x;
    f->Y = p.y;
    f->Prop = p.proportion;
    return f;
}

std::unique_ptr<TVisSeqList> PathBetween(const TTreePoint& from, const TTreePoint& to,
                                         const TDendrogram& d, const TSet_matrix& Clusters,
                                         int nLM) {
    auto seq = std::make_unique<TVisSeqList>();
    // Both ends must be in the list before BuildPath runs, since it starts from the first frame
    // and inserts before the last. The scroll of 0 keeps the frames in the coordinates of the
    // given points.
    seq->Add(FrameAtPoint(from, nLM));
    seq->Add(FrameAtPoint(to, nLM));
    bool samePoint = from.vertical == to.vertical && from.number == to.number;
    bool below = BuildPath(*seq, d.HorizLines, d.VertLines, Clusters, 0);
    // On a shared segment the order along it decides instead of the walk's result: on one branch
    // 0.2 to 0.7 is a path, while 0.7 to 0.2 and equal proportions give null, as does a node
    // paired with itself.
    if (samePoint) below = !from.vertical && to.proportion > from.proportion;
    if (!below) return nullptr;
    return seq;
}
