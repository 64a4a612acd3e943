// Sending a page: the job for the page's family, and its destination (a
// file, a device, or the standard input of a print command). Every way a job
// can be lost is reported: a destination that cannot be opened, a write that
// fails or stops short (a full disk, a device that refuses data), a command
// that is missing, stops reading or ends with a failure.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "platform/printkit_state.h"

extern char** environ;

namespace prn {

namespace {

std::string ErrnoText(int e) { return std::strerror(e); }

// Writes all bytes; false with errno set when the descriptor refuses them.
bool WriteAll(int fd, std::string_view bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (n == 0) {
      errno = EIO;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

bool SendToPath(const std::string& path, bool device, std::string_view bytes, std::string& reason) {
  // A device is never created: a missing one is a failure, not a new file.
  const int flags = device ? O_WRONLY | O_NOCTTY | O_CLOEXEC
                           : O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC;
  const int fd = ::open(path.c_str(), flags, 0666);
  if (fd < 0) {
    reason = ErrnoText(errno);
    return false;
  }
  bool ok = WriteAll(fd, bytes);
  int e = errno;
  if (ok && !device && ::fsync(fd) != 0 && errno != EINVAL) {
    ok = false;
    e = errno;
  }
  if (::close(fd) != 0 && ok) {
    ok = false;
    e = errno;
  }
  if (!ok) reason = ErrnoText(e);
  return ok;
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

bool SendToCommand(const std::string& command, std::string_view bytes, std::string& reason) {
  std::vector<std::string> words = SplitWords(command);
  if (words.empty()) {
    reason = "no command given";
    return false;
  }
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) {
    reason = ErrnoText(errno);
    return false;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The job arrives on standard input; what the command says would break
  // into the graph on the screen, so its output goes nowhere.
  posix_spawn_file_actions_adddup2(&actions, fds[0], 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  const int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(fds[0]);
  if (rc != 0) {
    ::close(fds[1]);
    reason = rc == ENOENT ? "program " + words[0] + " not found" : ErrnoText(rc);
    return false;
  }
  // A command that stops reading must not end this program (SIGPIPE).
  struct sigaction ignore {}, old {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGPIPE, &ignore, &old);
  const bool wrote = WriteAll(fds[1], bytes);
  const int writeErr = errno;
  ::close(fds[1]);
  sigaction(SIGPIPE, &old, nullptr);
  int status = 0;
  pid_t waited = 0;
  while ((waited = ::waitpid(pid, &status, 0)) < 0 && errno == EINTR) {
  }
  if (waited != pid) {
    reason = "the end of " + words[0] + " could not be awaited (" + ErrnoText(errno) + ")";
    return false;
  }
  if (WIFEXITED(status) && WEXITSTATUS(status) != 0) {
    reason = words[0] + " ended with exit code " + std::to_string(WEXITSTATUS(status));
    return false;
  }
  if (WIFSIGNALED(status)) {
    reason = words[0] + " ended by signal " + std::to_string(WTERMSIG(status));
    return false;
  }
  if (!wrote) {
    reason = words[0] + " did not take the whole job (" + ErrnoText(writeErr) + ")";
    return false;
  }
  return true;
}

// A relative file name is relative to the current directory; the report
// names the file in full so that the user can find it.
std::string FullHostPath(const std::string& name) {
  if (!name.empty() && name[0] == '/') return name;
  std::vector<char> buf(4096);
  if (::getcwd(buf.data(), buf.size()) == nullptr) return name;
  std::string dir = buf.data();
  return dir == "/" ? "/" + name : dir + "/" + name;
}

}  // namespace

std::string DescribeDestination(const Destination& d) {
  switch (d.kind) {
    case Destination::Kind::File: return "to file " + FullHostPath(d.target);
    case Destination::Kind::Device: return "to device " + d.target;
    case Destination::Kind::Command: return "through " + d.target;
  }
  return {};
}

bool SendJob(const Destination& d, std::string_view bytes, std::string& reason) {
  switch (d.kind) {
    case Destination::Kind::File: return SendToPath(FullHostPath(d.target), false, bytes, reason);
    case Destination::Kind::Device: return SendToPath(d.target, true, bytes, reason);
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
    default: return EncodeEscp(img, page.printerType, page.printMode, page.orientation, eject);
  }
}

void PagePrint(bool eject) {
  PrintReport& r = page.lastPrint;
  r = PrintReport{};
  r.where = DescribeDestination(page.destination);
  if (!page.open) {
    r.reason = "no page is open";
    return;
  }
  const std::string job = EncodeJob(eject);
  if (job.empty()) {
    r.reason = "the page could not be encoded";
    return;
  }
  r.printed = SendJob(page.destination, job, r.reason);
}

const PrintReport& PageLastPrint() { return page.lastPrint; }

}  // namespace prn
