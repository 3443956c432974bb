/*
 * Groups the specimens by a table so that each group becomes one OTU, and undoes this. openGroups
 * reads and matches the table, then useSpecimens sets the data as read aside and puts copies of
 * the kept specimens in its place; clearGroups moves the originals back. Each change of the OTUs
 * frees the consensus results, and openGroups and clearGroups then have closeTreeOfOldOtus rematch
 * or close the tree before they tell the observers. Once specimens are aligned, makeGroupMeans
 * replaces specimen rows by group rows, and the save methods write what it left.
 */
#include "core/CsvCell.h"
#include "core/ElmkException.h"
#include "core/NumberFormat.h"
#include "core/SafeFile.h"
#include "core/TextReader.h"
#include "io/FileMessages.h"
#include "io/GroupTable.h"
#include "io/SpecimenWriters.h"
#include "session/GroupKeyColumn.h"
#include "session/GroupTableChecks.h"
#include "session/ReadSteps.h"
#include "session/Workspace.h"
#include "shape/GroupMeans.h"

#include <algorithm>
#include <set>

namespace {
std::string Trimmed(const std::string& s) {
    const size_t b = s.find_first_not_of(" \t");
    if (b == std::string::npos) return {};
    return s.substr(b, s.find_last_not_of(" \t") - b + 1);
}

// Gives 'A', 'B' for the report lines and messages, and empty text for no names.
std::string QuotedList(const std::vector<std::string>& names) {
    std::string list;
    for (const std::string& n : names)
        list += (list.empty() ? "'" : ", '") + n + "'";
    return list;
}

// Copies the specimens and leaves the source whole, so that the data as read can be selected from
// again. The indices count from 0 and must lie within the list.
std::unique_ptr<TdataList> KeepSpecimens(const TdataList& from, const std::vector<size_t>& keep) {
    auto list = std::make_unique<TdataList>();
    list->setAnyImages(from.AnyImages());
    for (size_t k : keep) {
        std::unique_ptr<TSpecimen> s;
        from[int(k)].CopyTo(s);
        list->Add(std::move(s));
    }
    return list;
}

TStringList KeepLabels(const TStringList& from, const std::vector<size_t>& keep) {
    TStringList labels;
    for (size_t k : keep)
        labels.push_back(from[k]);
    return labels;
}

// The groups of the kept specimens, renumbered in the order they first appear.
std::unique_ptr<TSpecimenGroups> KeepGroups(const TSpecimenGroups& from,
                                            const std::vector<size_t>& keep) {
    auto g = std::make_unique<TSpecimenGroups>();
    g->column = from.column;
    g->table = from.table;
    // -1 marks a group not met yet. With groupOf {2,0,2,1} and specimens 0, 2 and 3 kept, group 2
    // becomes 0 and group 1 becomes 1, giving {0,0,1}; old group 0 is gone.
    std::vector<int> renumbered(from.names.size(), -1);
    for (size_t k : keep) {
        // Each kept specimen must have a group, because its group number is used as an index here.
        int& n = renumbered[size_t(from.groupOf[k])];
        if (n < 0) {
            // The number is taken before the name is added, so it is the index the name will get.
            n = g->nGroups();
            g->names.push_back(from.names[size_t(from.groupOf[k])]);
        }
        g->groupOf.push_back(n);
        g->labels.push_back(from.labels[k]);
        // The table rows may be fewer than the specimens, or absent, so the index is checked.
        if (k < from.rows.size()) g->rows.push_back(from.rows[k]);
    }
    return g;
}

std::string UngroupedQuestion(size_t n) {
    return n == 1 ? "Leave out the 1 specimen without a group?"
                  : Format("Leave out the %d specimens without a group?", int(n));
}

// There must be at least one group, since the smallest and largest counts are read without a
// check.
void ReportGrouping(const AddProc& report, const TSpecimenGroups& g) {
    const std::vector<int> counts = g.counts();
    const auto [fewest, most] = std::minmax_element(counts.begin(), counts.end());
    report(Format("Specimens grouped by %s: %d specimens in %d groups (%d to %d per group)",
                  g.column, g.nGrouped(), g.nGroups(), *fewest, *most));
    std::vector<std::string> single;
    for (size_t k = 0; k < counts.size(); ++k)
        if (counts[k] == 1) single.push_back(g.names[k]);
    if (single.size() == 1) report("1 group with one specimen: " + QuotedList(single));
    if (single.size() > 1)
        report(Format("%d groups with one specimen: %s", int(single.size()), QuotedList(single)));
}

// What did not match, and the specimens without a group, as the message of a refused table.
std::string UngroupedMessage(size_t n, const std::vector<std::string>& mismatch) {
    std::string message = Format("%d %s without a group: leave %s out, or give %s a group in the "
                                 "table",
                                 int(n), n == 1 ? "specimen" : "specimens", n == 1 ? "it" : "them",
                                 n == 1 ? "it" : "them");
    for (const std::string& line : mismatch)
        message += "\n" + line;
    return message;
}
} // namespace

// Specimens are matched in the data as read if these were set aside, so a second table starts
// again from all specimens and not from those the first one kept. Up to the call of useSpecimens,
// an exception or an early return leaves the data, the groups and the tree as they were.
void Workspace::openGroups(const std::string& path, const GroupRequest& request) {
    if (!DataList) throw ElmkException("Open a data file before its group table");
    rememberFolder(path);
    Report("@H......... Groups .........");
    Report("Group table: " + path);
    // The table is read and matched whole before anything changes; its report lines describe
    // it as read and go to the report only when the grouping is kept.
    const TdataList& data = dataAsRead_ ? *dataAsRead_ : *DataList;
    const TDelimitedTable t = NamingFile(path, [&] {
        TextReader f(path);
        return ReadDelimitedTable(f);
    });
    std::vector<std::string> lines;
    const TGroupTable table = KeyedGroupTable(path, t, request, data, AskYesNo, lines);
    const TGroupKeyMatch m = MatchGroupKeys(table, data);
    lines.push_back(Format("Key column '%s' matched to the specimens' %s; group column '%s'",
                           table.keyColumn, m.byImage ? "image names" : "IDs", table.groupColumn));
    const std::vector<std::string> mismatch = GroupMismatchLines(m, table);
    lines.insert(lines.end(), mismatch.begin(), mismatch.end());
    const std::vector<bool> twoGroups =
        SpecimensOfTwoGroups(path, table, m, request, AskYesNo, lines);
    auto groups = std::make_unique<TSpecimenGroups>(GroupSpecimens(m, table));
    std::vector<size_t> keep;
    std::vector<std::string> ungrouped;
    for (size_t k = 0; k < groups->groupOf.size(); ++k) {
        // These specimens are already settled by SpecimensOfTwoGroups, so they are neither kept
        // nor counted among those without a group.
        if (twoGroups[k]) continue;
        if (groups->groupOf[k] >= 0)
            keep.push_back(k);
        else
            ungrouped.push_back(Trimmed(data[int(k)].ID()));
    }
    if (keep.empty())
        throw ElmkException(NamedMessage(path, "no specimen of the data has a group"));
    if (!ungrouped.empty()) {
        // A request to drop them skips the question. If there is nobody to ask, the answer counts
        // as no and the table is refused, with the mismatches in the message.
        if (!request.dropUngrouped && !(AskYesNo && AskYesNo(UngroupedQuestion(ungrouped.size()))))
            throw ElmkException(UngroupedMessage(ungrouped.size(), mismatch));
        lines.push_back(Format("Left out %d %s without a group: %s", int(ungrouped.size()),
                               ungrouped.size() == 1 ? "specimen" : "specimens",
                               QuotedList(ungrouped)));
    }
    // This counts specimens, not groups. Two specimens in one group pass, and the report then says
    // that a tree needs two OTUs.
    if (keep.size() < 2) {
        unmet("Need at least two specimens");
        return;
    }
    // From here on the grouping is kept, so the collected lines can go to the report.
    for (const std::string& line : lines)
        Report(line);
    const TSpecimenGroups& all = *groups;
    useSpecimens(keep, KeepGroups(all, keep));
    ReportGrouping(Report, *Groups);
    if (Groups->nGroups() < 2) Report("Only one group: a tree needs at least two OTUs");
    Report(" ");
    // This comes after useSpecimens because a tree is matched to the new OTUs. Observers are told
    // last, when data, labels and tree agree.
    const unsigned changes = closeTreeOfOldOtus();
    Observers.announce(changes | DataChanged | GroupsChanged | ConsensusChanged | FitChanged);
}

// Picks the column that identifies the specimens once the group column is known. Any other column
// is a candidate; without data or with a group column outside the table the result is -1.
int Workspace::groupKeyColumn(const TDelimitedTable& table, int group) const {
    if (!DataList || group < 0 || group >= int(table.header.size())) return -1;
    std::vector<int> candidates;
    for (int c = 0; c < int(table.header.size()); ++c)
        if (c != group) candidates.push_back(c);
    return ChooseKeyColumn(table, candidates, group, dataAsRead_ ? *dataAsRead_ : *DataList).column;
}

// The specimens `keep` of the data as read become the data, grouped or not.
void Workspace::useSpecimens(std::vector<size_t> keep, std::unique_ptr<TSpecimenGroups> groups) {
    // Only the first grouping sets the data aside. Later ones find it there and replace just the
    // selection, so `keep` always holds indices into the data as read.
    if (!dataAsRead_) {
        dataAsRead_ = std::move(DataList);
        labelsAsRead_ = std::move(OTULabels);
    }
    DataList = KeepSpecimens(*dataAsRead_, keep);
    Groups = std::move(groups);
    // Grouped OTUs take the names of the groups, ungrouped ones the labels of the kept specimens.
    OTULabels =
        std::make_unique<TStringList>(Groups ? Groups->names : KeepLabels(*labelsAsRead_, keep));
    // The two counts differ once there are groups: 12 specimens in 3 groups make nSpecimens 12 and
    // nOTUs 3.
    nSpecimens = DataList->Count();
    nOTUs = int(OTULabels->size());
    GroupLabel = Groups ? Format("Groups: %s (%d groups)", Groups->column, Groups->nGroups()) : "";
    InputCaption = Format("Input: n=%d, p= %d", nSpecimens, nLM);
    // Consensus results belong to the specimens they were made from, so they cannot outlive the
    // change.
    freeConsensusResults();
}

void Workspace::clearGroups() {
    // Without data set aside there is nothing to restore, and neither the tree nor the results are
    // touched.
    if (!dataAsRead_) return;
    // Moving the data back leaves dataAsRead_ null, which tells the next grouping to set the data
    // aside afresh.
    DataList = std::move(dataAsRead_);
    OTULabels = std::move(labelsAsRead_);
    Groups.reset();
    GroupLabel.clear();
    nSpecimens = nOTUs = DataList->Count();
    InputCaption = Format("Input: n=%d, p= %d", nSpecimens, nLM);
    freeConsensusResults();
    Report(Format("Groups cleared: the %d specimens as read are the OTUs", nSpecimens));
    const unsigned changes = closeTreeOfOldOtus();
    Observers.announce(changes | DataChanged | GroupsChanged | ConsensusChanged | FitChanged);
}

// New data: the groups and the specimens as read of the old data go.
void Workspace::forgetGroups() {
    // Unlike clearGroups, this restores nothing and leaves DataList and OTULabels alone.
    Groups.reset();
    GroupLabel.clear();
    dataAsRead_.reset();
    labelsAsRead_.reset();
    freeGroupResults();
}

// The OTUs changed: a tree matched to the old ones does not describe the new ones. Returns
// what changed of the tree.
unsigned Workspace::closeTreeOfOldOtus() {
    unsigned changes = 0;
    // An additive tree matched by name can be matched again to the new labels, so OTULabels must
    // be up to date before this call. Any other tree is freed, and without a tree the result is 0.
    if (additiveTreeByName_ && hasAdditiveTree()) {
        changes = matchAdditiveTreeAgain();
    } else if (TreeMx || hasAdditiveTree()) {
        freeTree();
        changes = TreeChanged;
        Report("The tree was closed: its tips were matched to the OTUs before this change; "
               "open it again");
    }
    // Applied even when there was no tree, because changed OTUs are like new data: Fit and the
    // plots go off until a new consensus. Facts() is taken after the tree was matched or freed.
    Commands.apply(SessionEvent::DataRead, Facts());
    return changes;
}

// Drops what makeGroupMeans made but not the grouping itself. With the distances empty, saveGroups
// has nothing to write.
void Workspace::freeGroupResults() {
    GroupMeans.reset();
    SpecimenWeightMatrix.reset();
    GroupDistances.clear();
}

// The OTUs of a tree being kept that have no tip (1-based numbers) leave the data.
void Workspace::leaveOutOtus(const std::vector<int>& otus) {
    const std::set<int> drop(otus.begin(), otus.end());
    // The names are collected before OTULabels is replaced, since the report at the end still
    // needs them.
    std::vector<std::string> names;
    for (int k : otus)
        names.push_back(Trimmed((*OTULabels)[size_t(k - 1)]));
    std::vector<size_t> keep;
    for (size_t k = 0; k < size_t(DataList->Count()); ++k) {
        // Turns a specimen into its OTU number, counted from 1. With groupOf {0,1,1,2} and OTU 2
        // dropped, specimens 0 and 3 stay, and KeepGroups renumbers their groups to 0 and 1.
        const int otu = Groups ? Groups->groupOf[k] + 1 : int(k + 1);
        if (!drop.count(otu)) keep.push_back(k);
    }
    std::vector<size_t> keepOtus;
    for (size_t k = 0; k < OTULabels->size(); ++k)
        if (!drop.count(int(k + 1))) keepOtus.push_back(k);
    // The data as read is not changed here, so with groups clearGroups brings the specimens left
    // out back.
    DataList = KeepSpecimens(*DataList, keep);
    if (Groups) Groups = KeepGroups(*Groups, keep);
    // The labels keep their order while KeepGroups renumbers by first appearance. The two agree
    // because groups made by KeepGroups are already in that order, and dropping whole groups does
    // not disturb it.
    OTULabels = std::make_unique<TStringList>(KeepLabels(*OTULabels, keepOtus));
    nSpecimens = DataList->Count();
    nOTUs = int(OTULabels->size());
    if (Groups) GroupLabel = Format("Groups: %s (%d groups)", Groups->column, Groups->nGroups());
    InputCaption = Format("Input: n=%d, p= %d", nSpecimens, nLM);
    freeConsensusResults();
    const char* kind = Groups ? (names.size() == 1 ? "group" : "groups")
                              : (names.size() == 1 ? "specimen" : "specimens");
    Report(Format("Left out %d %s that %s not in the tree: %s", int(names.size()), kind,
                  names.size() == 1 ? "is" : "are", QuotedList(names)));
    if (Groups) ReportGrouping(Report, *Groups);
}

// Each group's mean of the aligned specimens becomes its OTU; the weight matrix rows become
// the groups' means of their specimens' rows, which are the scores of the means, since partial
// warps and uniform scores are linear in the aligned coordinates.
void Workspace::makeGroupMeans() {
    // Needs groups, aligned specimens in the order of groupOf, and a weight matrix that still has
    // one row per specimen. A second call needs a new weight matrix from a consensus first, as
    // this one leaves one row per group.
    const TSpecimenGroups& g = *Groups;
    const int n = AlignedList->Count();
    const int p = nLM, k = 2;
    // One row of 2p numbers per specimen. With p = 3, the x of point 2 of the second specimen is
    // at 6 + 2 = 8.
    std::vector<double> rows(size_t(n) * size_t(p * k));
    for (int s = 0; s < n; ++s)
        for (int i = 1; i <= p; ++i)
            for (int d = 1; d <= k; ++d)
                rows[size_t(s) * size_t(p * k) + size_t((i - 1) * k + d - 1)] =
                    (*AlignedList)[s].getXY3(i, d);
    const TGroupMeans means = ComputeGroupMeans(rows, p * k, g.groupOf, g.nGroups());
    GroupMeans = std::make_unique<TdataList>();
    for (int j = 0; j < g.nGroups(); ++j)
        GroupMeans->Add(SpecimenFromRow(means.mean(j), p, k, g.names[size_t(j)]));
    // One distance per specimen, to the mean of its own group; saveGroups writes them.
    GroupDistances = means.distances;

    // The specimen rows are moved aside before WeightMatrix is made anew, so `w` stays valid while
    // the group rows are filled.
    SpecimenWeightMatrix = std::move(WeightMatrix);
    const Tmatrix& w = *SpecimenWeightMatrix;
    const int cols = w.nCols();
    std::vector<double> wRows(size_t(n) * size_t(cols));
    // Matrix rows count from 1 and the copied rows from 0, hence s - 1 here and j - 1 below.
    for (int s = 1; s <= n; ++s)
        std::copy_n(w.row(s), cols, wRows.data() + size_t(s - 1) * size_t(cols));
    const TGroupMeans wMeans = ComputeGroupMeans(wRows, cols, g.groupOf, g.nGroups());
    WeightMatrix = std::make_unique<Tmatrix>(w.comment(), Tkind::Rectangular, g.nGroups(), cols);
    for (int j = 1; j <= g.nGroups(); ++j)
        std::copy_n(wMeans.mean(j - 1), cols, WeightMatrix->row(j));
    WeightMatrix->RowLabs() = std::make_unique<TStringList>(g.names);
    // Column labels are copied because both matrices live on, each with its own; they may be
    // absent.
    if (w.ColLabs()) WeightMatrix->ColLabs() = std::make_unique<TStringList>(*w.ColLabs());

    Report("@HProcrustes variance within groups");
    Report(Format("%-30s %5s %14s", "group", "n", "variance"));
    for (int j = 0; j < g.nGroups(); ++j)
        Report(Format("%-30s %5d %14.8f", g.names[size_t(j)], means.counts[size_t(j)],
                      means.variances[size_t(j)]));
    Report(Format("The weight matrix has one row per group: %d rows", g.nGroups()));
    Report(" ");
}

bool Workspace::saveGroups(const std::string& path) {
    // The sizes agree only when makeGroupMeans has run for the present grouping. Otherwise the
    // result is false, before a file is opened.
    if (!Groups || GroupDistances.size() != Groups->groupOf.size()) return false;
    if (UpperExt(path) != ".CSV") throw ElmkException("File extension must be CSV.");
    SafeFile file(path);
    const char sep = CsvSeparator();
    // Sizes are per specimen, in the same order as the groups, the distances and the data, so one
    // index serves all four.
    const std::vector<double> sizes = centroidSizes().specimens;
    file.out() << "specimen" << sep << "group" << sep << "distance" << sep << "size\n";
    for (size_t k = 0; k < Groups->groupOf.size(); ++k)
        file.out() << CsvCell(Trimmed((*DataList)[int(k)].ID())) << sep
                   << CsvCell(Groups->names[size_t(Groups->groupOf[k])]) << sep
                   << FloatToStr(GroupDistances[k]) << sep << FloatToStr(sizes[k]) << '\n';
    // Reached only when every row was written; an exception before this skips both the commit and
    // the report line.
    file.commit();
    Report("Saving groups and distances to the group means to file: " + path);
    return true;
}

bool Workspace::saveGroupMeans(const std::string& path) {
    // There are no means until makeGroupMeans has run; false tells the caller that nothing was
    // saved.
    if (!GroupMeans) return false;
    SaveSpecimens(path, *GroupMeans);
    Report("Saving group means to file: " + path);
    return true;
}
