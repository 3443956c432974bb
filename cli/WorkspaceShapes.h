#pragma once
#include "plot/layout/FrameWeights.h"

#include <string>

class Workspace;

// What turns the scores of a point of the fitted tree into a shape: the workspace's weight
// matrices, consensus, spline and the frame of the reference as read.
TTreeShapeInputs WorkspaceShapeInputs(const Workspace& ws);

// Writes the shape that the spline W maps the consensus onto, in the reference's frame, as an LMK
// file holding that one configuration, named `id`.
void SaveMappedShape(const Workspace& ws, const TTreeShapeInputs& in, const Txy& W,
                     const std::string& id, const std::string& file);
