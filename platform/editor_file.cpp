// The editor's files: finding the host file of a DOS name, reading it, and
// saving it through the file layer's replacement (dos::ReplaceWith: a
// temporary file beside the old one and a rename), so that a failed save
// leaves the old file as it was.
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
    case EFBIG: return "the file would pass the file size limit";
    case EIO: return "a disk write error";
    case EISDIR: return "the name is a directory";
    default: return std::strerror(err);
  }
}

// True when the name designates a regular file that exists.
bool ExistingFile(std::string_view name) {
  struct stat st {};
  const std::string host = dos::ReplacementTarget(name);
  return !host.empty() && ::stat(host.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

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

bool SaveFile(std::string_view name, const Text& text, std::string& why) {
  why.clear();
  // A DOS name cannot hold a wildcard: the editor may be opened on a
  // picker's pattern ("C:\RUNS\*.*"), which must stay a name of no file.
  if (name.find_first_of("*?") != std::string_view::npos) {
    why = "the name holds * or ?";
    return false;
  }
  int err = 0;
  const int r = dos::ReplaceWith(name, JoinText(text), err);
  if (r == dos::kOk) return true;
  if (r == dos::kPathNotFound && dos::ReplacementTarget(name).empty()) {
    why = "the path does not exist";
  } else if (r == dos::kAccessDenied && err == EACCES && ExistingFile(name)) {
    // No write permission on the file itself (the read-only attribute,
    // which binds root too); a folder that may not be written says
    // "access denied".
    why = "the file is read-only";
  } else {
    why = Reason(err);
  }
  return false;
}

DiskStamp StampOf(const std::string& hostPath) {
  DiskStamp stamp;
  struct stat st {};
  if (hostPath.empty() || ::stat(hostPath.c_str(), &st) != 0) return stamp;
  stamp.exists = true;
  stamp.device = static_cast<uint64_t>(st.st_dev);
  stamp.inode = static_cast<uint64_t>(st.st_ino);
  stamp.size = static_cast<int64_t>(st.st_size);
  stamp.modifiedNs = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  return stamp;
}

bool ChangedOnDisk(const Editor& e) { return StampOf(dos::ReplacementTarget(e.name)) != e.disk; }

void OpenEditor(Editor& e, std::string_view name, std::string_view newText) {
  e = Editor();
  e.name = std::string(name);
  e.path = dos::ReplacementTarget(name);
  // Taken before the read: a change made while the file is read is a
  // change too.
  e.disk = StampOf(e.path);
  std::string why;
  switch (LoadFile(e.path, e.text, why)) {
    case LoadResult::kOpened: break;
    case LoadResult::kNew:
      e.isNew = true;
      e.message = "New file";
      if (!newText.empty()) {
        // The text given for a new file, the cursor on a line of its own
        // after it (an empty last line stands for the final line end).
        e.text = ParseText(newText);
        if (e.text.finalEol) {
          e.text.lines.emplace_back();
          e.text.finalEol = false;
        }
        e.row = e.text.lines.size() - 1;
      }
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
  // A new file left empty is created empty, not as one blank line; a new
  // file whose last line holds text ends with a line end.
  if (e.isNew && out.lines.size() == 1 && out.lines[0].empty()) out.finalEol = false;
  if (e.isNew && !out.lines.back().empty()) out.finalEol = true;
  std::string why;
  if (!SaveFile(e.name, out, why)) {
    e.message = "Not saved: " + why;
    return false;
  }
  e.modified = false;
  e.disk = StampOf(dos::ReplacementTarget(e.name));
  e.message = "Saved";
  return true;
}

}  // namespace edit
