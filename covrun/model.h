// The model of a run as the passes read it: the mode type, the dimensions,
// the number of steps and the input sources by slot, all read-only. A pass
// given a Model reads nothing else of the program's record and writes only
// its own results, so that the passes of several runs may go on at once, each
// on a thread of its own.
#pragma once

#include <array>

#include "common/modes.h"
#include "covrun/source.h"
#include "covrun/state.h"

namespace covrun {

struct Model {
  int mode = 0;
  int n = 0, m = 0;
  int r = 0;       // the states estimated; the Schmidt types consider the rest
  long steps = 0;  // N
  std::array<const MatrixSource*, kSlots + 1> source{};  // null where a slot holds no input

  const Mat& Phi(long k) const { return source[kSlotPhi]->At(k); }
  const Mat& Q(long k) const { return source[kSlotQ]->At(k); }
  const Mat& H(long k) const { return source[kSlotH]->At(k); }
  const Mat& R(long k) const { return source[kSlotR]->At(k); }
  const Mat& P0() const { return source[kSlotP0]->At(0); }
  bool Has(int slot) const { return source[slot] != nullptr && source[slot]->named; }

  bool Suboptimal() const { return mode == common::kSuboptimal; }
  bool Schmidt() const { return mode == common::kCovSchmidt || mode == common::kMonteSchmidt; }
  bool Smoothing() const { return mode == common::kCovSmooth || mode == common::kMonteSmooth; }
  bool MonteCarlo() const { return common::IsMonteCarloType(mode); }
};

// The model of the sources that are named, with the mode, dimensions and
// steps given (the sources stay where they are).
Model ModelOfSources(int mode, int n, int m, int r, long steps, const std::array<MatrixSource, kSlots + 1>& sources);

// The model of the run in cv: its mode, dimensions, steps and the sources
// that are named.
Model ModelOfRun();

}  // namespace covrun
