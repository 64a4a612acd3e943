// Inside the terminal backend: the calls the signal handlers
// (console_signals.cpp), the end for want of memory (memory_fault.cpp) and
// the backend (console_terminal.cpp) make of each other; the flags they share
// are the `signals` part of the console's record (console_state.h). Only
// these three files include it.
//
// Threads: the program's thread of control, and the signal handlers, which
// touch only the sig_atomic_t flags.
#pragma once

namespace con::detail {

// Leaves the alternate screen and puts the saved terminal settings back when
// the program holds the terminal. Uses only write(2) and tcsetattr, so the
// signal handlers call it too. Safe to call more than once.
void RestoreTerminalNow();

// Takes the terminal back after the program was stopped and continued (raw
// mode, the alternate screen); the next flush redraws the whole screen once
// TakeResize has been set. Nothing while a child holds the terminal. Uses
// only write(2) and tcsetattr.
void RetakeTerminalNow();

// The terminal settings of the start put back after a child program that
// held the terminal was ended by a signal passed on to it (the child may
// have left them changed). Nothing while no child holds the terminal. Uses
// only write(2) and tcsetattr.
void RestoreAfterChildNow();

// Wakes a key wait of the backend at once (a resize, a continue). Uses only
// write(2).
void WakeKeyWait();

// True while a child program holds the terminal.
bool TerminalSuspended();

// Installs the handlers for SIGINT, SIGTERM, SIGHUP and the other end
// signals of proc::kEndSignals (restore the terminal, remove the temporary
// files, end with 128 + the signal; SIGINT is left to the child while one
// runs, the others are passed on to it and waited for), the fatal signals of
// proc::kFaultSignals (restore, remove the temporary files, then the default
// action), SIGTSTP and SIGCONT (give the terminal back and
// stop; take it back and redraw), SIGWINCH (noted for the next flush) and
// SIGXFSZ (dropped: the write past the file size limit fails as a write
// error).
void InstallSignalHandlers();

// True once after the terminal changed its size (or the program was
// continued after a stop: the screen is then drawn whole).
bool TakeResize();

}  // namespace con::detail
