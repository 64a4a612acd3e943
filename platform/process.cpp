// The program's command line and own path, and DOS Exec: starting a child
// program and waiting for it.
//
// A child is started with fork and execv, never through a shell, so the
// command-line tail reaches it as one argument exactly as held. The child
// reports a failed execv to the parent through a pipe that closes itself on
// a successful exec; the parent so tells "not found" (2) from "cannot be
// started" (8) without guessing from the exit code. While the child runs, the
// terminal is the child's and the parent ignores Ctrl-C and Ctrl-\ as a
// shell does, so that they reach the child only.
#include "platform/process.h"

#include <fcntl.h>
#include <signal.h>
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

}  // namespace

void Init(int argc, char** argv) {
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

int ArgCount() {
  const ProcessState& s = State();
  return s.args.empty() ? 0 : static_cast<int>(s.args.size()) - 1;
}

std::string Arg(int i) {
  const ProcessState& s = State();
  if (i < 0 || static_cast<size_t>(i) >= s.args.size()) return {};
  return s.args[static_cast<size_t>(i)];
}

int Exec(std::string_view program, std::string_view tail) {
  std::string host = FindProgram(program);
  if (host.empty()) return dos::kFileNotFound;

  // Everything the child needs is made before the fork: after it, the child
  // only calls what is safe between fork and exec.
  std::string tailText(tail);
  std::vector<char*> argv;
  argv.push_back(host.data());
  if (!tailText.empty()) argv.push_back(tailText.data());
  argv.push_back(nullptr);

  int report[2];
  if (pipe2(report, O_CLOEXEC) != 0) return dos::kNotEnoughMemory;

  struct sigaction ignore = {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  struct sigaction oldInt = {}, oldQuit = {};

  std::fflush(stdout);
  std::fflush(stderr);
  con::SuspendForChild();
  sigaction(SIGINT, &ignore, &oldInt);
  sigaction(SIGQUIT, &ignore, &oldQuit);

  pid_t pid = fork();
  if (pid == 0) {
    // The child: the signal handling a program gets from a shell (default
    // dispositions of what the parent ignores, nothing blocked), then the
    // program itself.
    struct sigaction dfl = {};
    dfl.sa_handler = SIG_DFL;
    sigemptyset(&dfl.sa_mask);
    sigaction(SIGINT, &dfl, nullptr);
    sigaction(SIGQUIT, &dfl, nullptr);
    sigaction(SIGPIPE, &dfl, nullptr);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    close(report[0]);
    execv(argv[0], argv.data());
    int err = errno;
    ssize_t ignored = write(report[1], &err, sizeof err);
    (void)ignored;
    _exit(127);
  }

  int result = 0;
  close(report[1]);
  if (pid < 0) {
    result = dos::kNotEnoughMemory;  // no process could be made
  } else {
    runningChild = pid;
    con::NoteChildProcess(pid);  // a SIGTERM or SIGHUP now reaches the child too
    int childErr = 0;
    ssize_t got;
    do {
      got = read(report[0], &childErr, sizeof childErr);
    } while (got < 0 && errno == EINTR);
    ChildEnd end;
    int status = WaitFor(pid, end);
    runningChild = 0;
    con::NoteChildProcess(0);
    if (got == static_cast<ssize_t>(sizeof childErr)) {
      result = childErr == ENOENT ? dos::kFileNotFound : dos::kNotEnoughMemory;
    } else {
      State().lastChildStatus = status;
      State().lastChildEnd = end;
    }
  }
  close(report[0]);

  sigaction(SIGINT, &oldInt, nullptr);
  sigaction(SIGQUIT, &oldQuit, nullptr);
  con::ResumeAfterChild();
  return result;
}

int LastChildStatus() { return State().lastChildStatus; }

ChildEnd LastChildEnd() { return State().lastChildEnd; }

int RunningChild() { return static_cast<int>(runningChild); }

}  // namespace proc
