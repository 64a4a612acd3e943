// PHIQGEN's main routine: start, input, menu and end.
//
// Order: the parameter file and the two data files are read and opened first
// (a missing parameter file ends the program silently with exit code 0, a
// missing data file with the run-time error report), before anything is
// drawn; then the console starts (the terminal, unless a headless console is
// already running for a test), the frame "STM/Q COMPUTATION" is drawn, the
// time increment is asked, F and G are read, and the menu runs until QUIT.
// The program ends through con::EndProgram(0).
#pragma once

namespace stmq {

// Dimensions outside 1 to 20 are refused by the parameter-file reader with
// its run-time error report (the matrices have room for 20 x 20 only).
[[noreturn]] void RunPhiqgen();

}  // namespace stmq
