// The truth of an ensemble from a truth parameter file: an RDMPROCGEN
// parameter file (line 1 "n RDMPROCGEN", line 2 m, then its eight lines)
// whose Phi, Q, H and R (by any entry mode), bias x0 and P0 (when named)
// make the truth that the ensemble's runs draw, with the run's n and m, so
// that a filter whose model is wrong can be tried against the truth it
// misjudges. Its output lines (the z file and the x history) are not used.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "covrun/model.h"
#include "covrun/source.h"
#include "covrun/state.h"

namespace covrun {

struct TruthFile {
  std::string name;                           // the parameter file, as typed
  int n = 0, m = 0;
  std::array<std::string, kSlots + 1> names;  // its inputs by slot ("" for none)
  std::array<int, kSlots + 1> entry{};        // entry mode by slot
  std::array<MatrixSource, kSlots + 1> sources;
};

// Reads the parameter file's lines: false, with the reason naming the file
// and the line, when it does not open, names no RDMPROCGEN run, has another
// n or m than the run's, or a required input (Phi, Q, H, R) has no name or a
// name too long for its line. openError, when given, takes the DOS error of
// a file that does not open.
bool ReadTruthParameters(const std::string& name, int n, int m, TruthFile& truth, std::string& fault,
                         int* openError = nullptr);

// The bytes per step that its inputs given as sequences or events hold.
long TruthStepBytes(const TruthFile& truth);

// Reads its inputs for the steps; false with the reason naming the file.
// warnings as for ReadSlotFile.
bool ReadTruthSources(TruthFile& truth, long steps, std::string& fault, int* openError = nullptr,
                      std::vector<std::vector<std::string>>* warnings = nullptr);

// Its model for the steps (the sources stay in truth).
Model TruthModel(const TruthFile& truth, long steps);

// The parameter file and its inputs, for the check that no output of the
// ensemble is one of them.
std::vector<std::string> TruthFiles(const TruthFile& truth);

}  // namespace covrun
