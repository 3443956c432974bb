#pragma once
#include "plot/layout/MorphospaceLayout.h"

#include <cstdint>
#include <string>
#include <vector>

class QPainter;

// The look of a morphospace: colours as the settings file keeps them (BGR integers).
struct TMorphospaceStyle {
    std::int32_t BackgroundColor = 16777215;
    std::int32_t AxesColor = 0;
    std::int32_t OtuColor = 0;
    std::int32_t HtuColor = 8421504;
    std::int32_t TreeColor = 8421504;
    std::int32_t LabelColor = 0;
    int OtuRadius = 4;
    int HtuRadius = 2;
    int TreeWidth = 1;
    int LabelHeight = 9; // points
    bool ShowLabels = true;
    bool ShowTree = true;
};

// What the drawing writes: the axis titles ("PC1 (43.2%)") and the OTUs' labels; `selectedOtu` /
// `selectedHtu` (0-based, -1 for none) get their label whatever ShowLabels says.
struct TMorphospaceTexts {
    std::string xTitle, yTitle;
    const std::vector<std::string>* otuLabels = nullptr;
    int selectedOtu = -1;
    int selectedHtu = -1;
};

// "PC1 (43.2%)": the component (0-based) and its share of the variance, one decimal.
std::string ComponentTitle(int component, double percent);

// Margins that hold the tick numbers and the titles in the style's font on that painter's device,
// and on the right the longest of `labels` (when given) beside a point at the frame's edge.
TSpaceMargins MorphospaceMargins(QPainter& canvas, const TMorphospaceStyle& style,
                                 const std::vector<std::string>* labels = nullptr);

// Draws the laid-out morphospace on any device: background, frame with ticks and numbers, axis
// titles, the tree (branches, then HTUs as small dots) when the layout has one and ShowTree is
// set, the OTUs as filled points and their labels when ShowLabels is set.
void DrawMorphospace(QPainter& canvas, const TMorphospaceLayout& layout,
                     const TMorphospaceStyle& style, const TMorphospaceTexts& texts, int width,
                     int height);
