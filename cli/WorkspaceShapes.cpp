#include "cli/WorkspaceShapes.h"

#include "session/Workspace.h"

TTreeShapeInputs WorkspaceShapeInputs(const Workspace& ws) {
    return {ws.WeightMatrix.get(), ws.HTUWeightMatrix.get(),
            TShapeInputs{ws.RefSpecimen.get(), ws.PrincipalWarps.get(), ws.UniformBasis.get(),
                         ws.LInverse.get(), ws.BendingEnergies.get(), ws.RefOriginal.get(),
                         ws.RefRotation.get()}};
}
