#include "cli/WorkspaceShapes.h"

#include "io/SpecimenWriters.h"
#include "session/Workspace.h"

#include <memory>

TTreeShapeInputs WorkspaceShapeInputs(const Workspace& ws) {
    return {ws.WeightMatrix.get(), ws.HTUWeightMatrix.get(),
            TShapeInputs{ws.RefSpecimen.get(), ws.PrincipalWarps.get(), ws.UniformBasis.get(),
                         ws.LInverse.get(), ws.BendingEnergies.get(), ws.RefOriginal.get(),
                         ws.RefRotation.get()}};
}

void SaveMappedShape(const Workspace& ws, const TTreeShapeInputs& in, const Txy& W,
                     const std::string& id, const std::string& file) {
    TdataList list;
    auto T = std::make_unique<TSpecimen>(ws.nLM, 2);
    MappedShape(in, W, *T);
    T->setID(id);
    T->setComment("computed by Arbolin");
    list.Add(std::move(T));
    SaveSpecimens(file, list);
}
