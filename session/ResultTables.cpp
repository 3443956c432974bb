/*
 * Builds the row, column and node names that go with saved tables, and saves the fitted tree as
 * Newick text. Names come from the OTU labels, node numbers from a tree that is built anew at each
 * call and is null when none is fitted. The joined names list OTUs first and HTUs after them, so a
 * table that uses them must stack its rows in that order.
 */
#include "core/NumberFormat.h"
#include "core/SafeFile.h"
#include "session/Workspace.h"

namespace {
// The IDs of the data come with the blanks of their file.
std::string Trimmed(const std::string& s) {
    const size_t first = s.find_first_not_of(" \t");
    // A string of blanks ends here, since substr from npos would throw.
    if (first == std::string::npos) return {};
    return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}
} // namespace

std::vector<std::string> Workspace::otuRowNames() const {
    // The first source present gives the count: weight matrix, then groups, then data; with none
    // of them the list is empty.
    const int n = WeightMatrix ? WeightMatrix->nRows()
                  : Groups     ? Groups->nGroups()
                  : DataList   ? DataList->Count()
                               : 0;
    std::vector<std::string> names;
    names.reserve(size_t(n));
    for (int i = 1; i <= n; ++i) {
        const std::string* id =
            OTULabels && size_t(i) <= OTULabels->size() ? &(*OTULabels)[size_t(i - 1)] : nullptr;
        const std::string name = id ? Trimmed(*id) : std::string();
        // A label that is absent or blank still yields a name from its 1-based position, such as
        // "OTU 3".
        names.push_back(!name.empty() ? name : Format("OTU %d", i));
    }
    return names;
}

std::unique_ptr<TApeTree> Workspace::fittedApeTree() const {
    if (!HTUWeightMatrix) return nullptr;
    const std::vector<std::string> names = otuRowNames();
    auto tipName = [&names](int k) {
        return k >= 1 && size_t(k) <= names.size() ? names[size_t(k - 1)] : Format("OTU %d", k);
    };
    // The ultrametric tree takes precedence when both kinds are present.
    if (TreeMx && Clusters)
        return std::make_unique<TApeTree>(ApeTreeOfUltrametric(*TreeMx, *Clusters, tipName));
    if (hasAdditiveTree())
        return std::make_unique<TApeTree>(ApeTreeOfAdditive(AdditiveTree, tipName));
    return nullptr;
}

TTableNames Workspace::otuTableNames(std::vector<std::string> columns) const {
    return {otuRowNames(), std::move(columns), {}};
}

TTableNames Workspace::htuTableNames(int rows, std::vector<std::string> columns) const {
    TTableNames names{{}, std::move(columns), {}};
    const std::unique_ptr<TApeTree> tree = fittedApeTree();
    for (int h = 1; h <= rows; ++h) {
        names.rows.push_back(HtuLabel(h));
        // Without a tree the node list stays empty; with one it gets an entry per row, 0 for a row
        // beyond the tree's HTUs.
        if (tree)
            names.nodes.push_back(size_t(h) <= tree->htuNode.size() ? tree->htuNode[size_t(h - 1)]
                                                                    : 0);
    }
    return names;
}

TTableNames Workspace::allTableNames(int htuRows, std::vector<std::string> columns) const {
    TTableNames names = otuTableNames(std::move(columns));
    const TTableNames htus = htuTableNames(htuRows, {});
    const std::unique_ptr<TApeTree> tree = fittedApeTree();
    names.rows.insert(names.rows.end(), htus.rows.begin(), htus.rows.end());
    if (tree) {
        // The HTU rows are already appended, so they are subtracted again: with 5 OTUs and 4 HTUs,
        // 9 - 4 = 5 OTU nodes come first.
        for (size_t i = 0; i < names.rows.size() - htus.rows.size(); ++i)
            names.nodes.push_back(i < tree->otuNode.size() ? tree->otuNode[i] : 0);
        names.nodes.insert(names.nodes.end(), htus.nodes.begin(), htus.nodes.end());
    }
    return names;
}

bool Workspace::saveNewickTree(const std::string& path) {
    const std::unique_ptr<TApeTree> tree = fittedApeTree();
    if (!tree) return false;
    SafeFile file(path);
    file.out() << tree->newick;
    file.commit();
    Report("Saving tree (Newick) to file: " + path);
    return true;
}
