#pragma once
#include "plot/layout/Dendrogram.h"
#include "plot/layout/TreeScale.h"

#include <string>

// The scale of a tree plot: the six plain ticks, a numbered axis with its title, or a scale bar.
enum class TTreeAxis { Ticks = 0, Numbers = 1, ScaleBar = 2 };

// The pixels kept above the axis for its texts: two rows (the title, the numbers) for a
// numbered axis, one (the bar's length) for a scale bar, none for plain ticks.
int TreeAxisBand(TTreeAxis axis, int rowPitch);

// The round step, 1, 2 or 5 times a power of ten, that cuts `span` into at most maxSteps steps
// (the smallest such step); 0 for a span that is not a positive number.
double RoundStep(double span, int maxSteps);

// A value at a tick of `step`, with the decimals the step needs and the decimal character ("0",
// "0.25", "150"); a value within a billionth of a step of 0 is "0".
std::string TickText(double value, double step);

// Turns the plain axis of `d` (laid out for n rows) into a numbered axis or a scale bar: the
// level x = 0 has the value v0, x = 1 the value v1 (either may be the larger). Numbers: ticks at
// the multiples of a round step, about one per 70 pixels, their numbers above the axis and the
// title above them. Scale bar: a bar from the root end as long as a round step near a quarter of
// the span, its length above it. The numbers are anchored at the middle of their baseline, the
// title at the left end of its baseline, over the axis's left end (so that a legend fits at the
// right of its row). A span of
// nothing (or not a number) leaves the plain axis.
void NumberTreeAxis(TDendrogram& d, const TTreeScale& s, int n, double v0, double v1,
                    TTreeAxis axis, const std::string& title);
