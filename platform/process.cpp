// The program's command line and own path, and DOS Exec: starting a child
// program and waiting for it.
//
// A child is started with posix_spawn, never through a shell, so the
// command-line tail reaches it as one argument exactly as held. posix_spawn
// reports a failed exec as its result; the parent so tells "not found" (2)
// from "cannot be started" (8) without guessing from the exit code. While the
// child runs, the terminal is the child's and the parent ignores Ctrl-C and
// Ctrl-\ as a shell does, so that they reach the child only; SIGTERM,
// SIGHUP and the other end signals are passed on to it
// (con::NoteChildProcess).
#include "platform/process.h"

#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/dosfs.h"
#include "platform/memory_fault.h"

namespace proc {

namespace {

struct ProcessState {
  std::vector<std::string> args;  // args[0] is the program name
  int lastChildStatus = -1;
  ChildEnd lastChildEnd;
};

// The child being waited for (0: none), read by signal handlers.
volatile sig_atomic_t runningChild = 0;

ProcessState& State() {
  static ProcessState state;
  return state;
}

bool IsRegularFile(const std::string& host) {
  struct stat st;
  return !host.empty() && stat(host.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool EndsWithExe(std::string_view name) {
  if (name.size() < 4) return false;
  std::string_view ext = name.substr(name.size() - 4);
  return ext[0] == '.' && (ext[1] == 'E' || ext[1] == 'e') && (ext[2] == 'X' || ext[2] == 'x') &&
         (ext[3] == 'E' || ext[3] == 'e');
}

// The host file of a DOS program name: as named, else without ".EXE" (host
// programs carry no extension). Empty when neither exists.
std::string FindProgram(std::string_view program) {
  std::string host = dos::HostPath(program);
  if (IsRegularFile(host)) return host;
  if (EndsWithExe(program)) {
    host = dos::HostPath(program.substr(0, program.size() - 4));
    if (IsRegularFile(host)) return host;
  }
  return {};
}

// Waits for the child, through any signal that interrupts the wait; how it
// ended goes to end.
int WaitFor(pid_t pid, ChildEnd& end) {
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  if (WIFEXITED(status)) {
    end = ChildEnd{false, WEXITSTATUS(status)};
    return end.code;
  }
  if (WIFSIGNALED(status)) {
    end = ChildEnd{true, WTERMSIG(status)};
    return 128 + end.code;
  }
  return -1;
}

// Without a terminal: the temporaries go, then the program ends as the
// signal would have ended it.
void OnBatchEnd(int sig) {
  dos::RemoveUnfinishedReplacements();
  _exit(128 + sig);
}
// Installed with SA_RESETHAND: the signal raised again takes its default
// action (a core dump where the limits allow one).
void OnBatchFault(int sig) {
  dos::RemoveUnfinishedReplacements();
  raise(sig);
}
void OnFileSizeLimit(int) {}

void Catch(int sig, void (*handler)(int), int flags) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = flags;
  sigaction(sig, &action, nullptr);
}

}  // namespace

void InstallBatchSignalHandlers() {
  Catch(SIGXFSZ, OnFileSizeLimit, SA_RESTART);
  for (int sig : kEndSignals) Catch(sig, OnBatchEnd, 0);
  for (int sig : kFaultSignals) Catch(sig, OnBatchFault, SA_RESETHAND);
}

void Init(int argc, char** argv) {
  InstallMemoryFault();
  ProcessState& s = State();
  s.args.clear();
  for (int i = 0; i < argc; ++i) s.args.emplace_back(argv[i] != nullptr ? argv[i] : "");
}

std::string OwnPath() {
  char buf[PATH_MAX];
  if (realpath("/proc/self/exe", buf) != nullptr) return dos::FullPath(buf);
  // Without /proc: the name the program was started under.
  const ProcessState& s = State();
  if (!s.args.empty() && realpath(s.args[0].c_str(), buf) != nullptr) return dos::FullPath(buf);
  return dos::FullPath(s.args.empty() ? std::string() : s.args[0]);
}

std::string ProgramDirectory() {
  std::string own = OwnPath();
  size_t cut = own.rfind('\\');
  return cut == std::string::npos ? own + "\\" : own.substr(0, cut + 1);
}

std::string Arg(int i) {
  const ProcessState& s = State();
  if (i < 0 || static_cast<size_t>(i) >= s.args.size()) return {};
  return s.args[static_cast<size_t>(i)];
}

int Exec(std::string_view program, std::string_view tail) {
  std::string host = FindProgram(program);
  if (host.empty()) return dos::kFileNotFound;

  std::string tailText(tail);
  std::vector<char*> argv;
  argv.push_back(host.data());
  if (!tailText.empty()) argv.push_back(tailText.data());
  argv.push_back(nullptr);

  // The child gets the signal handling a program gets from a shell: the
  // default disposition of what the parent ignores (what it catches comes
  // back to the default by the exec itself), nothing blocked.
  posix_spawnattr_t attr;
  if (posix_spawnattr_init(&attr) != 0) return dos::kNotEnoughMemory;
  sigset_t defaults, none;
  sigemptyset(&defaults);
  for (int sig : {SIGINT, SIGQUIT, SIGPIPE}) sigaddset(&defaults, sig);
  sigemptyset(&none);
  posix_spawnattr_setsigdefault(&attr, &defaults);
  posix_spawnattr_setsigmask(&attr, &none);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

  struct sigaction ignore = {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  struct sigaction oldInt = {}, oldQuit = {};

  std::fflush(stdout);
  std::fflush(stderr);
  con::SuspendForChild();
  sigaction(SIGINT, &ignore, &oldInt);
  sigaction(SIGQUIT, &ignore, &oldQuit);

  // A SIGTERM, SIGHUP or another end signal waits from the start of the
  // child until the child is noted, so that the handler never ends the
  // program with a child it does not know of still running.
  sigset_t endSignals, oldMask;
  sigemptyset(&endSignals);
  for (int sig : kEndSignals) sigaddset(&endSignals, sig);
  sigprocmask(SIG_BLOCK, &endSignals, &oldMask);

  // posix_spawn gives back the error of a start that failed, the exec's
  // included, so "not found" (2) stands apart from "cannot be started" (8)
  // without guessing from an exit code.
  pid_t pid = 0;
  const int err = posix_spawn(&pid, argv[0], nullptr, &attr, argv.data(), environ);
  posix_spawnattr_destroy(&attr);

  int result = 0;
  if (err != 0) {
    sigprocmask(SIG_SETMASK, &oldMask, nullptr);
    result = err == ENOENT ? dos::kFileNotFound : dos::kNotEnoughMemory;
  } else {
    runningChild = pid;
    con::NoteChildProcess(pid);  // an end signal now reaches the child too
    sigprocmask(SIG_SETMASK, &oldMask, nullptr);
    ChildEnd end;
    int status = WaitFor(pid, end);
    runningChild = 0;
    con::NoteChildProcess(0);
    State().lastChildStatus = status;
    State().lastChildEnd = end;
  }

  sigaction(SIGINT, &oldInt, nullptr);
  sigaction(SIGQUIT, &oldQuit, nullptr);
  con::ResumeAfterChild();
  return result;
}

int LastChildStatus() { return State().lastChildStatus; }

ChildEnd LastChildEnd() { return State().lastChildEnd; }

int RunningChild() { return static_cast<int>(runningChild); }

}  // namespace proc
