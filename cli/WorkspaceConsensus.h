#pragma once
#include "plot/draw/ConsensusPlot.h"

class Workspace;

// What the consensus plot shows of the workspace: nothing until Consensus has aligned the
// specimens (a reference read before is no consensus and has no data box), then the consensus,
// the aligned specimens, their data box and the links when some were read.
TConsensusData WorkspaceConsensus(const Workspace& ws);
