/*
 * Checks the form of the point options and splits the two that hold a comma. Point names go to
 * CheckPointName, whose ElmkException is rethrown here as std::invalid_argument with the option in
 * front, while the plane coordinates are parsed by Number.
 */
#include "cli/PointOptions.h"

#include "core/ElmkException.h"
#include "plot/layout/TreePoints.h"

#include <charconv>
#include <stdexcept>

namespace {
// The point's form, the message naming the option and its whole value.
void CheckPoint(const std::string& option, const std::string& value, const std::string& where) {
    try {
        CheckPointName(where);
    } catch (const ElmkException& e) {
        throw std::invalid_argument(option + " " + value + ": " + e.what());
    }
}

double Number(const std::string& text, const std::string& xy) {
    double v = 0;
    const char* end = text.data() + text.size();
    const auto [stop, ec] = std::from_chars(text.data(), end, v);
    // std::from_chars stops at the first character it cannot use, so success alone is not enough:
    // "1.5mm" parses as 1.5 with stop at the 'm' and is refused. Leading spaces fail too.
    if (text.empty() || ec != std::errc() || stop != end)
        throw std::invalid_argument("--shape-at pc:" + xy + ": give pc:X,Y (two numbers)");
    return v;
}
} // namespace

void CheckShapeAtOption(const std::string& where) {
    CheckPoint("--shape-at", where, where);
}

void CheckSequenceOption(const std::string& sequence) {
    const size_t comma = sequence.find(',');
    // Exactly one comma may stand here: "htu:3" and "htu:3,htu:4,htu:5" are both refused.
    if (comma == std::string::npos || sequence.find(',', comma + 1) != std::string::npos)
        throw std::invalid_argument("--sequence " + sequence + ": give FROM,TO");
    CheckPoint("--sequence", sequence, sequence.substr(0, comma));
    CheckPoint("--sequence", sequence, sequence.substr(comma + 1));
}

void CheckStartOption(const std::string& start) {
    if (start.rfind("htu:", 0) != 0)
        throw std::invalid_argument("--start " + start +
                                    ": the starting form lies on a node: use htu:K");
    CheckPoint("--start", start, start);
}

PlanePoint ParsePlanePoint(const std::string& xy) {
    const size_t comma = xy.find(',');
    if (comma == std::string::npos)
        throw std::invalid_argument("--shape-at pc:" + xy + ": give pc:X,Y");
    // Splits at the first comma; for "1,2,3" the second part is "2,3", which Number then refuses.
    PlanePoint p{xy.substr(0, comma), xy.substr(comma + 1)};
    p.x = Number(p.xs, xy);
    p.y = Number(p.ys, xy);
    return p;
}
