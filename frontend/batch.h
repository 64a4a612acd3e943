// ESTIMO without its screens, for scripts that check students' parameter
// files before they run them:
//
//   estimo --check RUN.PRM
//   estimo --help
//
// --check takes the mode type from line 1 of the parameter file and its data
// file names as the parameters menu loads them, and runs the data checks
// that Ctrl-Enter runs (names, files and headers, dimensions and the limits)
// without a terminal: when all pass, one line on standard output and exit 0;
// otherwise the check's message, whole, with the file it names, on standard
// error and exit 106. Existing output files are no fault (the processor
// replaces them) and nothing is asked or written.
//
// Called by the program's one thread, from main, before any console starts.
#pragma once

#include <string>
#include <vector>

namespace frontend {

// True when the first argument asks for one of these forms.
bool IsBatchCommand(const std::vector<std::string>& args);

// Runs the form the arguments (after the program name) ask for; returns the
// exit code (common/exit_codes.h).
int RunBatch(const std::vector<std::string>& args);

// The text of estimo --help.
std::string BatchHelp();

}  // namespace frontend
