// Replacing a file whole or not at all: the new text goes to a temporary file
// beside the old one, and only a complete, flushed and synced text takes the
// old file's place, by one rename. A full disk or an I/O error while writing
// leaves the old file as it was and no partial file behind.
//
// The editor saves its texts the same way; the rules for links and
// permissions are the same: a link is followed to the file it names, the new
// file keeps the old one's permissions, and a read-only file is not replaced
// even though its folder would allow the rename.
//
// The temporary files still being written are noted in a table that the
// ways out of the program empty (the exit of a run-time error, the end and
// crash signals), so that none outlives a save the program did not finish;
// so are the whole files that live only while the program needs them (the
// parameter file handed to a processor).
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/dosfs.h"

namespace dos {

namespace {

// The temporary files of the replacements being written. A slot's path is
// complete before its flag says so, and the flag is cleared before the path
// changes, so that a signal handler reading the table mid-way unlinks only
// whole names. More replacements at once than slots go unnoted.
constexpr int kPendingSlots = 32;
struct PendingTemp {
  volatile sig_atomic_t used = 0;
  char path[PATH_MAX] = {};
};
PendingTemp pendingTemps[kPendingSlots];

void RemoveAtExit() { RemoveUnfinishedReplacements(); }

void NotePending(const std::string& temp) {
  static bool atexitInstalled = false;
  if (!atexitInstalled) {
    std::atexit(RemoveAtExit);
    atexitInstalled = true;
  }
  if (temp.size() >= PATH_MAX) return;
  for (auto& slot : pendingTemps) {
    if (slot.used != 0) continue;
    temp.copy(slot.path, temp.size());
    slot.path[temp.size()] = '\0';
    slot.used = 1;
    return;
  }
}

void ForgetPending(const std::string& temp) {
  for (auto& slot : pendingTemps) {
    if (slot.used != 0 && temp == slot.path) {
      slot.used = 0;
      return;
    }
  }
}

// Ends a failed step with its DOS number; the host error behind it goes to
// the file's hostError (and errno, for the calls that read it there).
int Fail(TextFile& t, int code, int err) {
  t.io = code;
  t.hostError = err;
  errno = err;
  return code;
}

// Writes out, forces to the disk and closes a replacement's temporary file,
// without renaming it. Returns 0 or 101 (errno: the host error).
int FinishTemporary(TextFile& t) {
  int r = kOk;
  int err = 0;
  // A write that failed before (kept by the stream) spoils the whole text;
  // its host error is the stream's last one.
  if (t.f == nullptr || std::ferror(t.f) != 0) {
    r = kDiskWrite;
    err = EIO;
  } else if (std::fflush(t.f) != 0 || ::fsync(::fileno(t.f)) != 0) {
    r = kDiskWrite;
    err = errno;
  }
  if (t.f != nullptr && std::fclose(t.f) != 0 && r == kOk) {
    r = kDiskWrite;
    err = errno;
  }
  t.f = nullptr;
  t.writing = false;
  t.eof_seen = false;
  errno = err;
  return r;
}

}  // namespace

std::string ReplacementTarget(std::string_view name) {
  std::string host = HostPath(name);
  if (host.empty()) return host;
  struct stat st {};
  char real[PATH_MAX];
  if (::lstat(host.c_str(), &st) == 0 && S_ISLNK(st.st_mode) &&
      ::realpath(host.c_str(), real) != nullptr)
    return real;
  return host;
}

int CreateReplacement(TextFile& t, std::string_view name) {
  Close(t);
  t.name = std::string(name);
  t.io = 0;
  t.hostError = 0;
  if (name.empty() || name.find_first_of("*?") != std::string_view::npos)
    return Fail(t, kPathNotFound, ENOENT);
  const std::string target = ReplacementTarget(name);
  if (target.empty()) return Fail(t, kPathNotFound, ENOENT);

  mode_t mode;
  struct stat st {};
  if (::stat(target.c_str(), &st) == 0) {
    if (!S_ISREG(st.st_mode)) return Fail(t, kAccessDenied, S_ISDIR(st.st_mode) ? EISDIR : EACCES);
    if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return Fail(t, kAccessDenied, EACCES);
    if (::access(target.c_str(), W_OK) != 0) return Fail(t, kAccessDenied, errno);
    mode = st.st_mode & 07777;
  } else {
    mode_t mask = ::umask(0);
    ::umask(mask);
    mode = static_cast<mode_t>(0666 & ~mask);
  }

  const size_t slash = target.rfind('/');
  const std::string dir = slash == std::string::npos ? "." : slash == 0 ? "" : target.substr(0, slash);
  const std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
  // A name the host cannot hold is said as such (ENAMETOOLONG), not found
  // missing. One it can hold but whose temporary name would pass the limit
  // gets a temporary named after the front of it.
  if (base.size() > NAME_MAX) return Fail(t, kPathNotFound, ENAMETOOLONG);
  constexpr size_t kTempExtra = 8;  // "." before, ".XXXXXX" after
  const std::string front = base.size() + kTempExtra > NAME_MAX ? base.substr(0, NAME_MAX - kTempExtra) : base;
  std::string temp = dir + "/." + front + ".XXXXXX";
  int fd = ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) {
    const int err = errno;
    return Fail(t, ErrorFromErrno(err, target, true), err);
  }
  if (::fchmod(fd, mode) != 0 || (t.f = ::fdopen(fd, "wb")) == nullptr) {
    const int err = errno;
    ::close(fd);
    ::unlink(temp.c_str());
    return Fail(t, ErrorFromErrno(err, target, true), err);
  }
  NotePending(temp);
  t.writing = true;
  t.tempPath = temp;
  t.targetPath = target;
  return kOk;
}

void DiscardReplacement(TextFile& t) {
  if (t.tempPath.empty()) return;
  if (t.f != nullptr) std::fclose(t.f);
  ::unlink(t.tempPath.c_str());
  ForgetPending(t.tempPath);
  t.f = nullptr;
  t.writing = false;
  t.tempPath.clear();
  t.targetPath.clear();
}

int CommitReplacement(TextFile& t) {
  if (t.tempPath.empty()) return Close(t);
  int r = FinishTemporary(t);
  int err = errno;
  if (r == kOk && ::rename(t.tempPath.c_str(), t.targetPath.c_str()) != 0) {
    err = errno;
    r = ErrorFromErrno(err, t.targetPath, true);
  }
  if (r != kOk) {
    ::unlink(t.tempPath.c_str());
    t.io = r;
    t.hostError = err;
  }
  ForgetPending(t.tempPath);
  t.tempPath.clear();
  t.targetPath.clear();
  errno = err;
  return r;
}

namespace {

// Where the old file of a target went while a group of replacements is put
// in place: the temporary's name (the two swapped), a hard link beside it,
// or nowhere (there was no old file).
struct PutAside {
  std::string oldAt;  // empty: no old file
  bool done = false;  // the new file stands at the target
};

// Puts one finished temporary in the target's place and keeps the old file
// under another name, so that it can be put back. Returns 0 or the error.
int PutInPlace(TextFile& t, PutAside& aside) {
  const char* temp = t.tempPath.c_str();
  const char* target = t.targetPath.c_str();
  // A target that became a folder (or anything but a file) since the
  // replacement began is not swapped away.
  struct stat st {};
  if (::lstat(target, &st) == 0 && !S_ISREG(st.st_mode)) {
    errno = S_ISDIR(st.st_mode) ? EISDIR : EACCES;
    return kAccessDenied;
  }
  // One step where the file system can swap two names: the old file then
  // stands under the temporary's name.
  if (::renameat2(AT_FDCWD, temp, AT_FDCWD, target, RENAME_EXCHANGE) == 0) {
    aside.oldAt = t.tempPath;
    aside.done = true;
    return kOk;
  }
  if (errno == ENOENT) {  // no old file: a plain rename
    if (::rename(temp, target) != 0) return ErrorFromErrno(errno, t.targetPath, true);
    aside.done = true;
    return kOk;
  }
  // Elsewhere a second name keeps the old file while the rename replaces it.
  const std::string link = t.tempPath + "-old";
  if (::link(target, link.c_str()) != 0) return ErrorFromErrno(errno, t.targetPath, true);
  NotePending(link);
  aside.oldAt = link;
  if (::rename(temp, target) != 0) {
    const int err = errno;
    ::unlink(link.c_str());
    ForgetPending(link);
    aside.oldAt.clear();
    return ErrorFromErrno(err, t.targetPath, true);
  }
  aside.done = true;
  return kOk;
}

// Undoes PutInPlace: the old file back at the target, or no file where
// there was none.
void PutBack(TextFile& t, PutAside& aside) {
  if (!aside.done) return;
  if (aside.oldAt.empty())
    ::unlink(t.targetPath.c_str());
  else
    ::rename(aside.oldAt.c_str(), t.targetPath.c_str());
  aside.done = false;
  if (aside.oldAt != t.tempPath) ForgetPending(aside.oldAt);
  aside.oldAt.clear();
}

void EndGroupMember(TextFile& t, int r) {
  ::unlink(t.tempPath.c_str());
  ForgetPending(t.tempPath);
  if (r != kOk) t.io = r;
  t.tempPath.clear();
  t.targetPath.clear();
}

}  // namespace

int CommitReplacements(std::span<TextFile* const> files, size_t& failed) {
  failed = files.size();
  int r = kOk;
  int err = 0;
  for (size_t i = 0; i < files.size(); ++i) {
    TextFile& t = *files[i];
    if (t.tempPath.empty()) {
      const int rc = t.f != nullptr ? Close(t) : (t.io != kOk ? t.io : kFileNotOpen);
      if (rc != kOk && r == kOk) {
        r = rc;
        err = errno;
        failed = i;
      }
      continue;
    }
    const int rc = FinishTemporary(t);
    if (rc != kOk && r == kOk) {
      r = rc;
      err = errno;
      failed = i;
    }
  }
  // The renames and their cleanup are not cut by a signal: one that ends
  // the program waits until every file of the group stands whole, new or
  // old (a fault of the program itself still ends it at once).
  sigset_t all, old;
  sigfillset(&all);
  for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGSYS}) sigdelset(&all, sig);
  pthread_sigmask(SIG_BLOCK, &all, &old);
  std::vector<PutAside> aside(files.size());
  for (size_t i = 0; r == kOk && i < files.size(); ++i) {
    if (files[i]->tempPath.empty()) continue;
    if (const int rc = PutInPlace(*files[i], aside[i]); rc != kOk) {
      r = rc;
      err = errno;
      failed = i;
      for (size_t j = i; j-- > 0;) PutBack(*files[j], aside[j]);
    }
  }
  for (size_t i = 0; i < files.size(); ++i) {
    TextFile& t = *files[i];
    if (t.tempPath.empty()) continue;
    // After a swap the temporary's name holds the old file, which goes now;
    // a hard link kept aside goes too.
    if (!aside[i].oldAt.empty() && aside[i].oldAt != t.tempPath) {
      ::unlink(aside[i].oldAt.c_str());
      ForgetPending(aside[i].oldAt);
    }
    EndGroupMember(t, r == kOk ? kOk : (i == failed ? r : kOk));
  }
  pthread_sigmask(SIG_SETMASK, &old, nullptr);
  if (r != kOk && failed < files.size()) files[failed]->hostError = err;
  errno = err;
  return r;
}

int ReplaceWith(std::string_view name, std::string_view bytes, int& hostError) {
  hostError = 0;
  TextFile t;
  int r = CreateReplacement(t, name);
  if (r != kOk) {
    hostError = t.hostError;
    return r;
  }
  if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), t.f) != bytes.size()) {
    hostError = errno;
    DiscardReplacement(t);
    t.io = kDiskWrite;
    return kDiskWrite;
  }
  r = CommitReplacement(t);
  if (r != kOk) hostError = t.hostError;
  return r;
}

void NoteTemporaryFile(std::string_view name) {
  const std::string host = HostPath(name);
  if (!host.empty()) NotePending(host);
}

void ForgetTemporaryFile(std::string_view name) {
  const std::string host = HostPath(name);
  if (!host.empty()) ForgetPending(host);
}

void RemoveUnfinishedReplacements() {
  for (auto& slot : pendingTemps) {
    if (slot.used == 0) continue;
    ::unlink(slot.path);
    slot.used = 0;
  }
}

}  // namespace dos
