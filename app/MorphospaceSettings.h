#pragma once
#include "plot/draw/MorphospaceDrawing.h"

class TIniFile;

// The window's look before any choice: the labels only on request.
TMorphospaceStyle MorphospaceWindowDefaults();

// The look of the Morphospace window as the settings file keeps it, in section "Morphospace". A
// value that is missing or not a number keeps its default.
TMorphospaceStyle LoadMorphospaceStyle(const TIniFile& ini);
void SaveMorphospaceStyle(TIniFile& ini, const TMorphospaceStyle& style);
