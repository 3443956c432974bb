#pragma once
#include <string>
#include <vector>

// Estimation of missing points. n configurations of p points in k dimensions, each a row of
// p * k coordinates; missing[r * p + i] marks point i of configuration r as missing (its
// coordinates are ignored). Each missing point is estimated by the thin-plate spline from the
// Procrustes mean of the complete configurations, fitted onto the configuration by the points it
// has, to the configuration: the point of the mean mapped through that spline.
//
// Raises ElmkException when no configuration is complete, or when one misses more than half its
// points (naming it by `names`, one per configuration).
void EstimateMissingPoints(std::vector<double>& rows, const std::vector<char>& missing, int n,
                           int p, int k, const std::vector<std::string>& names);
