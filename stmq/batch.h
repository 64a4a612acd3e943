// PHIQGEN without its screens, for answer keys and scripts:
//
//   phiqgen --batch --dt T [--phi FILE] [--q FILE] RUN.PRM
//   phiqgen --help
//
// --batch reads the parameter file and F and G as the screens do, takes T as
// the answer to "TIME INCREMENT (in seconds) ?", computes Phi and Q with the
// routines of S and P and prints on standard output both lists under the
// screens' titles (Phi by rows, Q's lower triangle), each entry as the list
// numbers it with its value in the 18 significant digits of the saved files;
// --phi and --q save the files that A and B save, line for line. The
// screens' warnings (a series without convergence, the passes given up for
// the block-exponential Q, read warnings) go to standard error as
// "PHIQGEN: warning: ...". A result that is not a finite number is said,
// neither listed nor saved, and the exit code is 1. Nothing is drawn and no
// terminal is needed.
//
// Called by the program's one thread, from main, before any console starts.
#pragma once

#include <string>
#include <vector>

namespace stmq {

// True when the first argument asks for one of these forms.
bool IsBatchCommand(const std::vector<std::string>& args);

// Runs the form the arguments (after the program name) ask for; returns the
// exit code (common/exit_codes.h). A parameter or data file that does not
// open ends the program with the run-time error report, as on the screens.
int RunBatch(const std::string& program, const std::vector<std::string>& args);

// The text of phiqgen --help.
std::string BatchHelp();

}  // namespace stmq
