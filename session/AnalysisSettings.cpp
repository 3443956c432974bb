/*
 * Setters for linked settings: any decimal character but a comma becomes a point, and setPCAAlign
 * changes nothing while PCAAlignEnabled is false.
 */
#include "session/AnalysisSettings.h"

#include "core/NumberFormat.h"

void AnalysisSettings::setDecimalChar(char c) {
    decimalChar_ = (c == ',') ? ',' : '.';
    SetDecimalChar(decimalChar_);
}

void AnalysisSettings::setUniformMethod(UniformMethodKind m) {
    uniform_ = m;
    if (m == UniformMethodKind::Bookstein96) pcaAlign_ = true;
}

void AnalysisSettings::setPCAAlign(bool on) {
    if (PCAAlignEnabled()) pcaAlign_ = on;
}
