#pragma once
#include "plot/layout/TreeSegments.h"

#include <functional>
#include <string>
#include <vector>

class QColor;
class QPainter;

// Branches of a tree plot coloured by a value of each branch (a shape change, a rate, any
// per-branch number), with a colour scale and its legend.
//
// A branch is a horizontal segment of the drawn layout (THorizLines): values[k - 1] belongs to
// segment k. A value that is not a finite number (NaN) marks a branch without a value, drawn in
// the tree's own colour.
struct TBranchColouring {
    std::vector<double> values;
    std::string title; // the legend's title, e.g. "Shape change"
};

// The values of the branches of a layout from a function of each branch's child, its TU: an OTU
// number (> 0), or minus the vertical segment of the node below the branch on the tree plot, or
// the node's ID on the additive-tree plot.
std::vector<double> BranchValuesByChild(const THorizLines& horiz,
                                        const std::function<double(int child)>& valueOf);

// The span of the finite values: low and high, `any` false when none is finite.
struct TValueSpan {
    double low = 0, high = 0;
    bool any = false;
};
TValueSpan ValueSpan(const std::vector<double>& values);

// The colour of a value on the sequential scale from low to high (the middle of the scale when
// they are equal).
QColor BranchColour(double value, const TValueSpan& span);

// Draws every branch that has a value over the painted tree, in its colour, at the tree's
// width; and the legend (title, low and high value, colour bar) at the top right of the canvas,
// `top` pixels down. Values fewer than the branches leave the rest in the tree's colour.
void PaintBranchColours(QPainter& canvas, const THorizLines& horiz,
                        const TBranchColouring& colouring, int treeWidth);
void PaintBranchLegend(QPainter& canvas, const TBranchColouring& colouring, int width, int top);
