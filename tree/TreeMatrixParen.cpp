// The parenthesized form of a type-5 tree matrix: a nested description whose OTUs are OTU
// numbers with optional branch lengths, turned into positions and junction levels.
#include "core/ElmkException.h"
#include "core/NumberFormat.h"
#include "tree/TreeMatrix.h"
#include "tree/TreeNumbers.h"

#include <algorithm>
#include <cctype>
#include <vector>

namespace {
// Line breaks and tabs are not in the set, so a description, or even one number, may run over
// several lines.
bool Accepted(char c) {
    if (std::isalnum(static_cast<unsigned char>(c))) return true;
    return std::string_view(" !#$%&()*,./:;?").find(c) != std::string_view::npos;
}

std::string Trimmed(const std::string& s) {
    size_t b = s.find_first_not_of(' ');
    if (b == std::string::npos) return {};
    return s.substr(b, s.find_last_not_of(' ') - b + 1);
}

// Reads one character at a time. A comma, closing parenthesis or semicolon ends an item: flush()
// places its OTU and adds its branch length to cur_. endSibling() then saves that level on the
// stack, where closeGroup() collects the siblings and sets the junctions between them.
class ParenReader {
public:
    explicit ParenReader(TTree_mx& tree) : tree_(tree) { stack_.reserve(16); }

    void read(TTextCursor& f) {
        while (!f.eof()) {
            char c = f.get();
            // Tested before Accepted, which drops signs: otherwise 1e-5 would be read as 1e5.
            if (exponentSign(c)) {
                T_.push_back(c);
                continue;
            }
            if (!Accepted(c)) continue;
            if (c == ';') {
                endSibling();
                break;
            }
            step(c);
        }
        f.skipLine();
        finish();
    }

private:
    // A sign right after the exponent letter of a branch length belongs to the number.
    bool exponentSign(char c) const {
        return (c == '-' || c == '+') && afterColon_ && !T_.empty() &&
               (T_.back() == 'e' || T_.back() == 'E');
    }

    void step(char c) {
        switch (c) {
        case '(':
            prev_ = cur_;
            cur_ = 0;
            deepest_ = std::max(deepest_, ++depth_);
            break;
        case ':':
            O_ = T_;
            T_.clear();
            afterColon_ = anyLength_ = true;
            break;
        case ',':
            endSibling();
            break;
        case ')':
            closeGroup();
            break;
        default:
            T_.push_back(c);
        }
    }

    void endSibling() {
        flush();
        if (static_cast<int>(stack_.size()) >= tree_.nOTUs())
            ThrowSubscript("TStack.Push", static_cast<long long>(stack_.size()) + 1);
        stack_.push_back({cur_, prev_, depth_, p_});
        T_.clear();
        O_.clear();
        cur_ = 0;
    }

    void closeGroup() {
        flush();
        // An empty stack inside the tree is a group with one child, whose level is its child's;
        // the outermost group needs two items.
        if (stack_.empty() && depth_ <= 1)
            throw ElmkException("Error in structure of NEXUS format tree");
        double s = cur_;
        double m = prev_;
        prev_ = cur_;
        std::vector<int> slots;
        // Entries made at this depth are the earlier siblings in this group. Each Slot is the
        // position just before one of the group's junctions, so all of them get the same level
        // below.
        while (!stack_.empty() && stack_.back().Sum == depth_) {
            s += stack_.back().Level;
            m = std::max(m, stack_.back().Previous);
            slots.push_back(stack_.back().Slot);
            stack_.pop_back();
        }
        int k = static_cast<int>(slots.size());
        if (anyLength_) {
            // The junction lies at the mean of its children's levels, but is raised when that
            // falls under a group inside it. For ((1:4,2:4):1,3:1) the inner level is 4 and the
            // outer mean (5 + 1) / 2 = 3, so the outer level becomes 4.0001.
            cur_ = s / (k + 1);
            if (m > cur_) cur_ = m + 0.0001;
        } else {
            cur_ = depth_;
        }
        for (int slot : slots)
            tree_.putLi(cur_, slot);
        --depth_;
    }

    void placeOTU(const std::string& token) {
        std::string t = Trimmed(token);
        int otu = StrToInt(t);
        if (otu > tree_.nOTUs())
            throw ElmkException("OTU number (" + t + ") greater than number of OTUs");
        if (otu < 1)
            throw ElmkException("Pointer value, " + t + ", in tree matrix is out of range");
        ++p_;
        tree_.putILi(otu, 0.0, p_);
    }

    void flush() {
        if (afterColon_) {
            // With no text before the colon the length belongs to the group just closed; prev_
            // keeps that group's level without the branch, for the comparison in closeGroup().
            if (!Trimmed(O_).empty())
                placeOTU(O_);
            else
                prev_ = cur_;
            std::string t = Trimmed(T_);
            if (t.empty()) throw ElmkException("No branch length given after : ");
            cur_ += TreeStrToFloat(t);
            afterColon_ = false;
        } else if (!Trimmed(T_).empty()) {
            placeOTU(T_);
        }
        T_.clear();
    }

    void finish() {
        if (depth_ != 0) throw ElmkException("Unbalanced parentheses in NEXUS format tree");
        if (p_ < tree_.nOTUs())
            throw ElmkException(Format("Parenthesized tree places %d OTUs but the tree matrix "
                                       "has %d rows",
                                       p_, tree_.nOTUs()));
        // Without lengths the levels are nesting depths, which grow toward the tips, while
        // junction levels must grow toward the root. In ((1,2),3) the depths 2 and 1 become 3 - 2
        // = 1 and 3 - 1 = 2.
        if (!anyLength_)
            for (int j = 1; j <= p_ - 1; ++j)
                tree_.putLi((deepest_ + 1) - tree_.getLi(j), j);
        // No junction follows the last OTU, and the fit reads only the levels before it.
        tree_.putLi(-1.0, p_);
    }

    TTree_mx& tree_;
    std::string T_, O_;
    bool afterColon_ = false;
    bool anyLength_ = false;
    double cur_ = 0, prev_ = 0;
    // depth_ starts at 1 because readMx has already taken the first parenthesis; a balanced
    // description ends at 0.
    int depth_ = 1, deepest_ = 1, p_ = 0;
    std::vector<TStackRecord> stack_;
};
} // namespace

void TTree_mx::readParenthesizedForm(TTextCursor& f) {
    ParenReader reader(*this);
    reader.read(f);
}
