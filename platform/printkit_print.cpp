// Sending a page: the job for the page's family, and its destination (a
// file, a device, or the standard input of a print command). Every way a job
// can be lost is reported: a destination that cannot be opened, a write that
// fails or stops short (a full disk, a device that refuses data), a command
// that is missing, stops reading or ends with a failure.
//
// No destination can hold the program for good. A device or FIFO is opened
// without blocking (a FIFO that no program reads is a failure at once) and
// written as far as it takes bytes; a print command runs with its standard
// input and standard error on pipes that are served together, so that a
// command that writes much to standard error does not block either. All of
// it ends within the print time limit: a device that takes no more, or a
// command that has not ended by then, is given up (the command is ended,
// first with SIGTERM, then with SIGKILL) and said. While a command runs, a
// SIGTERM or SIGHUP that ends the program ends the command too
// (con::NoteChildProcess), so that none is left behind.
//
// A file destination is a DOS name, found as every name of the suite is
// (letter case ignored, "\" or "/", "." and ".." resolved). One that is a
// regular file (or none yet) is written beside its target and renamed over
// it once whole (dos::ReplaceWith), so an old page stays whole until the new
// one is. A device destination must be a character device or a FIFO: a
// regular file, a folder or anything else is refused with its reason before
// a byte is written, so that no file is overwritten in place.
//
// Main thread only: the page, the time limit and the child noted for the
// signals are the program's one record of them.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "platform/console.h"
#include "platform/dosfs.h"
#include "platform/printkit_state.h"

extern char** environ;

namespace prn {

namespace {

using Clock = std::chrono::steady_clock;

int printTimeLimitMs = kDefaultPrintTimeLimitMs;

// How often a wait for a command looks whether it has ended.
constexpr int kCommandPollMs = 20;
// How long an ended command may take to go after SIGTERM before SIGKILL.
constexpr int kTermGraceMs = 1000;
// How much of a command's standard error is kept (its first line is said).
constexpr size_t kStderrKept = 4096;

std::string ErrnoText(int e) { return std::strerror(e); }

int MsLeft(Clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  return left > 0 ? static_cast<int>(std::min<long long>(left, 1 << 30)) : 0;
}

// The limit as the messages say it: "60 s", "0.5 s".
std::string LimitText() {
  char buf[32];
  if (printTimeLimitMs % 1000 == 0) std::snprintf(buf, sizeof buf, "%d s", printTimeLimitMs / 1000);
  else std::snprintf(buf, sizeof buf, "%.1f s", printTimeLimitMs / 1000.0);
  return buf;
}

// SIGPIPE ignored while it lives: a reader that goes away must not end the
// program, its write fails with EPIPE instead.
class IgnoreSigpipe {
 public:
  IgnoreSigpipe() {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGPIPE, &ignore, &old_);
  }
  ~IgnoreSigpipe() { sigaction(SIGPIPE, &old_, nullptr); }
  IgnoreSigpipe(const IgnoreSigpipe&) = delete;
  IgnoreSigpipe& operator=(const IgnoreSigpipe&) = delete;

 private:
  struct sigaction old_ {};
};

void SetNonBlocking(int fd) { ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK); }

enum class Written { kAll, kFailed, kTimedOut };

// Writes all bytes to a non-blocking descriptor before the deadline; err
// holds errno after a failure.
Written WriteBefore(int fd, std::string_view bytes, Clock::time_point deadline, int& err) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n > 0) {
      done += static_cast<size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno != EAGAIN) {
      err = errno;
      return Written::kFailed;
    }
    if (n == 0) {
      err = EIO;
      return Written::kFailed;
    }
    const int left = MsLeft(deadline);
    if (left == 0) return Written::kTimedOut;
    pollfd p{fd, POLLOUT, 0};
    if (::poll(&p, 1, left) < 0 && errno != EINTR) {
      err = errno;
      return Written::kFailed;
    }
  }
  return Written::kAll;
}

// Why a host file cannot take a page as a device, or "" for a character
// device or a FIFO (a printer port, a spooler's pipe), the only kinds that
// are written as they are: anything else would be overwritten in place.
std::string NotADevice(const struct stat& st) {
  if (S_ISCHR(st.st_mode) || S_ISFIFO(st.st_mode)) return {};
  if (S_ISREG(st.st_mode)) return "it is a file, not a device";
  if (S_ISDIR(st.st_mode)) return "it is a folder, not a device";
  return "it is not a character device or FIFO";
}

// A character device or a FIFO: opened without blocking, never created.
// The kind is looked at before the open and again on what was opened, so
// that a file put in the device's place in between is not written either.
bool SendToDevice(const std::string& path, std::string_view bytes, std::string& reason) {
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0 && !(reason = NotADevice(st)).empty()) return false;
  const int fd = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    const int e = errno;
    // A FIFO without a reader cannot be opened for writing without blocking.
    if (e == ENXIO && ::stat(path.c_str(), &st) == 0 && S_ISFIFO(st.st_mode))
      reason = "no program reads from it";
    else
      reason = ErrnoText(e);
    return false;
  }
  if (::fstat(fd, &st) != 0 || !(reason = NotADevice(st)).empty()) {
    if (reason.empty()) reason = ErrnoText(errno);
    ::close(fd);
    return false;
  }
  IgnoreSigpipe quiet;
  int err = 0;
  const Written w =
      WriteBefore(fd, bytes, Clock::now() + std::chrono::milliseconds(printTimeLimitMs), err);
  if (::close(fd) != 0 && w == Written::kAll) {
    reason = ErrnoText(errno);
    return false;
  }
  if (w == Written::kTimedOut) reason = "it took no more of the page within " + LimitText();
  if (w == Written::kFailed) reason = ErrnoText(err);
  return w == Written::kAll;
}

// The host file that a FILE destination names, as the host spells it (the
// existing components matched ignoring case), or the name's full path form
// when it is on another drive and names no host file.
std::string FileTarget(const std::string& name) {
  const std::string host = dos::HostPath(name);
  return host.empty() ? dos::FullPath(name) : host;
}

// A file: replaced whole through the file layer. A name that stands for a
// special file (a FIFO, a device) goes to it as a device.
bool SendToFile(const std::string& name, std::string_view bytes, std::string& reason) {
  struct stat st {};
  const std::string host = dos::ReplacementTarget(name);
  if (!host.empty() && ::stat(host.c_str(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode))
    return SendToDevice(host, bytes, reason);
  int hostError = 0;
  const int rc = dos::ReplaceWith(name, bytes, hostError);
  if (rc != dos::kOk) reason = std::string(dos::ErrorText(rc));
  return rc == dos::kOk;
}

std::vector<std::string> SplitWords(const std::string& s) {
  std::vector<std::string> words;
  size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
    size_t j = i;
    while (j < s.size() && s[j] != ' ' && s[j] != '\t') ++j;
    if (j > i) words.push_back(s.substr(i, j - i));
    i = j;
  }
  return words;
}

// The first line of what a command wrote to standard error, without its
// blanks and control characters at the ends.
std::string FirstLine(const std::string& text) {
  size_t start = 0;
  // Empty lines before it are passed over.
  while (start < text.size() && (text[start] == '\n' || text[start] == '\r')) ++start;
  std::string line = text.substr(start, text.find_first_of("\r\n", start) - start);
  for (char& c : line)
    if (static_cast<unsigned char>(c) < 0x20) c = ' ';
  const size_t a = line.find_first_not_of(' ');
  if (a == std::string::npos) return {};
  return line.substr(a, line.find_last_not_of(' ') + 1 - a);
}

// Ends a command that has run out of time: SIGTERM, a grace period, SIGKILL.
void EndCommand(pid_t pid, int& status) {
  ::kill(pid, SIGTERM);
  const auto until = Clock::now() + std::chrono::milliseconds(kTermGraceMs);
  while (Clock::now() < until) {
    if (::waitpid(pid, &status, WNOHANG) == pid) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ::kill(pid, SIGKILL);
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
}

// Reads what is there of a non-blocking standard error pipe; false at its end.
bool ReadStderr(int fd, std::string& kept) {
  char buf[1024];
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n > 0) {
      const size_t room = kStderrKept - std::min(kStderrKept, kept.size());
      kept.append(buf, std::min(room, static_cast<size_t>(n)));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    return n < 0 && errno == EAGAIN;
  }
}

// A print command while it runs: its process and the parent's ends of its
// standard input and standard error (-1 once closed).
struct RunningCommand {
  pid_t pid = 0;
  int input = -1, errors = -1;
};

// Starts the command's words without a shell, the job to arrive on its
// standard input; false with the reason when it could not be started.
bool StartCommand(std::vector<std::string>& words, RunningCommand& run, std::string& reason) {
  int in[2], err[2];
  if (::pipe2(in, O_CLOEXEC) != 0) {
    reason = ErrnoText(errno);
    return false;
  }
  if (::pipe2(err, O_CLOEXEC) != 0) {
    reason = ErrnoText(errno);
    ::close(in[0]);
    ::close(in[1]);
    return false;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // What the command says on standard output would break into the graph on
  // the screen, so it goes nowhere; standard error is kept, to say why a
  // command failed.
  posix_spawn_file_actions_adddup2(&actions, in[0], 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, err[1], 2);
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  const int rc = posix_spawnp(&run.pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(in[0]);
  ::close(err[1]);
  if (rc != 0) {
    ::close(in[1]);
    ::close(err[0]);
    reason = rc == ENOENT ? "program " + words[0] + " not found" : ErrnoText(rc);
    return false;
  }
  run.input = in[1];
  run.errors = err[0];
  SetNonBlocking(run.input);
  SetNonBlocking(run.errors);
  return true;
}

// What became of a command that was fed the job.
struct CommandEnd {
  size_t written = 0;  // bytes of the job it took
  int writeErr = 0;    // errno of the write that failed, 0 if none did
  std::string stderrText;
  int status = 0;      // as waitpid gives it
  bool timedOut = false;
};

// Feeds the job to the command's standard input and keeps what it says on
// standard error, both together, until it ends or the print time limit
// passes (then it is ended); both pipes are closed at the end.
CommandEnd FeedCommand(RunningCommand& run, std::string_view bytes) {
  CommandEnd end;
  const auto deadline = Clock::now() + std::chrono::milliseconds(printTimeLimitMs);
  for (bool ended = false; !ended;) {
    if (MsLeft(deadline) == 0) {
      EndCommand(run.pid, end.status);
      end.timedOut = true;
      break;
    }
    pollfd p[2];
    int n = 0;
    if (run.input >= 0) p[n++] = {run.input, POLLOUT, 0};
    if (run.errors >= 0) p[n++] = {run.errors, POLLIN, 0};
    ::poll(p, static_cast<nfds_t>(n), std::min(MsLeft(deadline), kCommandPollMs));
    if (run.input >= 0) {
      const ssize_t w = ::write(run.input, bytes.data() + end.written, bytes.size() - end.written);
      if (w > 0) end.written += static_cast<size_t>(w);
      if (w < 0 && errno != EAGAIN && errno != EINTR) end.writeErr = errno;
      if (end.written == bytes.size() || end.writeErr != 0) {
        ::close(run.input);  // the end of the job
        run.input = -1;
      }
    }
    if (run.errors >= 0 && !ReadStderr(run.errors, end.stderrText)) {
      ::close(run.errors);
      run.errors = -1;
    }
    ended = ::waitpid(run.pid, &end.status, WNOHANG) == run.pid;
  }
  if (run.errors >= 0) {
    ReadStderr(run.errors, end.stderrText);  // what it said before it ended
    ::close(run.errors);
  }
  if (run.input >= 0) ::close(run.input);
  run.input = run.errors = -1;
  return end;
}

// Whether the whole job went through the command; the reason when not,
// with the first line of what it said on standard error.
bool CommandVerdict(const std::string& program, const CommandEnd& end, size_t jobSize, std::string& reason) {
  const std::string said = FirstLine(end.stderrText);
  const std::string tail = said.empty() ? "" : ": " + said;
  if (end.timedOut) {
    reason = program + " did not finish within " + LimitText();
  } else if (WIFEXITED(end.status) && WEXITSTATUS(end.status) != 0) {
    reason = program + " ended with exit code " + std::to_string(WEXITSTATUS(end.status)) + tail;
  } else if (WIFSIGNALED(end.status)) {
    reason = program + " ended by signal " + std::to_string(WTERMSIG(end.status)) + tail;
  } else if (end.written < jobSize) {
    reason = program + " did not take the whole job (" + ErrnoText(end.writeErr != 0 ? end.writeErr : EPIPE) + ")";
  } else {
    return true;
  }
  return false;
}

bool SendToCommand(const std::string& command, std::string_view bytes, std::string& reason) {
  std::vector<std::string> words = SplitWords(command);
  if (words.empty()) {
    reason = "no command given";
    return false;
  }
  RunningCommand run;
  if (!StartCommand(words, run, reason)) return false;
  con::NoteChildProcess(run.pid);  // a SIGTERM or SIGHUP of the program ends the command too
  IgnoreSigpipe quiet;
  const CommandEnd end = FeedCommand(run, bytes);
  con::NoteChildProcess(0);
  return CommandVerdict(words[0], end, bytes.size(), reason);
}

}  // namespace

void SetPrintTimeLimit(int ms) { printTimeLimitMs = ms > 0 ? ms : kDefaultPrintTimeLimitMs; }
int PrintTimeLimit() { return printTimeLimitMs; }

std::string DescribeDestination(const Destination& d) {
  switch (d.kind) {
    case Destination::Kind::File: return "to file " + FileTarget(d.target);
    case Destination::Kind::Device: return "to device " + d.target;
    case Destination::Kind::Command: return "through " + d.target;
  }
  return {};
}

std::string CompactCommandReason(const std::string& program, std::string reason) {
  const std::string ended = program + " ended with ";
  if (reason.rfind(ended, 0) == 0) {
    reason.erase(0, ended.size());
  } else if (reason.rfind(program + " ", 0) == 0) {
    reason.erase(0, program.size() + 1);
  }
  // The first line of what it said usually begins with its own name.
  const std::string said = ": " + program + ": ";
  if (const size_t at = reason.find(said); at != std::string::npos) reason.replace(at, said.size(), ": ");
  return reason;
}

std::string CommandProgram(const Destination& d) {
  if (d.kind != Destination::Kind::Command) return {};
  const std::vector<std::string> words = SplitWords(d.target);
  return words.empty() ? std::string() : words[0];
}

bool SendJob(const Destination& d, std::string_view bytes, std::string& reason) {
  switch (d.kind) {
    case Destination::Kind::File: return SendToFile(d.target, bytes, reason);
    case Destination::Kind::Device: return SendToDevice(d.target, bytes, reason);
    case Destination::Kind::Command: return SendToCommand(d.target, bytes, reason);
  }
  return false;
}

void PageSetDestination(const Destination& destination) { page.destination = destination; }

std::string EncodeJob(bool eject) {
  const PageImage& img = page.image;
  switch (page.printerType) {
    case kTypeHpLaser: return EncodePcl(img, page.orientation, eject);
    case kTypePdf: return EncodePdf(img);
    case kTypePng: return EncodePng(img);
    case kTypeSvg: return EncodeSvg(img);
    default: return EncodeEscp(img, page.printerType, page.printMode, page.orientation, eject);
  }
}

namespace {

// Sends a job to the open page's destination and keeps the outcome.
void SendPageJob(std::string_view job) {
  PrintReport& r = page.lastPrint;
  r = PrintReport{};
  r.where = DescribeDestination(page.destination);
  if (!page.open) {
    r.reason = "no page is open";
    return;
  }
  if (job.empty()) {
    r.reason = "the page could not be encoded";
    return;
  }
  r.printed = SendJob(page.destination, job, r.reason);
  if (const std::string program = CommandProgram(page.destination); !r.printed && !program.empty()) {
    r.shortWhere = "through " + program;
    r.shortReason = CompactCommandReason(program, r.reason);
  }
}

}  // namespace

void PagePrint(bool eject) { SendPageJob(page.open ? EncodeJob(eject) : std::string()); }

void PagePrintJob(std::string_view job) { SendPageJob(job); }

const PrintReport& PageLastPrint() { return page.lastPrint; }

}  // namespace prn
