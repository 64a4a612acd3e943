// COVRUN's readers of the ensemble's own files on any bytes: the input, up
// to its first 0xFF byte, is read as an ensemble history (the partial files
// that --combine takes) and the rest as a truth parameter file whose data
// files are the shipped target's. A history that reads must have its steps,
// fields and degrees of freedom in order and combine with itself only as an
// overlap (refused); another range of the same history combines into twice
// its runs. A truth file that reads gives a model of the run's n and m.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "covrun/ensemble_file.h"
#include "covrun/truth_file.h"
#include "fuzz_support.h"

namespace {

void Check(bool good) {
  if (!good) std::abort();
}

void ReadHistory() {
  covrun::EnsembleFileHeader header;
  covrun::EnsembleResult result;
  std::string fault;
  int openError = 0;
  if (!covrun::ReadEnsembleHistory("E.DAT", header, result, fault, openError)) {
    Check(!fault.empty());
    return;
  }
  const size_t n = static_cast<size_t>(header.n), steps = static_cast<size_t>(result.steps);
  Check(result.steps == header.steps && result.mean.size() == steps * n && result.sampleSigma.size() == steps * n &&
        result.filterSigma.size() == steps * n && result.nees.size() == steps && result.dof.size() == steps);
  for (int dof : result.dof) Check(dof >= 0 && dof <= header.estimated);
  // With itself: the same seeds twice.
  covrun::EnsembleFileHeader combined;
  covrun::EnsembleResult all;
  Check(!covrun::CombineEnsembles({"E.DAT", "E.DAT"}, {header, header}, {result, result}, combined, all, fault));
  // Beside a range of other seeds (when the first lies far enough below).
  if (!header.partial || header.seeds.front().first < static_cast<uint64_t>(header.runs) * 4 + 1) return;
  covrun::EnsembleFileHeader other = header;
  const uint64_t shift = static_cast<uint64_t>(header.runs) * 2;
  for (auto& range : other.seeds) range = {range.first - std::min(range.first, shift), range.second - std::min(range.second, shift)};
  if (other.seeds.back().second >= header.seeds.front().first) return;
  if (covrun::CombineEnsembles({"E.DAT", "F.DAT"}, {header, other}, {result, result}, combined, all, fault)) {
    Check(all.runs == 2 * header.runs && all.steps == result.steps);
  }
}

void ReadTruth() {
  covrun::TruthFile truth;
  std::string fault;
  if (!covrun::ReadTruthParameters("T.PRM", 2, 1, truth, fault)) {
    Check(!fault.empty());
    return;
  }
  if (!covrun::ReadTruthSources(truth, 5, fault)) return;
  const covrun::Model model = covrun::TruthModel(truth, 5);
  Check(model.n == 2 && model.m == 1 && model.Has(covrun::kSlotPhi) && model.Has(covrun::kSlotR));
  for (long k = 0; k < 5; ++k) Check(model.Phi(k).rows() == 2 && model.H(k).cols() == 2 && model.R(k).rows() == 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto [history, truth] = fuzzsupport::Split(fuzzsupport::View(data, size));
  fuzzsupport::Put("E.DAT", history);
  fuzzsupport::Put("T.PRM", truth);
  fuzzsupport::Put("PHI.DAT", "[2:2] CONSTANT\r\n1 1\r\n0 1\r\n");
  fuzzsupport::Put("Q.DAT", "[2:2] F\r\n0.1\r\n0 0.1\r\n0.2\r\n0 0.2\r\n");
  fuzzsupport::Put("H.DAT", "[1:2] CONSTANT\r\n1 0\r\n");
  fuzzsupport::Put("R.DAT", "[1:1] E\r\n0\r\n1\r\n3\r\n2\r\n");
  fuzzsupport::Put("P0.DAT", "[2:2]\r\n4\r\n0 1\r\n");
  ReadHistory();
  ReadTruth();
  return 0;
}
