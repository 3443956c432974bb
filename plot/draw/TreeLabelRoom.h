#pragma once
#include "core/Tmatrix.h"

#include <vector>

class QFontMetrics;

// The pixels a tree plot's label column needs for the widest of the labels in `lists` (a later
// list's entry replaces an earlier one's at the same position) drawn `radius` pixels beside the
// tips: the value to give TreeScale and GraphScale. Only the longest labels by characters are
// measured, so that a tree of 100,000 tips is measured in a few milliseconds.
int TreeLabelPixels(const QFontMetrics& metrics, const std::vector<const TStringList*>& lists,
                    int radius);
