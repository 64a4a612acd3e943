// STEADYX's spine: start, input of the model, the solution on demand, end.
//
// RunSteadyX reads the parameter file (proc::Arg(1)) and opens the four data
// files before anything is drawn, then starts the terminal (not when the
// headless console is active, so tests drive the whole program), draws the
// frame, reads PHI, Q, H and R, runs the menu until QUIT and ends with
// con::EndProgram(0). A missing parameter file ends it with exit code 0 and
// nothing shown; a missing data file or a damaged dimension line with the
// run-time error report. Returns 1 when the terminal cannot start.
#pragma once

#include "steady/state.h"

namespace steady {

int RunSteadyX();

// Reads PHI (n x n), Q (symmetric, n), H (m x n) and R (symmetric, m) through
// their data-file cursors, clearing the current window before each matrix.
void ReadSystemMatrices();

// Text colour light grey, window 3; unless computed, SolveSteadyState and
// then ComputeGainAndUpdate.
void EnsureSolution();

}  // namespace steady
