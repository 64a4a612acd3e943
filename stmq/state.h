// PHIQGEN's program-wide record: the run parameters and data-file cursors, the
// time increment, the model matrices F and G, the results Phi and Q, and the
// menu flags; plus the program's window table. One instance lives for the
// whole run; every routine of the program reads and writes it directly.
#pragma once

#include <vector>

#include "common/limits.h"
#include "common/procinput.h"
#include "common/screen.h"

namespace stmq {

// Matrices are 1-based with room for 20 x 20 (common::Matrix20).
using Matrix = common::Matrix20;

// Window table: 0 whole screen, 6 menu, prompts, progress and result lists,
// 7 the framed area with the result titles. 1 to 5 are not used and are set
// to the whole screen.
constexpr int kWholeScreen = 0;
constexpr int kWorkWindow = 6;
constexpr int kTitleWindow = 7;
constexpr common::WindowRect kWindows[8] = {
    {1, 1, 80, 25}, {1, 1, 80, 25}, {1, 1, 80, 25}, {1, 1, 80, 25},
    {1, 1, 80, 25}, {1, 1, 80, 25}, {6, 5, 79, 14}, {1, 1, 80, 15},
};

struct PhiqgenState {
  common::RunParameters run;                // n, r (run.second) and the names of F and G
  std::vector<common::DataCursor> cursors;  // data file 1: F, data file 2: G
  int n = 0;          // state dimension
  int r = 0;          // number of noise inputs (columns of G)
  double dt = 0.0;    // time increment in seconds
  Matrix F, G;        // model: F n x n, G n x r
  Matrix phi;         // state transition matrix, n x n
  Matrix q;           // process noise covariance, lower triangle (j <= i)
  bool stmShown = false;  // Phi has been computed and listed
  bool qShown = false;    // Q has been computed and listed
  bool phiFinite = false; // the last Phi computed is a finite matrix
  bool qFinite = false;   // the last Q computed is a finite matrix
  bool phiComputed = false;  // S has computed Phi at least once
  bool qComputed = false;    // P has computed Q at least once
  bool quit = false;
  bool batch = false;  // the batch form: warnings go to standard error, no key is waited for
};

// The one instance (defined in state.cpp); the routines of the program read
// and write it directly.
extern PhiqgenState pq;
// Puts the instance back to its start values (empty names, no cursors, zero
// matrices, flags false), so that a test can run the program more than once.
void ResetPhiqgen();

}  // namespace stmq
