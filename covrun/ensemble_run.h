// The ensemble of the run in cv, as the menu's M and the batch form start
// it: the answers to its questions, the inputs read for its steps (the run's
// own sequences again, as far as the ensemble's N needs, and the truth
// parameter file's), the check that its history is none of the run's files,
// the runs on every core, and the history's header.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "covrun/ensemble.h"
#include "covrun/ensemble_file.h"
#include "covrun/truth_file.h"

namespace covrun {

struct EnsembleRequest {
  long runs = 0, steps = 0;
  uint64_t firstSeed = 1;
  std::string truthFile;    // "": the truth is the run's own model
  std::string historyFile;  // "": no history is written
  bool partial = false;     // the history in the partial form (18 digits)
  int threads = 0;          // 0: EnsembleThreads()
};

// What an ensemble reads; its models point into it, so it stays in place.
struct EnsembleInputs {
  std::array<MatrixSource, kSlots + 1> sources;  // the run's inputs, for the ensemble's steps
  TruthFile truth;                               // when a truth parameter file is named
  Model filter, truthModel;
  // The read warnings of the files read for the ensemble (the run's
  // sequences read again for its steps, the truth's inputs), to be shown
  // before it runs.
  std::vector<std::vector<std::string>> warnings;
  EnsembleInputs() = default;
  EnsembleInputs(const EnsembleInputs&) = delete;
  EnsembleInputs& operator=(const EnsembleInputs&) = delete;
};

// The largest N of the run's ensemble with the run's own inputs.
long LargestEnsembleStepsOfRun();

// Reads what the ensemble needs. False with the reason (a file that does not
// open: code is its DOS error; a file that cannot serve or an N that does
// not fit the memory: code 106).
bool PrepareEnsemble(const EnsembleRequest& request, EnsembleInputs& inputs, std::string& fault, int& code);

// "" when the history named is none of the run's files, nor the truth
// parameter file or one of its inputs; otherwise the reason.
std::string EnsembleOutputConflict(const EnsembleRequest& request, const EnsembleInputs& inputs);

// The runs.
EnsembleResult RunEnsembleOfRun(const EnsembleRequest& request, const EnsembleInputs& inputs,
                                const EnsembleProgress& progress = {});

// The header of the history of the run's ensemble.
EnsembleFileHeader EnsembleHeaderOf(const EnsembleRequest& request, const EnsembleResult& result);

}  // namespace covrun
