/*
 * Fits trees to the specimens of the data, so that OTU k of a tree is specimen k. ReadMatchedTree
 * takes a tree from a file, matches its tips, settles what may be left out or dropped, and only
 * then writes numbers and names into the nodes. MatchTreeAgain repeats the match by name for new
 * data, and MatchTreeMatrix does the same for a tree held as a matrix. All of them blank place
 * labels first and raise an error for tips or labels that can't be matched by name.
 */
#include "session/TreeFiles.h"

#include "core/ElmkException.h"
#include "core/NumberFormat.h"
#include "io/VnxLandmarks.h"
#include "tree/TipMatching.h"
#include "tree/TreeFile.h"
#include "tree/TreeMatrix.h"
#include "tree/TreePrune.h"

#include <algorithm>
#include <unordered_set>

namespace {
// The specimens' names, blank where the loader labelled a specimen by its place (an LMK file
// without ID= lines, a VNX matrix without row labels): such labels name nothing.
std::vector<std::string> SpecimenNames(const TStringList* OTULabels) {
    std::vector<std::string> names;
    // Without labels the list is empty, which callers take as having no names to match.
    if (!OTULabels) return names;
    for (size_t k = 0; k < OTULabels->size(); ++k) {
        const std::string& id = (*OTULabels)[k];
        // Both ways of labelling by place are tested against the specimen's own position: at k = 2
        // they are "2" and RowPlaceLabel(3). A blank is pushed, not skipped, to keep the index
        // equal to the specimen's.
        const bool placeLabel = id == std::to_string(k) || id == RowPlaceLabel(int(k + 1));
        names.push_back(placeLabel ? std::string() : id);
    }
    return names;
}

// Collects the nodes without descendants, in preorder. The walk starts below top.descend, so
// neither top nor that node is ever listed, and a tree without it gives no tips. The pointers
// belong to the tree and the order is the one the match results are indexed by.
std::vector<Tnode*> Tips(Tnode& top) {
    std::vector<Tnode*> tips;
    for (Tnode* n : PreorderFrom(top.descend ? top.descend->descend.get() : nullptr))
        if (!n->descend) tips.push_back(n);
    return tips;
}

std::vector<std::string> Labels(const std::vector<Tnode*>& tips) {
    std::vector<std::string> labels;
    for (const Tnode* t : tips)
        labels.push_back(t->name);
    return labels;
}

std::string HowMatched(const TTipMatch& m) {
    // The wording is built in two parts, so a loose match through the TRANSLATE list reads "by
    // their TRANSLATE names, ignoring case and taking '_' for a blank".
    std::string how = m.kind == TTipMatchKind::Number ? "by number"
                      : m.viaTranslate                ? "by their TRANSLATE names"
                                                      : "by name";
    if (m.kind == TTipMatchKind::NameLoose) how += ", ignoring case and taking '_' for a blank";
    return "Tree tips matched to specimens " + how;
}

std::string PruneQuestion(size_t n) {
    return n == 1 ? "Drop the 1 tip without data from the tree?"
                  : Format("Drop the %d tips without data from the tree?", int(n));
}

std::string LeaveOutQuestion(size_t n, const std::string& kind) {
    // The singular is made by cutting the last letter, "groups" to "group", so `kind` must be a
    // plural that differs from its singular by just that letter.
    const std::string one = kind.substr(0, kind.size() - 1);
    return n == 1 ? "Leave out the 1 " + one + " that is not in the tree?"
                  : Format("Leave out the %d %s that are not in the tree?", int(n), kind);
}

// The data's OTUs without a tip are left out when that is asked for or the user agrees, and
// something is left to match.
bool LeaveOutWanted(const TTipMatch& m, const TTreeMatchInput& in, size_t nSpecimens) {
    if (!in.mayLeaveOut || !m.byName() || m.specimensWithoutTip.empty()) return false;
    // Leaving out specimens wouldn't cure a double or ambiguous match, so nobody is asked and the
    // mismatch error follows.
    if (!m.matchedTwice.empty() || !m.ambiguous.empty()) return false;
    // At least two specimens must remain: of 5 specimens, 3 may be left out but not 4.
    if (nSpecimens - m.specimensWithoutTip.size() < 2) return false;
    return in.request.pruneData ||
           (in.askYesNo && in.askYesNo(LeaveOutQuestion(m.specimensWithoutTip.size(), in.otuKind)));
}

// The labels of the OTUs that are not left out (1-based numbers, ascending).
TStringList KeptLabels(const TStringList& labels, const std::vector<int>& leftOut) {
    TStringList kept;
    size_t next = 0;
    for (size_t k = 0; k < labels.size(); ++k) {
        // One cursor walks through leftOut, so the list must be ascending. With {2, 4}, the labels
        // A, B, C, D, E give A, C, E; with {4, 2} the second would be kept by mistake.
        if (next < leftOut.size() && size_t(leftOut[next]) == k + 1) {
            ++next;
            continue;
        }
        kept.push_back(labels[k]);
    }
    return kept;
}

std::string Trimmed(const std::string& s) {
    size_t b = s.find_first_not_of(" \t");
    if (b == std::string::npos) return {};
    return s.substr(b, s.find_last_not_of(" \t") - b + 1);
}

// Tips without data are dropped when that is all that keeps the tree from matching, and the
// request or the user's answer says so.
bool PruneWanted(const TTipMatch& m, const TTreeMatchInput& in) {
    // Tested before the question is put, so the user is not asked about pruning when the match
    // would fail all the same.
    if (m.tipsWithoutSpecimen.empty() || !m.matchesWhenPruned()) return false;
    return in.request.prune ||
           (in.askYesNo && in.askYesNo(PruneQuestion(m.tipsWithoutSpecimen.size())));
}

// Without a question to ask (the batch front end), a tree that only has tips too many names
// the option that drops them.
std::string PruneHint(const TTipMatch& m, const TTreeMatchInput& in) {
    // Silent when the user could be asked, and when dropping tips would not be enough to make the
    // tree match.
    if (in.askYesNo || !m.matchesWhenPruned() || m.tipsWithoutSpecimen.empty()) return {};
    return "\nRun with --prune-tree to drop the tips without a specimen.";
}

// Sets the tips' OTU numbers and, matched by name, their names. Returns the names of the OTUs
// for the exported files: the specimens' names, which the tips matched.
std::unique_ptr<TStringList> ApplyMatch(const TTipMatch& m, const std::vector<Tnode*>& tips,
                                        const std::vector<std::string>& specimens) {
    // m.otu and m.names are indexed like `tips`, so the list must be the one whose labels were
    // matched, in the same order.
    for (size_t i = 0; i < tips.size(); ++i)
        tips[i]->ID = m.otu[i];
    // Matched by number, the tips keep their names and no list is returned; the caller then
    // supplies the file's own names.
    if (!m.byName()) return nullptr;
    for (size_t i = 0; i < tips.size(); ++i)
        tips[i]->name = m.names[i];
    auto names = std::make_unique<TStringList>();
    for (const std::string& s : specimens)
        names->push_back(Trimmed(s));
    return names;
}

void DropTips(Tnode& top, const TTipMatch& m, const std::vector<Tnode*>& tips,
              const AddProc& report) {
    std::unordered_set<const Tnode*> drop;
    std::string names;
    for (size_t i : m.tipsWithoutSpecimen) {
        drop.insert(tips[i]);
        // The names are gathered before pruning and the set holds only addresses, so the report
        // afterwards does not touch the dropped nodes.
        names += (names.empty() ? "" : ", ") + m.names[i];
    }
    PruneTips(top, [&drop](const Tnode& t) { return drop.count(&t) > 0; });
    if (report)
        report(Format("Dropped %d %s without data from the tree: %s", int(drop.size()),
                      drop.size() == 1 ? "tip" : "tips", names));
}

// True when each label is a whole number from 1 up, in digits only, so "0", "-3" and "4a" fail. An
// empty list also counts as all numbers.
bool AllNumbers(const std::vector<std::string>& labels) {
    for (const std::string& s : labels) {
        int v = 0;
        if (s.empty() || s.find_first_not_of("0123456789") != std::string::npos ||
            !TryStrToInt(s, v) || v < 1)
            return false;
    }
    return true;
}
} // namespace

TMatchedTree ReadMatchedTree(const std::string& path, const TTreeMatchInput& in) {
    const AddProc& report = in.report;
    TTreeFile file = ReadTreeFile(path);
    TMatchedTree result;
    // A file without trees is no error: the result has a null top and just the TRANSLATE list, if
    // there is one.
    if (file.trees.empty()) {
        result.labels = std::move(file.TranslateLabels);
        return result;
    }
    const size_t k = FindTree(file, in.request.tree);
    if (report && (file.trees.size() > 1 || !in.request.tree.empty()))
        report(Format("The file holds %d trees; %s is used", int(file.trees.size()),
                      TreeTitle(file, k)));
    std::unique_ptr<Tnode> top = file.build(k);
    // These pointers lead into `top` and stay in use until DropTips, so the tree must not be
    // changed in between.
    const std::vector<Tnode*> tips = Tips(*top);
    const std::vector<std::string> labels = Labels(tips);
    std::vector<std::string> specimens = SpecimenNames(in.OTULabels);
    // Numbered tips can be read before any data, since they need no names to stand for OTUs.
    if (specimens.empty() && !AllNumbers(labels))
        throw ElmkException("The tips of this tree are names: open the data file first, so "
                            "that they can be matched to its specimens");

    TTipMatch m = MatchTips(labels, file.TranslateLabels.get(), specimens);
    if (LeaveOutWanted(m, in, specimens.size())) {
        result.leftOut = m.specimensWithoutTip;
        std::sort(result.leftOut.begin(), result.leftOut.end());
        const TStringList kept = KeptLabels(*in.OTULabels, result.leftOut);
        specimens = SpecimenNames(&kept);
        // Matched anew because the OTU numbers must count only the specimens that remain: with
        // specimen 2 of 5 left out, the former specimen 3 becomes OTU 2. leftOut keeps the numbers
        // of the full data.
        m = MatchTips(labels, file.TranslateLabels.get(), specimens);
    }
    const bool prune = PruneWanted(m, in);
    // Numbered tips left without data meet the tree's own checks later, as they always did.
    if (m.byName() && !(m.matchesWhenPruned() && (prune || m.tipsWithoutSpecimen.empty())))
        throw ElmkException(TipMismatchMessage(m, specimens) + PruneHint(m, in));

    result.labels = ApplyMatch(m, tips, specimens);
    if (!m.byName()) {
        result.labels = std::move(file.TranslateLabels);
        // The names of the numbers dropped go with them.
        if (prune && result.labels && result.labels->size() > specimens.size())
            result.labels->resize(specimens.size());
    }
    result.byName = m.byName();
    if (report) {
        report(HowMatched(m));
        if (m.translateReordered)
            report("The TRANSLATE numbers are not the order of the specimens; OTU k remains "
                   "specimen k of the data");
    }
    if (prune) DropTips(*top, m, tips, report);
    // Comes after the pruning, so that the numbers are given to the inner nodes that remain.
    NumberInnerNodes(*top);
    result.top = std::move(top);
    return result;
}

void MatchTreeAgain(Tnode& top, const TStringList& OTULabels, std::unique_ptr<TStringList>& labels,
                    const AddProc& report) {
    const std::vector<Tnode*> tips = Tips(top);
    const std::vector<std::string> specimens = SpecimenNames(&OTULabels);
    const TTipMatch m = MatchTipNames(Labels(tips), specimens);
    // Surplus tips are an error here even when dropping them would do. The test precedes
    // ApplyMatch, so on a mismatch the tree and `labels` stay as they were.
    if (!m.matchesWhenPruned() || !m.tipsWithoutSpecimen.empty())
        throw ElmkException(TipMismatchMessage(m, specimens));
    labels = ApplyMatch(m, tips, specimens);
    if (report) report(HowMatched(m));
}

void MatchTreeMatrix(TTree_mx& tree, const TStringList* OTULabels, const AddProc& report) {
    const std::vector<std::string> specimens = SpecimenNames(OTULabels);
    const TStringList* rowLabels = tree.RowLabel().get();
    const bool named = std::any_of(specimens.begin(), specimens.end(),
                                   [](const std::string& s) { return !s.empty(); });
    // Falls back on numbers when there are no row labels, no specimen has a real name, or the
    // labels are themselves numbers; the matrix is then left unchanged.
    if (!rowLabels || !named || AllNumbers(*rowLabels)) {
        if (report) report(HowMatched(TTipMatch{}));
        return;
    }
    const TTipMatch m = MatchTipNames(*rowLabels, specimens);
    if (!m.matchesWhenPruned() || !m.tipsWithoutSpecimen.empty())
        throw ElmkException(TipMismatchMessage(m, specimens));
    // Label k named OTU k of the file; it is now specimen m.otu[k].
    for (int i = 1; i <= tree.nOTUs(); ++i)
        tree.putIi(m.otu[size_t(tree.getIi(i) - 1)], i);
    auto names = std::make_unique<TStringList>();
    for (const std::string& s : specimens)
        names->push_back(Trimmed(s));
    // Replaces the list that rowLabels points to, so rowLabels must not be used from here on. The
    // new names stand in specimen order, which is what the renumbered entries refer to.
    tree.RowLabel() = std::move(names);
    if (report) {
        report(HowMatched(m));
        // Ascending numbers mean that the labels already followed the specimens; the note is for
        // the case where entries changed their order.
        if (!std::is_sorted(m.otu.begin(), m.otu.end()))
            report("The row labels are not in the order of the specimens; OTU k remains "
                   "specimen k of the data");
    }
}

// Titles come in file order, so title k belongs to the tree that a request by number calls k + 1.
// The trees are not built or matched for this.
std::vector<std::string> TreeTitles(const std::string& path) {
    TTreeFile file = ReadTreeFile(path);
    std::vector<std::string> titles;
    for (size_t k = 0; k < file.trees.size(); ++k)
        titles.push_back(TreeTitle(file, k));
    return titles;
}
