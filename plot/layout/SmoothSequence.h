#pragma once
#include "plot/layout/VisFrames.h"

#include <memory>
#include <vector>

// A sequence played smoothly: frames blended between the frames marked on the tree. The shape at
// a proportion t of a branch is (1 - t) parent + t child, and spline coefficients are linear in
// the shape, so blending the coefficients of the two ends of a step gives the shapes along it.

// Frames per step (step i runs from frame i to frame i + 1, 1-based) of a sequence of n frames:
// `perStep` for each of the n - 1 steps.
std::vector<int> UniformSteps(const TVisSeqList& seq, int perStep);

// About `total` frames for the whole path, shared among the steps by their length on the plot
// (|dX| + |dY| pixels), at least one for each step.
std::vector<int> StepsByLength(const TVisSeqList& seq, int total);

// The sequence with frames[i] - 1 blended frames put before frame i + 2 on each step i + 1 that
// changes the shape and moves across the plot (a step at one x — a node and the start of the
// branch below it — stays as it is): their coefficients, X, Y and proportion at t = 1/k, 2/k, ..
// (k = frames[i]) of the way, computed (ok) and Blended. A step to blend whose ends are not both
// computed raises ElmkException. frames shorter than the steps leaves the rest as they are.
std::unique_ptr<TVisSeqList> SmoothSequence(const TVisSeqList& seq, const std::vector<int>& frames);

// The number in the marked sequence of frame f (1-based) of a smoothed one: the marked frame it
// is, or for a blended frame the marked frame it leads to.
int MarkedFrameNumber(const TVisSeqList& smooth, int f);
