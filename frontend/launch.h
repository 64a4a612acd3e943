// Starting a processor or the analysis utility as a child program from the
// program directory, and the "is not found" message when its file is missing.
#pragma once

#include <string_view>

namespace frontend {

// Starts the program of the mode (0-7 COVRUN, 8 STEADYX, 9 PHIQGEN, 10
// ANALYX) from the program directory with tail as its only argument and waits
// for it. A missing program file is reported in the status band ("The program
// X.EXE is not found") for up to 2.5 s. For mode 10 the mode then goes back
// to the previous mode and the status band is cleared. Returns what
// proc::Exec returned (0 ran, 2 not found, 8 not started).
int LaunchProgram(int mode, std::string_view tail);

}  // namespace frontend
