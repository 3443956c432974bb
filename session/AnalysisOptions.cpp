/*
 * Setters that carry a choice on to what depends on it: number text follows the decimal character,
 * PCA align follows Bookstein96.
 */
#include "session/AnalysisOptions.h"

#include "core/NumberFormat.h"

void AnalysisOptions::setDecimalChar(char c) {
    decimalChar_ = (c == ',') ? ',' : '.';
    SetDecimalChar(decimalChar_);
}

void AnalysisOptions::setUniformMethod(UniformMethodKind m) {
    uniform_ = m;
    if (m == UniformMethodKind::Bookstein96) pcaAlign_ = true;
}

void AnalysisOptions::setPCAAlign(bool on) {
    if (PCAAlignEnabled()) pcaAlign_ = on;
}
