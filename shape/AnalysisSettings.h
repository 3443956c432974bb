#pragma once

// The options of the Consensus command that the shape routines read.
struct AnalysisSettings {
    bool PCAAlign = false;    // align the consensus (or reference) to its principal axes
    bool Flip180 = false;     // turn that alignment by 180 degrees
    int ScaleMethod = 1;      // 0 cos(rho), 1 unit centroid size, 2 none
    int ProjectionMethod = 0; // 0 orthogonal, 1 stereographic, 2 none
    int UniformMethod = 3;    // 0 none, 2 Bookstein (1996), 3 complement, 4 regression
    bool ShowProgress = true; // drive the progress gauge
};
