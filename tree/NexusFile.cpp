// The Nexus file: blocks, the TREES block with its TRANSLATE and TREE commands.
#include "core/ElmkException.h"
#include "core/NumberFormat.h"
#include "core/SafeFile.h"
#include "tree/NexusReader.h"
#include "tree/TextCursor.h"
#include "tree/TreeDescriptors.h"
#include "tree/TreeFile.h"

namespace {
// A TRANSLATE list cannot need more entries than this; a larger ID is a damaged file.
constexpr int kMaxTranslateID = 1000000;

bool IsEnd(const std::string& upperToken) {
    return upperToken == "END" || upperToken == "ENDBLOCK";
}

// Fills labels by OTU number, entry id - 1, until ";" or the end of the text. Each call starts a
// new list, so a second TRANSLATE command replaces the first.
void ReadTranslate(NexusReader& r, std::unique_ptr<TStringList>& labels) {
    labels = std::make_unique<TStringList>();
    for (;;) {
        std::string token = r.readToken();
        if (token.empty()) return;
        int id = 0;
        if (!TryStrToInt(token, id))
            throw ElmkException(Format("Translate: OTU ID (%s) not a valid integer", token));
        if (id < 1 || id > kMaxTranslateID)
            throw ElmkException(Format("Translate: OTU ID (%d) out of range", id));
        // An empty entry means not yet defined, which is why a blank name is refused below.
        if (id <= static_cast<int>(labels->size()) && !(*labels)[id - 1].empty())
            throw ElmkException(Format("Translate: name already defined for OTU %d", id));
        // IDs may come in any order: 5 as the first ID makes five entries, with 1 to 4 empty until
        // their names are read.
        if (static_cast<int>(labels->size()) < id) labels->resize(id);
        std::string name = r.readToken();
        if (name.empty()) throw ElmkException(Format("Translate: name for OTU %d is blank", id));
        (*labels)[id - 1] = name;
        std::string sep = r.readToken();
        if (sep == ";") return;
        if (sep != ",")
            throw ElmkException(Format("Translate: comma expected rather than: %s", sep));
    }
}

std::string TrimBlanks(const std::string& s) {
    size_t b = s.find_first_not_of(" \t");
    if (b == std::string::npos) return {};
    return s.substr(b, s.find_last_not_of(" \t") - b + 1);
}

// The part of a TREE command before its description: "[*] name = [&R]". Reads up to the "("
// and returns the name; false when the command ends (";" or the end of the file) first.
bool ReadTreeName(NexusReader& r, std::string& name) {
    std::string text;
    bool equals = false;
    for (;;) {
        // currentChar passes over comments, so a "(" or "=" inside one ends neither the loop nor
        // the name.
        char c = r.currentChar();
        if (r.atEnd()) return false;
        if (c == '(') break;
        if (c == ';') {
            r.readChar();
            return false;
        }
        // Quoted text is taken whole, so "(", ";" or "=" in a quoted name does not act as
        // punctuation. After the "=" it is passed over.
        if (c == '\'') {
            std::string quoted;
            r.readQuoted(quoted);
            if (!equals) text += quoted;
            continue;
        }
        if (c == '=') equals = true;
        if (!equals) text.push_back(c);
        r.readChar();
    }
    name = TrimBlanks(text);
    // The second trim removes the blank after the star: "* 'my tree' =" gives "my tree".
    if (!name.empty() && name[0] == '*') name = TrimBlanks(name.substr(1));
    return true;
}

// Adds the block's trees to file until END or the end of the text. Each branch must read its
// command through the ";" so that the next token is a command word.
void ReadTreesBlock(NexusReader& r, TTreeFile& file) {
    r.skipCommand();
    for (;;) {
        std::string token = r.readToken();
        if (token.empty() && r.atEnd()) return;
        std::string key = UpperCase(token);
        if (key == "TREE" || key == "UTREE") {
            std::string name;
            // On false the ";" has already been read or the text has ended; a skipCommand here
            // would swallow the next command.
            if (!ReadTreeName(r, name)) continue;
            file.trees.push_back({name, r.readDescriptionText()});
        } else if (key == "TRANSLATE") {
            ReadTranslate(r, file.TranslateLabels);
        } else {
            r.skipCommand();
            if (IsEnd(key)) return;
        }
    }
}

void SkipBlock(NexusReader& r) {
    for (;;) {
        // The first pass finishes the BEGIN command, later ones the command whose first word was
        // just read. END counts only as a first word, so data containing it does not close the
        // block.
        r.skipCommand();
        std::string token = r.readToken();
        if (token.empty() && r.atEnd()) return;
        if (IsEnd(UpperCase(token))) {
            r.skipCommand();
            return;
        }
    }
}
} // namespace

TTreeFile ReadNexusTrees(std::string text) {
    NexusReader r(std::move(text));
    r.readChar();
    if (UpperCase(r.readToken()) != "#NEXUS") throw ElmkException("#NEXUS token not found.");
    TTreeFile file;
    while (!r.atEnd()) {
        std::string token = r.readToken();
        if (UpperCase(token) != "BEGIN") continue;
        if (UpperCase(r.readToken()) == "TREES")
            ReadTreesBlock(r, file);
        else
            SkipBlock(r);
    }
    return file;
}

bool ReadNexusText(std::string text, TAdditiveTree& tree,
                   std::unique_ptr<TStringList>& TranslateLabels, const AddProc& report,
                   bool DetailedListing) {
    TTreeFile file = ReadNexusTrees(std::move(text));
    // Without a TRANSLATE command the caller's labels stay as they were.
    if (file.TranslateLabels) TranslateLabels = std::move(file.TranslateLabels);
    for (const TTreeFile::Entry& entry : file.trees) {
        // A reader of its own restarts NodeCounter at 0, so the nodes without an OTU number count
        // from -1 again in each tree.
        NexusReader r(entry.description);
        r.readChar();
        BuildNexusTree(r, tree, report, DetailedListing);
    }
    return true;
}

bool ReadNexusTree(const std::string& fileName, TAdditiveTree& tree,
                   std::unique_ptr<TStringList>& TranslateLabels, const AddProc& report,
                   bool DetailedListing) {
    return ReadNexusText(ReadTreeFileText(fileName), tree, TranslateLabels, report,
                         DetailedListing);
}
