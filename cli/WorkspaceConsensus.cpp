#include "cli/WorkspaceConsensus.h"

#include "session/Workspace.h"

TConsensusData WorkspaceConsensus(const Workspace& ws) {
    TConsensusData d;
    if (!ws.RefSpecimen || !ws.AlignedList) return d;
    d.consensus = ws.RefSpecimen.get();
    d.aligned = ws.AlignedList.get();
    d.extent = ws.ConsensusExtent;
    d.links = ws.nLinks > 0 ? ws.LinkMatrix.get() : nullptr;
    return d;
}
