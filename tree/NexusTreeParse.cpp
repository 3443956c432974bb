// The tree description of a Nexus TREE command or a Newick file: nested parentheses, tip labels
// (OTU numbers or names), internal node labels and branch lengths after colons.
#include "core/ElmkException.h"
#include "core/Hooks.h"
#include "core/NumberFormat.h"
#include "core/TrimControls.h"
#include "tree/NexusReader.h"
#include "tree/TreeNumbers.h"

#include <cctype>
#include <charconv>
#include <cmath>

namespace {
bool EndsItem(char c) {
    return c == '(' || c == ')' || c == ',' || c == ':' || c == ';';
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

// The text after the current character up to the next "(", ")", ",", ":" or ";": comments
// skipped, quoted parts taken as they are, blanks outside quotes trimmed at both ends.
std::string ReadItem(NexusReader& r) {
    std::string text;
    size_t kept = 0; // length of the text without blanks that may still be trailing
    r.readChar();
    for (;;) {
        char c = r.currentChar();
        if (r.atEnd() || EndsItem(c)) break;
        if (c == '\'') {
            r.readQuoted(text);
            kept = text.size();
            continue;
        }
        if (!IsBlank(c) || !text.empty()) text.push_back(c);
        if (!IsBlank(c)) kept = text.size();
        r.readChar();
    }
    text.resize(kept);
    return text;
}

// An OTU number: digits only, at least 1.
bool OTUNumber(const std::string& label, int& id) {
    if (label.empty()) return false;
    for (char c : label)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    auto [ptr, ec] = std::from_chars(label.data(), label.data() + label.size(), id);
    return ec == std::errc() && ptr == label.data() + label.size() && id >= 1;
}

void ReadLabel(NexusReader& r, Tnode& node) {
    node.name = ReadItem(r);
    if (!OTUNumber(node.name, node.ID)) node.ID = -++r.NodeCounter;
}

// The label after a closing parenthesis (a support value or a clade name) is kept as the
// node's name; it never makes the node an OTU.
void ReadNodeLabel(NexusReader& r, Tnode& node) {
    std::string label = ReadItem(r);
    if (!label.empty()) node.name = label;
}

std::string NodeDescription(const Tnode& node) {
    if (node.ID > 0) return Format("OTU %d", node.ID);
    if (node.ID < 0) return Format("HTU %d", 1 - node.ID);
    return "the root";
}

// A negative length (-0 too) is taken as its absolute value, with a warning naming the node. The
// sign is that of the value as the length is converted, so that neither a control character
// before "-1" nor the decimal character in use can hide it.
void ReadBranchLength(NexusReader& r, Tnode& node) {
    std::string text(TrimControls(ReadItem(r)));
    double v = 0;
    if (!text.empty() && text[0] == '-' && TryTreeStrToFloat(text, v) && std::signbit(v)) {
        std::string positive = text.substr(1);
        ErrorBox(Format("Negative branch length %s of %s read as %s", text, NodeDescription(node),
                        positive));
        text = positive;
    }
    node.branchLength = text;
}

// Closing a group or starting a sibling is possible only below the root.
bool BelowRoot(const Tnode* node) {
    return node->parent && node->parent->parent;
}
} // namespace

void ParseTreeDescription(NexusReader& r, Tnode* current) {
    while (!r.atEnd()) {
        char c = r.currentChar();
        if (r.atEnd() || c == ';') break;
        switch (c) {
        case '(':
            current = AddFirstChild(*current);
            ReadLabel(r, *current);
            break;
        case ')':
            if (!BelowRoot(current)) throw ElmkException("Error in structure of NEXUS format tree");
            current = current->parent;
            ReadNodeLabel(r, *current);
            break;
        case ',':
            if (!BelowRoot(current)) throw ElmkException("Error in structure of NEXUS format tree");
            current = AddNextSibling(*current);
            ReadLabel(r, *current);
            break;
        case ':':
            ReadBranchLength(r, *current);
            break;
        default:
            r.readChar();
        }
    }
}
