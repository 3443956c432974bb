#pragma once
#include "core/PointArrays.h"
#include "session/Morphospace.h"

#include <functional>
#include <string>
#include <vector>

class Workspace;

// What the batch front end writes about the principal components of shape.
struct PcaRequests {
    PcaMethod method = PcaMethod::Ols;
    int pcX = 1, pcY = 2;             // the axes of the figure and of the points, from 1
    std::vector<std::string> shapeAt; // "X,Y" of every pc:X,Y point
    bool figures = false;             // the morphospace and the PC1 shapes are drawn
};

// The morphospace and every requested shape, checked and computed before anything is written.
struct PcaPlan {
    struct Shape {
        std::string where;    // "pc:X,Y", "pc1-min", ...
        std::string fileName; // the files' name before the extension: "shape-pc-X-Y", "pc1-min"
        Txy W;                // the spline from the consensus onto the shape
    };
    Morphospace space;
    int axisX = 0, axisY = 1;   // 0-based components of the figure
    std::vector<Shape> points;  // the pc:X,Y points
    std::vector<Shape> pc1Ends; // pc1-min and pc1-max, when figures are drawn
};

// Computes the PCA and the shapes. Raises ElmkException for axes beyond the components kept (when
// a figure or a point needs them) and for a point that is not two numbers.
PcaPlan PlanPca(const Workspace& ws, const PcaRequests& requests);

// Writes pca-eigen.csv, pca-scores.csv, pca-loadings.csv and shape-pc-X-Y.lmk for every point (in
// the reference's frame, as the visualizations show it); `note` gets one line per file.
void WritePcaFiles(const Workspace& ws, const PcaPlan& plan, const std::string& outDir,
                   const std::function<void(const std::string&)>& note);

// The report's lines about the PCA: a heading, the method and one line per component.
void ReportPca(const PcaPlan& plan, const std::function<void(const std::string&)>& report);
