#pragma once
#include "core/Vectors.h"

// Heapsort of v[1..n] into non-increasing order, permuting ix along with it (not stable).
void SortDescending(TVect& v, TiVect& ix, int n);

// ix := 1..n.
void FillIndex(TiVect& ix, int n);
