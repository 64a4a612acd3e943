// Signals of the terminal backend. A DOS program owned the screen until it
// ended; here the terminal must be given back on every way out, and taken
// back when the program goes on. Every handler uses async-signal-safe calls
// only (write, tcsetattr, kill, waitpid, nanosleep, sigaction, sigprocmask,
// raise, unlink, _exit) and saves errno when it returns.
//
// - SIGINT (Ctrl-C, as Ctrl-Break ended a DOS program), SIGTERM, SIGHUP and
//   every other signal whose default action ends the program
//   (proc::kEndSignals: SIGPIPE, SIGALRM, SIGUSR1 ...): restore the
//   terminal, remove the temporary files (of unfinished saves, and those
//   noted with dos::NoteTemporaryFile; the old files stay) and end with
//   128 + the signal. While a child program holds the terminal, SIGINT is
//   the child's; the others are passed on to it and the program ends once
//   the child has ended (killed when it has not after five seconds), so
//   that no child is left running in the background.
// - SIGQUIT, SIGABRT, the crashes (SIGSEGV, SIGBUS, SIGFPE, SIGILL) and the
//   other core-dumping signals (proc::kFaultSignals): restore the terminal,
//   remove the temporary files, then the signal's default action (a core
//   dump).
// - SIGTSTP: restore the terminal and stop; SIGCONT: take the terminal back
//   (raw mode, alternate screen) and redraw the whole screen at the next
//   flush. A program that the system does not stop (no shell with job
//   control above it) takes the terminal back at once.
// - SIGWINCH: noted; the next flush looks at the new size.
// - SIGXFSZ (a file grown past the size limit, `ulimit -f`): caught and
//   dropped, so that the write that crossed the limit fails with EFBIG and
//   reaches the program as a disk write error (101) like a full disk,
//   instead of killing it with the terminal left raw. A handler, not
//   SIG_IGN, so that a child program starts with the usual action.
#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>

#include "platform/console.h"
#include "platform/console_state.h"
#include "platform/console_terminal.h"
#include "platform/dosfs.h"
#include "platform/process.h"

namespace con {

namespace {

// The flags the handlers share with the terminal backend are the console
// record's `signals` part (console_state.h).
using detail::console;

void Install(int sig, void (*handler)(int), int flags = 0) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = flags;  // no SA_RESTART: a key wait wakes up to redraw
  sigaction(sig, &action, nullptr);
}

// How long a child program has to end after the signal was passed on to it
// before it is killed: a processor's own handlers end it at once, but one
// that hangs must not keep the program from its way out.
constexpr int kChildGraceMs = 5000;
constexpr int kChildPollMs = 20;

// Passes the signal on to the child and waits for it to end (killed after
// kChildGraceMs).
void EndChild(pid_t child, int sig) {
  kill(child, sig);
  const struct timespec poll = {0, kChildPollMs * 1000000L};
  int status = 0;
  for (int waited = 0; waited < kChildGraceMs; waited += kChildPollMs) {
    const pid_t r = waitpid(child, &status, WNOHANG);
    if (r == child || (r < 0 && errno != EINTR)) return;
    nanosleep(&poll, nullptr);
  }
  kill(child, SIGKILL);
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
}

void OnEndSignal(int sig) {
  // While a child program runs it owns Ctrl-C; the parent waits for it.
  if (sig == SIGINT && detail::TerminalSuspended()) return;
  const pid_t child = static_cast<pid_t>(console.signals.childPid);
  if (child > 0) {
    EndChild(child, sig);
    detail::RestoreAfterChildNow();
  }
  detail::RestoreTerminalNow();
  dos::RemoveUnfinishedReplacements();
  _exit(128 + sig);
}

// Installed with SA_RESETHAND: the signal raised again on the way out takes
// its default action once this handler returns (a crash signal also comes
// back by itself when the faulting instruction runs again).
void OnFatalSignal(int sig) {
  detail::RestoreTerminalNow();
  dos::RemoveUnfinishedReplacements();
  raise(sig);
}

void Retake() {
  detail::RetakeTerminalNow();
  console.signals.resized = 1;  // the next flush looks at the size and draws the screen whole
  detail::WakeKeyWait();
}

void OnStop(int sig) {
  const int saved = errno;
  detail::RestoreTerminalNow();
  // Stop as the default action would; SIGCONT (OnContinue) runs before
  // raise returns here.
  console.signals.continued = 0;
  Install(sig, SIG_DFL);
  sigset_t stop;
  sigemptyset(&stop);
  sigaddset(&stop, sig);
  sigprocmask(SIG_UNBLOCK, &stop, nullptr);
  raise(sig);
  Install(sig, OnStop);
  // A program no shell controls (an orphaned process group) is not stopped:
  // it goes on at once and must have its terminal back.
  if (console.signals.continued == 0) Retake();
  errno = saved;
}

void OnContinue(int) {
  const int saved = errno;
  console.signals.continued = 1;
  Retake();
  errno = saved;
}

void OnFileSizeLimit(int) {}

void OnResize(int) {
  console.signals.resized = 1;
  detail::WakeKeyWait();
}

}  // namespace

void NoteChildProcess(int pid) { console.signals.childPid = pid; }

namespace detail {

void InstallSignalHandlers() {
  for (int sig : proc::kEndSignals) Install(sig, OnEndSignal);
  for (int sig : proc::kFaultSignals) Install(sig, OnFatalSignal, SA_RESETHAND);
  Install(SIGTSTP, OnStop);
  Install(SIGCONT, OnContinue);
  Install(SIGWINCH, OnResize);
  Install(SIGXFSZ, OnFileSizeLimit, SA_RESTART);
}

bool TakeResize() {
  if (console.signals.resized == 0) return false;
  console.signals.resized = 0;
  return true;
}

}  // namespace detail

}  // namespace con
