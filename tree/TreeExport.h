#pragma once
#include "core/AddProc.h"
#include "core/Tmatrix.h"
#include "tree/AdditiveFit.h"
#include "tree/TreeDescriptors.h"

#include <string>

// Names of the OTUs in the exported files: "OTU%d", replaced by the data's label, replaced in
// turn by the Nexus TRANSLATE name, each when the list exists and holds a non-empty entry. The
// files write them quoted as the other VNX writers do, so that each reads back as one label.
struct TOTULabels {
    const TStringList* OTULabels = nullptr;
    const TStringList* TranslateLabels = nullptr;
};
std::string OTULabel(int i, const TOTULabels& labels);

// The additive tree as a graph of nodes and weighted edges (VNX type 7). Writes nothing when
// the fit built no edges; any extension but .VNX raises "Invalide file type: %s)".
void SaveConnectionGraph(const std::string& fileName, const TAdditiveFit& fit,
                         const TOTULabels& labels, const AddProc& report);

// The coefficients of the standardized contrasts as a VNX matrix or a MATLAB script (.M),
// written row by row. Writes nothing when the fit built no edges; other extensions raise
// "Invalide file type: %s)".
void SaveContrasts(const std::string& fileName, const TAdditiveFit& fit, const TOTULabels& labels,
                   const AddProc& report);
// The file of SaveContrasts for any n x nHTUs matrix of coefficients. A file that cannot fit in
// the free space of its disk is refused before anything is written.
void WriteContrasts(const std::string& fileName, const TMatrixRows& K, const TOTULabels& labels);

// The additive tree's descriptors as a type-6 tree matrix. Writes nothing before a tree has
// been read.
void SaveVarnexTree(const std::string& fileName, const TAdditiveTree& tree,
                    const TOTULabels& labels);
