// Processes: the program's own path, its command line, and starting a child
// program and waiting for it (DOS Exec with DosError).
//
// Threads: the program's thread of control only (one child at a time, whose
// number the signal handlers read).
#pragma once

#include <signal.h>

#include <string>
#include <string_view>
#include <vector>

namespace proc {

// Records the command line and installs the end for want of memory
// (platform/memory_fault.h); every program's main calls it first.
void Init(int argc, char** argv);

// The program's own path in full path form (C:\...\BIN\ESTIMO), taken from
// the real path of the running executable, so links to it work.
std::string OwnPath();
// The directory of the running executable in full path form, ending in a
// backslash (C:\...\BIN\).
std::string ProgramDirectory();

// Command-line arguments after the program name (ParamStr(1) is Arg(1));
// an argument that is not there gives "".
std::string Arg(int i);

// Starts a program and waits for it to end (DOS Exec). The program is a DOS
// name such as "C:\...\BIN\STEADYX.EXE", looked up ignoring case, with the
// ".EXE" dropped when the host file carries none. The tail is passed as the
// child's first argument exactly as held (no argument when it is empty). The
// terminal is handed to the child and taken back afterwards with a full
// redraw (con::SuspendForChild, con::ResumeAfterChild, also after a crash).
// The child runs in the current directory and is never started through a
// shell; while it runs, Ctrl-C and Ctrl-\ reach the child only. Returns 0
// when the child ran (whatever its exit code), 2 when the program file is not
// found (also when the host says so on starting it, as for a missing script
// interpreter), 8 when it could not be started (no execute permission, not a
// program, no process to be had).
int Exec(std::string_view program, std::string_view tail);

// Exit code of the last child that ran (128 + the signal number when a
// signal ended it; -1 before any), for tests.
int LastChildStatus();

// How the last child that ran ended: its exit code, or the signal that ended
// it. Before any child ran: an exit code of 0. A start that failed (Exec
// gave 2 or 8) leaves the record of the child before.
struct ChildEnd {
  bool signalled = false;  // a signal ended the child
  int code = 0;            // the exit code, or the signal number
};
ChildEnd LastChildEnd();

// The signals that end a program which does not catch them (SIGKILL and
// SIGSTOP aside, which no program can catch). Every program catches them
// all, so that no temporary file outlives it: the end signals end it with
// 128 + the signal once the temporaries are gone; the fault signals (whose
// default action also dumps core) then take their default action.
inline constexpr int kEndSignals[] = {SIGINT,  SIGTERM, SIGHUP,    SIGPIPE, SIGALRM, SIGUSR1,
                                      SIGUSR2, SIGPOLL, SIGVTALRM, SIGPROF,
#ifdef SIGSTKFLT
                                      SIGSTKFLT,
#endif
#ifdef SIGPWR
                                      SIGPWR,
#endif
};
inline constexpr int kFaultSignals[] = {SIGQUIT, SIGABRT, SIGSEGV, SIGBUS, SIGFPE,
                                        SIGILL,  SIGTRAP, SIGSYS,  SIGXCPU};

// The signal handling of a program that runs without a terminal (COVRUN's
// batch forms): each of kEndSignals and kFaultSignals first removes the
// temporary files (dos::RemoveUnfinishedReplacements), then ends the program
// as above; SIGXFSZ is caught and dropped, so that a write past the file size
// limit fails as a disk write error (101) instead of ending the program.
// Called once, on the main thread, before any file is written.
void InstallBatchSignalHandlers();

// The process id of the child that Exec is waiting for, 0 when none runs;
// safe to read in a signal handler (for passing a signal on to the child).
int RunningChild();

}  // namespace proc
