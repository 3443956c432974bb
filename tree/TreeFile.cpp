/*
 * Reads tree files in NEXUS or Newick form and lets callers pick a tree by number or name. The
 * content decides the format before the extension does. Trees are kept as description text, and
 * nodes are made only when one is built.
 */
#include "tree/TreeFile.h"

#include "core/ElmkException.h"
#include "core/NumberFormat.h"
#include "core/SafeFile.h"
#include "tree/NexusReader.h"
#include "tree/TextCursor.h"

#include <algorithm>
#include <cctype>

namespace {
bool IsNewickExt(const std::string& ext) {
    return ext == ".NWK" || ext == ".NEWICK" || ext == ".TRE" || ext == ".TREE" || ext == ".TXT";
}

bool StartsWithNexus(const std::string& text) {
    NexusReader r(text.substr(0, 4096));
    r.readChar();
    return UpperCase(r.readToken()) == "#NEXUS";
}

// The empty test is needed because all_of is true for an empty string.
bool AllDigits(const std::string& s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) {
        return std::isdigit(static_cast<unsigned char>(c)) != 0;
    });
}

std::string TreeList(const TTreeFile& file) {
    std::string list;
    const size_t shown = std::min<size_t>(file.trees.size(), 10);
    for (size_t k = 0; k < shown; ++k)
        list += (k ? ", " : "") + TreeTitle(file, k);
    if (shown < file.trees.size()) list += ", ...";
    return list;
}
} // namespace

// k counts from 0. Each call parses the text anew into a separate tree owned by the caller;
// readChar must load the first character before parsing starts.
std::unique_ptr<Tnode> TTreeFile::build(size_t k) const {
    auto top = NewTreeTop();
    NexusReader r(trees.at(k).description);
    r.readChar();
    ParseTreeDescription(r, top->descend.get());
    return top;
}

TTreeFile ReadTreeFile(const std::string& fileName) {
    std::string text = ReadTreeFileText(fileName);
    // Removed before the format test, which expects #NEXUS as the first token.
    if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3); // a UTF-8 byte order mark
    // A .nwk file that starts with #NEXUS is read as NEXUS, and so is a file with neither that
    // token nor a Newick extension.
    if (!StartsWithNexus(text) && IsNewickExt(UpperExt(fileName)))
        return ReadNewickTrees(std::move(text));
    return ReadNexusTrees(std::move(text));
}

size_t FindTree(const TTreeFile& file, const std::string& request) {
    const size_t n = file.trees.size();
    if (n == 0) throw ElmkException("The file holds no tree");
    if (request.empty()) return 0;
    // Digits are taken as a number, never a name: "2" gives index 1, while "0" and numbers too
    // large for int raise the error.
    if (AllDigits(request)) {
        int k = 0;
        if (!TryStrToInt(request, k) || k < 1 || size_t(k) > n)
            throw ElmkException(
                Format("There is no tree %s: the file holds %d trees", request, int(n)));
        return size_t(k - 1);
    }
    // Exact names are tried over the whole file first, so "a" is not taken by an earlier "A".
    // Among equal names the first tree wins.
    for (size_t k = 0; k < n; ++k)
        if (file.trees[k].name == request) return k;
    for (size_t k = 0; k < n; ++k)
        if (UpperCase(file.trees[k].name) == UpperCase(request)) return k;
    throw ElmkException(
        Format("There is no tree named '%s'; the file holds %s", request, TreeList(file)));
}

std::string TreeTitle(const TTreeFile& file, size_t k) {
    const std::string& name = file.trees.at(k).name;
    return name.empty() ? Format("tree %d", int(k + 1)) : Format("tree %d (%s)", int(k + 1), name);
}
