// The ensemble of the run in cv.
#include "covrun/ensemble_run.h"

#include <limits>

#include "common/modes.h"
#include "covrun/history.h"
#include "covrun/outputs.h"
#include "covrun/run.h"
#include "covrun/slot_files.h"
#include "platform/dosfs.h"

namespace covrun {

namespace {

// The measurements are left out here, so their file neither counts against the memory nor is read
// again for the ensemble. A slot without a name is no input either, and PrepareEnsemble leaves its
// source empty.
bool IsRunInput(int slot) {
  return common::Inputs(cv.mode).Has(slot) &&
         slot != kSlotMeasurements && !cv.names[static_cast<size_t>(slot)].empty();
}

// The bytes per step of the run's inputs read as sequences or events.
long RunInputStepBytes() {
  // Constant inputs add nothing, since their size does not grow with N; a sequence or event input
  // adds one block of rows times cols per step.
  long bytes = 0;
  for (int slot = 1; slot <= kSlots; ++slot) {
    if (!IsRunInput(slot) || cv.entry[static_cast<size_t>(slot)] == kConstant) continue;
    const SlotShape s = ShapeOfSlot(cv.mode, slot, cv.n, cv.m);
    bytes += BlockBytes(static_cast<long>(s.rows) * s.cols);
  }
  return bytes;
}

bool Smoothing() { return cv.mode == common::kMonteSmooth; }

std::string MemoryFault(long largest) {
  return "At most " + std::to_string(largest) + " steps fit the run's memory for n = " + std::to_string(cv.n);
}

}  // namespace

// Counts the run's own inputs only. PrepareEnsemble checks N again with the truth's bytes added,
// once the truth parameters are read.
long LargestEnsembleStepsOfRun() { return LargestEnsembleSteps(cv.n, cv.m, Smoothing(), RunInputStepBytes()); }

// The checks that need no file come first. code starts as the number for a request that cannot be
// met, and the readers get its address to report a DOS error instead. After a false return inputs
// may be partly filled and must not be run.
bool PrepareEnsemble(const EnsembleRequest& request, EnsembleInputs& inputs, std::string& fault, int& code) {
  code = dos::kInvalidNumber;
  const long N = request.steps;
  // EnsembleHeaderOf relies on this check: its last seed, firstSeed + runs - 1, must not wrap past
  // the largest 64-bit number.
  if (!SeedRangeFits(request.firstSeed, request.runs)) {
    fault = SeedRangeFault(request.runs) + " (the seeds end at " + std::to_string(std::numeric_limits<uint64_t>::max()) + ")";
    return false;
  }
  if (N > LargestEnsembleStepsOfRun()) {
    fault = MemoryFault(LargestEnsembleStepsOfRun());
    return false;
  }
  // The run's inputs again, the sequences as far as N needs.
  for (int slot = 1; slot <= kSlots; ++slot) {
    MatrixSource& source = inputs.sources[static_cast<size_t>(slot)];
    // Emptied first, so that preparing the same inputs a second time keeps no source of the time
    // before.
    source = MatrixSource{};
    if (!IsRunInput(slot)) continue;
    const int entry = cv.entry[static_cast<size_t>(slot)];
    if (entry == kConstant) {
      source = cv.sources[static_cast<size_t>(slot)];
    } else if (!ReadSlotFile(cv.names[static_cast<size_t>(slot)], slot, entry, ShapeOfSlot(cv.mode, slot, cv.n, cv.m), N,
                             source, fault, &code, &inputs.warnings)) {
      return false;
    }
  }
  // Must follow the loop, as the model points into inputs.sources.
  inputs.filter = ModelOfSources(cv.mode, cv.n, cv.m, cv.r, N, inputs.sources);
  if (request.truthFile.empty()) {
    // The run's own model: x(0) drawn around the run's x^0 from its P0.
    inputs.truthModel = inputs.filter;
    inputs.truthModel.mode = common::kRdmProcGen;
    return true;
  }
  // The parameters come before the sequences they name, so that the memory is checked before those
  // are read.
  if (!ReadTruthParameters(request.truthFile, cv.n, cv.m, inputs.truth, fault, &code)) return false;
  // Set again because the reader above was handed code and the refusal below has no DOS error.
  code = dos::kInvalidNumber;
  const long largest = LargestEnsembleSteps(cv.n, cv.m, Smoothing(), RunInputStepBytes() + TruthStepBytes(inputs.truth));
  if (N > largest) {
    fault = MemoryFault(largest);
    return false;
  }
  if (!ReadTruthSources(inputs.truth, N, fault, &code, &inputs.warnings)) return false;
  inputs.truthModel = TruthModel(inputs.truth, N);
  return true;
}

// With a truth file named, call this after PrepareEnsemble, which fills the inputs.truth whose
// file names are compared.
std::string EnsembleOutputConflict(const EnsembleRequest& request, const EnsembleInputs& inputs) {
  if (request.historyFile.empty()) return {};
  const std::string conflict =
      RunFileConflict(request.historyFile, request.truthFile.empty() ? std::vector<std::string>{} : TruthFiles(inputs.truth));
  return conflict.empty() ? conflict : conflict + ": the ensemble history is not written there";
}

// Needs inputs from a PrepareEnsemble that returned true for the same request; inputStepBytes is
// then the sum its memory check used.
EnsembleResult RunEnsembleOfRun(const EnsembleRequest& request, const EnsembleInputs& inputs,
                                const EnsembleProgress& progress) {
  EnsembleSetup setup;
  setup.filter = inputs.filter;
  setup.truth = inputs.truthModel;
  setup.runs = request.runs;
  setup.firstSeed = request.firstSeed;
  setup.threads = request.threads > 0 ? request.threads : EnsembleThreads();
  setup.inputStepBytes = RunInputStepBytes() + (request.truthFile.empty() ? 0 : TruthStepBytes(inputs.truth));
  return RunEnsemble(setup, progress);
}

EnsembleFileHeader EnsembleHeaderOf(const EnsembleRequest& request, const EnsembleResult& result) {
  EnsembleFileHeader h;
  h.title = HistoryTitle(cv.mode);
  h.truth = request.truthFile.empty() ? kOwnTruth : request.truthFile;
  // Both ends are included: first seed 1 with 1000 runs gives 1 to 1000. The degrees of freedom
  // stay at -1 here.
  h.seeds = {{request.firstSeed, request.firstSeed + static_cast<uint64_t>(request.runs) - 1}};
  h.runs = result.runs;
  h.steps = result.steps;
  h.n = cv.n;
  h.estimated = result.estimated;
  h.partial = request.partial;
  return h;
}

}  // namespace covrun
