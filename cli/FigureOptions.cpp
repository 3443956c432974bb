/*
 * Turns the text of the figure options into the fields of a FigureOptions. SetFigureOption picks
 * the field by the option's name; lists, numbers and nodes go to small parsers that return a
 * checked value or throw std::invalid_argument quoting the text. The number parsers share one
 * pattern: std::from_chars must succeed and stop exactly at the end of the text, so an empty text,
 * blanks and trailing characters are refused.
 */
#include "cli/FigureOptions.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <stdexcept>

namespace {
constexpr std::array<const char*, 6> kFormats = {"bmp", "emf", "gif", "pdf", "png", "svg"};
constexpr int kLargestSide = 10000;

std::invalid_argument Invalid(const std::string& option, const std::string& value) {
    return std::invalid_argument("invalid value '" + value + "' for " + option);
}

std::vector<std::string> Formats(const std::string& value) {
    std::vector<std::string> out;
    size_t start = 0;
    // The <= gives the empty piece after a last comma its turn, so "png," and an empty value are
    // refused. For "png,svg" the pieces start at 0 and 4, and start = 8 ends the loop.
    while (start <= value.size()) {
        const size_t comma = std::min(value.find(',', start), value.size());
        const std::string name = value.substr(start, comma - start);
        if (std::find(kFormats.begin(), kFormats.end(), name) == kFormats.end())
            throw Invalid("--figures", value);
        if (std::find(out.begin(), out.end(), name) == out.end()) out.push_back(name);
        start = comma + 1;
    }
    return out;
}

// `text` is the one side to parse, `value` the whole option text quoted in the message. A number
// too large for int is reported in ec and refused like any other bad text.
int Side(const std::string& text, const std::string& value) {
    int v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size() || v < 1 || v > kLargestSide)
        throw std::invalid_argument(
            "invalid value '" + value +
            "' for --figure-size (WxH, each from 1 to 10000, e.g. 800x600)");
    return v;
}
double Magnification(const std::string& value) {
    double v = 0;
    const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), v);
    // Written as a negated range because from_chars also reads "nan": both comparisons are false
    // for it, so it is refused, while v < 1 || v > 10 would let it through.
    if (ec != std::errc() || end != value.data() + value.size() || !(v >= 1 && v <= 10))
        throw std::invalid_argument("invalid value '" + value +
                                    "' for --magnify (a factor from 1 to 10)");
    return v;
}

// "htu:K", K a whole number from 1; whether the tree has node K is known once it is read.
int CollapsedNode(const std::string& value) {
    const auto invalid = std::invalid_argument("invalid value '" + value +
                                               "' for --collapse (htu:K, a node of the tree)");
    // The prefix test comes first because parsing starts at data() + 4, which is inside the text
    // or at its end only once "htu:" is known to be there.
    if (value.rfind("htu:", 0) != 0) throw invalid;
    int k = 0;
    const char* end = value.data() + value.size();
    const auto [stop, ec] = std::from_chars(value.data() + 4, end, k);
    if (ec != std::errc() || stop != end || k < 1) throw invalid;
    return k;
}

// 0, the field's default, is refused here: one frame per shape is had by leaving the option out.
int Frames(const std::string& value) {
    int v = 0;
    const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), v);
    if (ec != std::errc() || end != value.data() + value.size() || v < 1 || v > 1000)
        throw std::invalid_argument("invalid value '" + value +
                                    "' for --frames (frames per branch, from 1 to 1000)");
    return v;
}
} // namespace

std::vector<std::string> FigureOptions::pictureFormats() const {
    std::vector<std::string> out;
    for (const std::string& f : formats)
        if (f != "gif") out.push_back(f);
    return out;
}

bool IsFigureOption(const std::string& option) {
    // These names must match the branches of SetFigureOption. Its chain has no final else, so a
    // name added only here would have its value dropped without an error.
    return option == "--figures" || option == "--figure-size" || option == "--consensus-plot" ||
           option == "--settings" || option == "--color-branches" || option == "--magnify" ||
           option == "--frames" || option == "--tree-axis" || option == "--collapse";
}

void SetFigureOption(FigureOptions& f, const std::string& option, const std::string& value) {
    if (option == "--figures") {
        f.formats = Formats(value);
    } else if (option == "--figure-size") {
        const size_t x = value.find('x');
        // Side refuses the empty text, so this call throws the usual size message and npos never
        // reaches the split below.
        if (x == std::string::npos) Side("", value);
        // The split is at the first x: "800x600x2" leaves "600x2" for the height, which is refused
        // for its trailing characters.
        f.width = Side(value.substr(0, x), value);
        f.height = Side(value.substr(x + 1), value);
    } else if (option == "--consensus-plot") {
        using M = FigureOptions::ConsensusMode;
        const std::pair<const char*, M> modes[] = {
            {"points", M::Points}, {"vectors", M::Vectors}, {"both", M::Both}, {"none", M::None}};
        const auto* m = std::find_if(std::begin(modes), std::end(modes),
                                     [&](const auto& p) { return value == p.first; });
        if (m == std::end(modes)) throw Invalid(option, value);
        f.consensus = m->second;
    } else if (option == "--color-branches") {
        using V = FigureOptions::BranchValues;
        if (value != "change" && value != "rate") throw Invalid(option, value);
        f.colorBranches = value == "change" ? V::Change : V::Rate;
    } else if (option == "--magnify") {
        f.magnify = Magnification(value);
    } else if (option == "--frames") {
        f.frames = Frames(value);
    } else if (option == "--tree-axis") {
        using A = FigureOptions::TreeAxis;
        const std::pair<const char*, A> axes[] = {
            {"numbers", A::Numbers}, {"bar", A::ScaleBar}, {"ticks", A::Ticks}};
        const auto* a = std::find_if(std::begin(axes), std::end(axes),
                                     [&](const auto& p) { return value == p.first; });
        if (a == std::end(axes)) throw Invalid(option, value);
        f.treeAxis = a->second;
    } else if (option == "--collapse") {
        // Each use appends, so a node given twice is stored twice.
        f.collapse.push_back(CollapsedNode(value));
    } else if (option == "--settings") {
        if (value.empty()) throw Invalid(option, value);
        f.settings = value;
    }
}
