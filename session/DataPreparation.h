#pragma once
#include "core/AddProc.h"
#include "core/Specimen.h"
#include "session/DataOptions.h"

// Makes the configurations of a data list as read: curve points appended as semilandmarks
// (or left out), the points chosen kept, missing landmarks estimated; each step reports what it
// did. Raises ElmkException when the curves differ between specimens, the list of points is
// bad, or missing landmarks cannot be estimated.
void PrepareData(TdataList& data, const DataOptions& options, const AddProc& report);
// Makes a reference configuration's points as the data's: its curves appended (or left out)
// and the points chosen kept, so that it has the data's points in their order. Nothing is
// estimated: a reference is one configuration.
void PrepareReference(std::unique_ptr<TSpecimen>& reference, const DataOptions& options,
                      const AddProc& report);
