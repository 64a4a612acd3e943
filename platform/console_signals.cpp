// Signals of the terminal backend. A program killed by a signal, or stopped
// with Ctrl-C (SIGINT from the terminal, as Ctrl-Break ended a DOS program),
// gives the terminal back before it ends: the handlers restore it with
// async-signal-safe calls only and end the process with 128 + the signal. A
// change of the terminal's size is noted and handled at the next flush.
#include <signal.h>
#include <unistd.h>

#include "platform/console_terminal.h"

namespace con::detail {

namespace {

volatile sig_atomic_t resized = 0;

void OnEndSignal(int sig) {
  // While a child program runs it owns Ctrl-C; the parent waits for it.
  if (sig == SIGINT && TerminalSuspended()) return;
  RestoreTerminalNow();
  _exit(128 + sig);
}

void OnResize(int) { resized = 1; }

void Install(int sig, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;  // no SA_RESTART: a key wait wakes up to redraw
  sigaction(sig, &action, nullptr);
}

}  // namespace

void InstallSignalHandlers() {
  Install(SIGINT, OnEndSignal);
  Install(SIGTERM, OnEndSignal);
  Install(SIGHUP, OnEndSignal);
  Install(SIGWINCH, OnResize);
}

bool TakeResize() {
  if (resized == 0) return false;
  resized = 0;
  return true;
}

}  // namespace con::detail
