// STEADYX's program-wide record: the run parameters, the four data-file
// cursors (PHI, Q, H, R in this order), the model and its results, the menu
// flags and the filter roots. One instance (steady::sx) lives for the whole
// run; the routines of the program read and write it directly.
#pragma once

#include <vector>

#include "common/procinput.h"
#include "steady/matrix.h"
#include "steady/steady_state.h"

namespace steady {

constexpr int kDataFiles = 4;  // PHI, Q, H, R

struct SteadyState {
  common::RunParameters run;                 // n, m and the data-file names
  std::vector<common::DataCursor> cursors;   // one per data file, open all run
  SteadySystem system;                       // model, P-, K, P+, noSteadyState
  bool computed = false;       // P-, K and P+ exist
  bool rootsComputed = false;  // the filter roots exist
  bool quit = false;           // the user chose QUIT
  ComplexList roots;           // roots[1..n], kept for the whole run
};

// The one instance (defined in state.cpp).
extern SteadyState sx;

// Puts the record back to its state at start: dimensions 0, four empty names,
// no files, all matrices 0, all flags false, so that a test can run the
// program more than once.
void ResetSteadyx();

}  // namespace steady
