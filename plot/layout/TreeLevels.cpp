/*
 * Finds the levels at the two ends of a tree's axis and maps any level to its clamped place
 * between them.
 */
#include "plot/layout/TreeLevels.h"

#include <algorithm>

TLevelRange TreeLevelRange(const TTree_mx& tree) {
    TLevelRange r;
    r.MinLevel = r.MaxLevel = tree.getLi(1);
    // The level stored at the last position joins nothing and is not looked at.
    for (int k = 2; k <= tree.nOTUs() - 1; ++k) {
        double level = tree.getLi(k);
        if (level < r.MinLevel)
            r.MinLevel = level;
        else if (level > r.MaxLevel)
            r.MaxLevel = level;
    }
    if (tree.mx_type() == 5) {
        // Distances run downward, so the span is negative: levels 2, 8 and 5 give the range 8 to
        // 0, and level 2 maps to (2 - 8) / -8 = 0.75.
        r.MinLevel = r.MaxLevel;
        r.MaxLevel = 0;
    }
    return r;
}

double NormalizedLevel(const TLevelRange& range, double level) {
    double span = range.MaxLevel - range.MinLevel;
    if (span == 0) return level == range.MinLevel ? 0.0 : 1.0;
    return std::clamp((level - range.MinLevel) / span, 0.0, 1.0);
}
