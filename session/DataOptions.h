#pragma once
#include <string>

// How the data file's points become the configurations analysed: its curves, the points kept,
// missing landmarks, sliding semilandmarks. They live for a run of the program.
enum class CurvesUse { Semilandmarks, Ignore };
enum class SlideKind { BendingEnergy, Procrustes, None };

struct DataOptions {
    CurvesUse Curves = CurvesUse::Semilandmarks;
    std::string KeepLandmarks; // "1-9,15-28": the points kept, in that order; empty: all
    std::string Missing;       // the value marking a missing landmark (NA too); empty: none
    SlideKind Slide = SlideKind::BendingEnergy; // with sliders
    int SlideRounds = 20; // the most rounds of sliding, which stops sooner once it converges
};

// "bending energy", "Procrustes distance", "none".
const char* SlideKindText(SlideKind k);
