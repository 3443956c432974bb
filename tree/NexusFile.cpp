// The Nexus file: blocks, the TREES block with its TRANSLATE and TREE commands.
#include "core/ElmkException.h"
#include "core/NumberFormat.h"
#include "core/SafeFile.h"
#include "tree/NexusReader.h"
#include "tree/TextCursor.h"
#include "tree/TreeDescriptors.h"

namespace {
// A TRANSLATE list cannot need more entries than this; a larger ID is a damaged file.
constexpr int kMaxTranslateID = 1000000;

bool IsEnd(const std::string& upperToken) {
    return upperToken == "END" || upperToken == "ENDBLOCK";
}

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
        if (id <= static_cast<int>(labels->size()) && !(*labels)[id - 1].empty())
            throw ElmkException(Format("Translate: name already defined for OTU %d", id));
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

void ReadTreesBlock(NexusReader& r, TAdditiveTree& tree, std::unique_ptr<TStringList>& labels,
                    const AddProc& report, bool detailed) {
    r.skipCommand();
    for (;;) {
        std::string token = r.readToken();
        if (token.empty() && r.atEnd()) return;
        std::string key = UpperCase(token);
        if (key == "TREE" || key == "UTREE") {
            while (r.currentChar() != '(' && !r.atEnd())
                r.readChar();
            if (r.atEnd()) return;
            BuildNexusTree(r, tree, report, detailed);
            // Normally only the ";" is left; after a bad description, the rest of it.
            r.skipCommand();
        } else if (key == "TRANSLATE") {
            ReadTranslate(r, labels);
        } else {
            r.skipCommand();
            if (IsEnd(key)) return;
        }
    }
}

void SkipBlock(NexusReader& r) {
    for (;;) {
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

bool ReadNexusText(std::string text, TAdditiveTree& tree,
                   std::unique_ptr<TStringList>& TranslateLabels, const AddProc& report,
                   bool DetailedListing) {
    NexusReader r(std::move(text));
    r.readChar();
    if (UpperCase(r.readToken()) != "#NEXUS") throw ElmkException("#NEXUS token not found.");
    while (!r.atEnd()) {
        std::string token = r.readToken();
        if (UpperCase(token) != "BEGIN") continue;
        if (UpperCase(r.readToken()) == "TREES")
            ReadTreesBlock(r, tree, TranslateLabels, report, DetailedListing);
        else
            SkipBlock(r);
    }
    return true;
}

bool ReadNexusTree(const std::string& fileName, TAdditiveTree& tree,
                   std::unique_ptr<TStringList>& TranslateLabels, const AddProc& report,
                   bool DetailedListing) {
    return ReadNexusText(ReadTreeFileText(fileName), tree, TranslateLabels, report,
                         DetailedListing);
}
