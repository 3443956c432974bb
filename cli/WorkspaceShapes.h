#pragma once
#include "plot/layout/FrameWeights.h"

class Workspace;

// What turns the scores of a point of the fitted tree into a shape: the workspace's weight
// matrices, consensus, spline and the frame of the reference as read.
TTreeShapeInputs WorkspaceShapeInputs(const Workspace& ws);
