// DOS FindFirst/FindNext on a host directory, and the DOS pattern match.
//
// The directory part of the search name is looked up ignoring case like every
// other name; the pattern is matched against each host name ignoring case.
// DOS attributes are derived from the host entry (see dosfs.h), and the DOS
// rule for the attribute mask decides which entries are returned. The entries
// come in the order readdir gives them, one at a time, so a directory of many
// thousands of entries costs one stat per entry and nothing more.
#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "platform/dosfs.h"

namespace dos {

namespace {

// "*" matches any run of characters and "?" exactly one, letters without
// regard to case: fnmatch in the C locale, byte by byte. Brackets and
// backslashes, which DOS patterns do not know, are escaped so that they stand
// for themselves, as every other character does. No file name holds a NUL,
// so a NUL in either never matches (and never cuts a C string short).
bool Glob(std::string_view p, std::string_view n) {
  if (p.find('\0') != std::string_view::npos || n.find('\0') != std::string_view::npos) return false;
  std::string pattern;
  pattern.reserve(2 * p.size());
  for (char c : p) {
    if (c == '[' || c == ']' || c == '\\') pattern += '\\';
    pattern += c;
  }
  return fnmatch(pattern.c_str(), std::string(n).c_str(), FNM_CASEFOLD) == 0;
}

uint8_t Attributes(int dirFd, const char* name, unsigned char type, int64_t& size) {
  uint8_t attr = 0;
  if (name[0] == '.') attr |= kHidden;
  struct stat st;
  bool known = fstatat(dirFd, name, &st, 0) == 0;  // follows links
  size = 0;
  if (known) {
    if (S_ISDIR(st.st_mode)) {
      attr |= kDirectory;
    } else if (S_ISREG(st.st_mode)) {
      size = static_cast<int64_t>(st.st_size);
    } else {
      attr |= kSystem;
    }
  } else if (type == DT_DIR) {
    attr |= kDirectory;  // a directory we may list but not search
  } else if (type != DT_REG) {
    attr |= kSystem;  // a broken link, or an entry we cannot look at
  }
  if (faccessat(dirFd, name, W_OK, 0) != 0) attr |= kReadOnly;
  return attr;
}

// DOS returns plain and read-only files always, hidden, system and directory
// entries only when the mask asks for them.
bool Allowed(uint8_t attr, uint8_t wanted) {
  constexpr uint8_t kSpecial = kHidden | kSystem | kDirectory;
  return (attr & kSpecial & ~wanted) == 0;
}

}  // namespace

bool MatchPattern(std::string_view pattern, std::string_view name) {
  if (Glob(pattern, name)) return true;
  // "NAME.*" also matches "NAME": on DOS every name has an (empty) extension.
  if (pattern.size() >= 2 && pattern.substr(pattern.size() - 2) == ".*" &&
      name.find('.') == std::string_view::npos)
    return Glob(pattern.substr(0, pattern.size() - 2), name);
  return false;
}

SearchRec::SearchRec(SearchRec&& other) noexcept
    : name(std::move(other.name)),
      attr(other.attr),
      size(other.size),
      handle(other.handle),
      pattern(std::move(other.pattern)),
      wanted(other.wanted) {
  other.handle = nullptr;
}

SearchRec& SearchRec::operator=(SearchRec&& other) noexcept {
  if (this != &other) {
    FindClose(*this);
    name = std::move(other.name);
    attr = other.attr;
    size = other.size;
    handle = other.handle;
    pattern = std::move(other.pattern);
    wanted = other.wanted;
    other.handle = nullptr;
  }
  return *this;
}

SearchRec::~SearchRec() { FindClose(*this); }

int FindFirst(std::string_view path, uint8_t attr, SearchRec& rec) {
  FindClose(rec);
  size_t cut = path.find_last_of("\\/");
  if (cut == std::string_view::npos && path.size() >= 2 && path[1] == ':') cut = 1;
  std::string_view dirPart = cut == std::string_view::npos ? std::string_view() : path.substr(0, cut + 1);
  std::string_view pattern = cut == std::string_view::npos ? path : path.substr(cut + 1);

  std::string host = HostPath(dirPart);
  if (host.empty()) return kPathNotFound;  // another drive
  DIR* dir = opendir(host.c_str());
  if (dir == nullptr) return kPathNotFound;  // missing, not a directory, or not readable
  if (pattern.empty()) {
    closedir(dir);
    return kNoMoreFiles;
  }
  rec.handle = dir;
  rec.pattern = std::string(pattern);
  rec.wanted = attr;
  return FindNext(rec);
}

int FindNext(SearchRec& rec) {
  DIR* dir = static_cast<DIR*>(rec.handle);
  if (dir == nullptr) return kNoMoreFiles;
  int fd = dirfd(dir);
  while (dirent* e = readdir(dir)) {
    std::string_view n = e->d_name;
    if (n == "." || n == "..") continue;
    if (!MatchPattern(rec.pattern, n)) continue;
    int64_t size = 0;
    uint8_t attr = Attributes(fd, e->d_name, e->d_type, size);
    if (!Allowed(attr, rec.wanted)) continue;
    rec.name = std::string(n);
    rec.attr = attr;
    rec.size = size;
    return kOk;
  }
  FindClose(rec);  // the end of the list, or a read error, which ends it too
  return kNoMoreFiles;
}

void FindClose(SearchRec& rec) {
  if (rec.handle == nullptr) return;
  closedir(static_cast<DIR*>(rec.handle));
  rec.handle = nullptr;
}

}  // namespace dos
