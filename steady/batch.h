// STEADYX without its screens, for answer keys and scripts:
//
//   steadyx --batch [--covariance FILE] [--gain FILE] [--roots FILE] RUN.PRM
//   steadyx --help
//
// --batch reads the parameter file and its four data files as the screens
// do, solves the steady state with the routines of E, K and R, and prints on
// standard output the three lists under the screens' titles (P+ as a lower
// triangle, K by rows, the filter roots), each entry as the list numbers it
// with its value in the 18 significant digits of the stored files; the
// options store the files that A, B and C store, line for line. A model with
// no steady state prints the screen's reason on standard error, stores
// nothing and exits 1. Read warnings go to standard error as
// "STEADYX: warning: ...". Nothing is drawn and no terminal is needed.
//
// Called by the program's one thread, from main, before any console starts.
#pragma once

#include <string>
#include <vector>

namespace steady {

// True when the first argument asks for one of these forms.
bool IsBatchCommand(const std::vector<std::string>& args);

// Runs the form the arguments (after the program name) ask for; returns the
// exit code (common/exit_codes.h). A parameter or data file that does not
// open ends the program with the run-time error report, as on the screens.
int RunBatch(const std::string& program, const std::vector<std::string>& args);

// The text of steadyx --help.
std::string BatchHelp();

}  // namespace steady
