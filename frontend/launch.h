// Starting a processor or the analysis utility as a child program from the
// program directory, and the "is not found" message when its file is missing.
#pragma once

#include <string_view>

namespace frontend {

// Starts the program of the mode (0-7 COVRUN, 8 STEADYX, 9 PHIQGEN, 10
// ANALYX) from the program directory with tail as its only argument and waits
// for it. The status band then reports, for up to 2.5 s, a program file that
// is missing ("The program X.EXE is not found"), one that could not be
// started ("The program X.EXE could not be started"), and a program that
// ended with a fault: "X ended with error N" (with ": " and the words of a
// DOS I/O error number, "X ended with error 101: disk write error"), "X ended
// by signal N: " and the host's name of the signal, or "X was interrupted"
// (Ctrl-C). A normal end (exit code 0) shows nothing. For mode 10 the mode
// then goes back to the previous mode and the status band is cleared.
// Returns what proc::Exec returned (0 ran, 2 not found, 8 not started).
int LaunchProgram(int mode, std::string_view tail);

}  // namespace frontend
