#pragma once
#include "session/Workspace.h"

#include <functional>
#include <string>
#include <vector>

// What the batch front end writes about points of the fitted tree (ultrametric or additive).
struct TreeShapeRequests {
    std::vector<std::string> shapeAt; // points named as htu:K, otu:K, otu:NAME, branch:NODE:P
    std::string sequence;             // "FROM,TO", or empty
    std::string start;                // the starting form on an additive tree: htu:K, or empty
};

// Writes shape-<name>.lmk for every point (the name with ':' turned into '-') and, for a
// sequence, sequence.lmk with the shape of every frame that playback shows ("Seq. 1", ...),
// all in the reference's frame. On an ultrametric tree a sequence runs down the tree; on an
// additive tree between any two points, through their nearest common node. A starting form
// changes the frame shapes are drawn from, never the shapes written. Every point, the path and
// the starting form are checked before any file is written; a bad one raises ElmkException
// naming its argument. `note` gets one line per file.
void WriteTreeShapes(const Workspace& ws, const TreeShapeRequests& requests,
                     const std::string& outDir,
                     const std::function<void(const std::string&)>& note);
