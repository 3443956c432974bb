#pragma once
#include "core/AddProc.h"
#include "core/Specimen.h"
#include "core/Tmatrix.h"
#include "shape/AnalysisSettings.h"

#include <array>
#include <memory>

// Smallest x, largest y, largest x, smallest y over the target and the aligned specimens.
using TConsensusExtent = std::array<double, 4>;

// Generalized Procrustes analysis of DataList: RefSpecimen := the consensus, AlignedList := the
// specimens fitted to it (in data order). The data specimens are normalized in place. Report
// may be empty. Returns false (after a warning, with AlignedList and RefSpecimen emptied) when
// memory runs out; any other error propagates.
bool GPAConsensus(const AddProc& Report, std::unique_ptr<TSpecimen>& RefSpecimen,
                  TdataList& DataList, std::unique_ptr<TdataList>& AlignedList,
                  TConsensusExtent& ConsensusExtent, const AnalysisSettings& settings,
                  std::unique_ptr<Tmatrix>& RefRotation);

// Fits every specimen of DataList once to the reference RefSpecimen, which is normalized (and
// aligned to its principal axes when asked) first.
bool lsfit2(const AddProc& Report, TSpecimen& RefSpecimen, TdataList& DataList,
            std::unique_ptr<TdataList>& AlignedList, TConsensusExtent& ConsensusExtent,
            const AnalysisSettings& settings, std::unique_ptr<Tmatrix>& RefRotation);
