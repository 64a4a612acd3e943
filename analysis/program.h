// ANALYX's start-up, main loop and the common ending of every function.
//
// Start-up: the console (the terminal, unless a headless console already runs
// for a test), the allocation-failure policy, the title screen unless the
// first argument is exactly "EXEC", the program directory from the program's
// own path (whatever its file name), the record reset, the graphs' look
// that ESTIMO_GRAPH_LOOK names (graphing/state.h); then the functions
// menu and the chosen function, until Escape in the menu. The program ends
// through con::EndProgram(0).
#pragma once

#include <string>
#include <string_view>

namespace analysis {

[[noreturn]] void RunAnalyx();

// The program directory from the program's own directory in full path form:
// the final backslash removed ("C:\" stays "C:\", the root).
std::string ProgramDirectoryOf(std::string_view directory);

// Runs ax.chosenFunction.
void RunChosenFunction();

// Drops an output file left unfinished (the old file stays as it was), light
// grey on black, the whole screen selected and cleared.
void EndFunction();

}  // namespace analysis
