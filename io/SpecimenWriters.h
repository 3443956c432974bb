#pragma once
#include "core/Specimen.h"

#include <ostream>
#include <string>

// Writers of a list of specimens in the LMK, VNX, CSV and MATLAB layouts. The VNX, CSV and M
// writers raise ElmkException before writing anything when the specimens differ in landmark
// count or dimension; they write the coordinates multiplied by each specimen's scale (0 counts
// as 1). The LMK writer sets the base y of every specimen without an image to its maximum y.
void WriteSpecimensLmk(std::ostream& out, TdataList& list);
void WriteSpecimensVnx(std::ostream& out, const TdataList& list);
void WriteSpecimensCsv(std::ostream& out, const TdataList& list);
void WriteSpecimensM(std::ostream& out, const TdataList& list);

// Writes the list by the file's extension (.LMK, .VNX, .CSV, .M) through a temporary file; any
// other extension raises "File extension must be VNX or LMK." before anything is created.
void SaveSpecimens(const std::string& fileName, TdataList& list);
