// STEADYX's program-wide record: the run parameters, the four data-file
// cursors (PHI, Q, H, R in this order), the model and its results, the menu
// flags and the filter roots. One instance lives for the whole run
// (ProgramState, program.h); the routines of the program read and write it.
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

}  // namespace steady
