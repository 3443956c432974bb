#pragma once
#include "core/Specimen.h"

#include <string>
#include <vector>

// The curves of a landmark file (CURVES= with POINTS= blocks) taken as semilandmarks: their
// points appended after the fixed landmarks, curve by curve in file order.

// The points of each curve.
struct TCurveLayout {
    std::vector<int> points;
    int total() const;
    // "no curves", "1 curve of 16 points", "2 curves of 16 and 16 points".
    std::string text() const;
};

// The layout every specimen shares; the first specimen whose layout differs from the first's
// raises "Specimen <k> (ID=<id>) has <layout>; specimen 1 has <layout>".
TCurveLayout CheckCurveLayout(const TdataList& data);

// Every specimen's curve points become landmarks after its own; the curves go.
void AppendCurvePoints(TdataList& data);
// The curves go.
void DropCurves(TdataList& data);
// Every specimen keeps the points listed (1-based), in that order.
void SelectPoints(TdataList& data, const std::vector<int>& points);
