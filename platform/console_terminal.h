// Inside the terminal backend: what the signal handlers (console_signals.cpp)
// share with the backend (console_terminal.cpp). Only these two files
// include it.
#pragma once

namespace con::detail {

// Leaves the alternate screen and puts the saved terminal settings back when
// the program holds the terminal. Uses only write(2) and tcsetattr, so the
// signal handlers call it too. Safe to call more than once.
void RestoreTerminalNow();

// True while a child program holds the terminal.
bool TerminalSuspended();

// Installs the handlers for SIGINT, SIGTERM and SIGHUP (restore the terminal,
// end with 128 + the signal; SIGINT is left to the child while one runs) and
// SIGWINCH (noted for the next flush).
void InstallSignalHandlers();

// True once after the terminal changed its size.
bool TakeResize();

}  // namespace con::detail
