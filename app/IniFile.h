#pragma once
// The settings file lives in the plot layer, where the batch front end reads the plot options
// from it too.
#include "plot/IniFile.h"
