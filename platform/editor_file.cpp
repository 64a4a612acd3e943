// The editor's files: finding the host file of a DOS name, reading it, and
// saving through a temporary file and a rename so that a failed save leaves
// the old file as it was.
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/dosfs.h"
#include "platform/editor.h"

namespace edit {

namespace {

// The largest file the editor takes into memory; a larger one is refused
// with a message instead of exhausting memory.
constexpr off_t kMaxFileBytes = off_t{256} * 1024 * 1024;
constexpr char kNotAFile[] = "it is a device or a pipe, not a file";
constexpr char kTooLarge[] = "the file is too large for memory";

// Closes the file the editor reads on every way out of the read.
struct Descriptor {
  int fd;
  ~Descriptor() {
    if (fd >= 0) ::close(fd);
  }
};

std::string Reason(int err) {
  switch (err) {
    case ENOENT:
    case ENOTDIR: return "the directory does not exist";
    case EACCES:
    case EPERM: return "access denied";
    case EROFS: return "the disk is write-protected";
    case ENOSPC:
    case EDQUOT: return "the disk is full";
    case EISDIR: return "the name is a directory";
    default: return std::strerror(err);
  }
}

// Writes all bytes to the descriptor; false with errno set on a failure.
bool WriteAll(int fd, std::string_view bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

std::string EditorHostPath(std::string_view name) {
  std::string host = dos::HostPath(name);
  if (host.empty()) return host;
  char real[PATH_MAX];
  struct stat st {};
  if (::lstat(host.c_str(), &st) == 0 && S_ISLNK(st.st_mode) &&
      ::realpath(host.c_str(), real) != nullptr)
    return real;
  return host;
}

LoadResult LoadFile(const std::string& hostPath, Text& text, std::string& why) {
  text = Text();
  why.clear();
  struct stat st {};
  if (hostPath.empty() || ::stat(hostPath.c_str(), &st) != 0) {
    if (hostPath.empty() || errno == ENOENT || errno == ENOTDIR) return LoadResult::kNew;
    why = Reason(errno);
    return LoadResult::kFailed;
  }
  if (S_ISDIR(st.st_mode)) {
    why = Reason(EISDIR);
    return LoadResult::kFailed;
  }
  // Only a regular file is opened: a device such as /dev/zero would be read
  // for ever, and opening a FIFO for reading blocks until a writer comes.
  // The open does not wait (O_NONBLOCK); the test is made on what it opened.
  const Descriptor file{::open(hostPath.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC)};
  const int fd = file.fd;
  if (fd < 0) {
    why = Reason(errno);
    return LoadResult::kFailed;
  }
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    why = kNotAFile;
    return LoadResult::kFailed;
  }
  if (st.st_size > kMaxFileBytes) {
    why = kTooLarge;
    return LoadResult::kFailed;
  }
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags != -1) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  try {
    std::string bytes;
    bytes.reserve(static_cast<size_t>(st.st_size));
    char chunk[65536];
    for (;;) {
      const ssize_t n = ::read(fd, chunk, sizeof chunk);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        why = Reason(errno);
        return LoadResult::kFailed;
      }
      if (n == 0) break;
      // A file that grows while it is read stops at the limit too.
      if (bytes.size() + static_cast<size_t>(n) > static_cast<size_t>(kMaxFileBytes)) {
        why = kTooLarge;
        return LoadResult::kFailed;
      }
      bytes.append(chunk, static_cast<size_t>(n));
    }
    text = ParseText(bytes);
  } catch (const std::bad_alloc&) {
    text = Text();
    why = kTooLarge;
    return LoadResult::kFailed;
  }
  return LoadResult::kOpened;
}

bool SaveFile(const std::string& hostPath, const Text& text, std::string& why) {
  why.clear();
  if (hostPath.empty()) {
    why = "the path does not exist";
    return false;
  }
  size_t slash = hostPath.rfind('/');
  std::string dir = slash == std::string::npos ? "." : hostPath.substr(0, slash);
  if (dir.empty()) dir = "/";
  std::string base = slash == std::string::npos ? hostPath : hostPath.substr(slash + 1);
  // A DOS name cannot hold a wildcard: the editor may be opened on a
  // picker's pattern ("C:\RUNS\*.*"), which must stay a name of no file.
  if (base.find_first_of("*?") != std::string::npos) {
    why = "the name holds * or ?";
    return false;
  }

  // The new file keeps the old one's permissions; a new file gets the usual
  // ones. A file the user may not write, or one without any write permission
  // (the read-only attribute, which binds root too), is not replaced,
  // although the directory would allow the rename.
  mode_t mode;
  struct stat st {};
  if (::stat(hostPath.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) {
      why = Reason(EISDIR);
      return false;
    }
    if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 ||
        ::access(hostPath.c_str(), W_OK) != 0) {
      why = errno == EROFS ? Reason(EROFS) : "the file is read-only";
      return false;
    }
    mode = st.st_mode & 07777;
  } else {
    mode_t mask = ::umask(0);
    ::umask(mask);
    mode = static_cast<mode_t>(0666 & ~mask);
  }

  std::string temp = dir + "/." + base + ".XXXXXX";
  int fd = ::mkstemp(temp.data());
  if (fd < 0) {
    why = Reason(errno);
    return false;
  }
  bool ok = WriteAll(fd, JoinText(text)) && ::fchmod(fd, mode) == 0 && ::fsync(fd) == 0;
  int err = errno;
  if (::close(fd) != 0 && ok) {
    ok = false;
    err = errno;
  }
  if (ok && ::rename(temp.c_str(), hostPath.c_str()) != 0) {
    ok = false;
    err = errno;
  }
  if (!ok) {
    ::unlink(temp.c_str());
    why = Reason(err);
  }
  return ok;
}

void OpenEditor(Editor& e, std::string_view name) {
  e = Editor();
  e.name = std::string(name);
  e.path = EditorHostPath(name);
  std::string why;
  switch (LoadFile(e.path, e.text, why)) {
    case LoadResult::kOpened: break;
    case LoadResult::kNew:
      e.isNew = true;
      e.message = "New file";
      break;
    case LoadResult::kFailed:
      e.readFailed = true;
      e.message = "Cannot read the file: " + why;
      break;
  }
}

bool SaveEditor(Editor& e) {
  if (e.readFailed) {
    e.message = "Not saved: the file could not be read";
    return false;
  }
  Text out = e.text;
  // A new file left empty is created empty, not as one blank line.
  if (e.isNew && out.lines.size() == 1 && out.lines[0].empty()) out.finalEol = false;
  std::string why;
  if (!SaveFile(e.path, out, why)) {
    e.message = "Not saved: " + why;
    return false;
  }
  e.modified = false;
  e.message = "Saved";
  return true;
}

}  // namespace edit
