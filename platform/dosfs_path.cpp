// DOS names on the host: the full path form, the case-insensitive mapping of
// a DOS name onto host names, the current directory, and erasing a file.
//
// Drive C: is the host root. A DOS name loses its trailing blanks, as DOS
// drops them, and is split at "\" and "/"; "." and ".." are resolved on the
// text of the name, as DOS does, not through the links of the host. The host
// lookup takes each component as written when it exists, else the first
// directory entry in byte order that matches ignoring case, so that "PHI.DAT",
// which the programs store in upper case, opens "phi.dat".
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <string>
#include <vector>

#include "platform/ascii.h"
#include "platform/dosfs.h"

namespace dos {

namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (ascii::Lower(a[i]) != ascii::Lower(b[i])) return false;
  return true;
}

// A DOS name taken apart: its drive letter (upper case) and its components
// from the root, "." and ".." resolved.
struct SplitName {
  char drive = 'C';
  std::vector<std::string> parts;
  bool trailing = false;  // the name ends in a separator, or names a directory as "C:"
  bool unnamed = false;   // relative to a current directory whose path is too long
};

// The host path of the current directory; empty when it is longer than the
// host can name (PATH_MAX): a relative name then names no host file, rather
// than one in the root.
std::string HostCurrentDir() {
  char buf[PATH_MAX];
  if (getcwd(buf, sizeof buf) != nullptr) return buf;
  if (errno == ERANGE || errno == ENAMETOOLONG) return {};
  return "/";  // removed under us: the root
}

void AddComponents(std::string_view text, std::vector<std::string>& parts) {
  size_t i = 0;
  while (i < text.size()) {
    size_t j = i;
    while (j < text.size() && !IsSeparator(text[j])) ++j;
    std::string_view part = text.substr(i, j - i);
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();  // ".." at the root stays there
    } else if (!part.empty() && part != ".") {
      parts.emplace_back(part);
    }
    i = j + 1;
  }
}

SplitName Split(std::string_view name) {
  SplitName s;
  // Trailing blanks are no part of a DOS name: "PHI.DAT  " is "PHI.DAT". A
  // name of blanks only is kept as written (the editor's name for "no name"
  // is a single blank, and it must still name a file).
  size_t end = name.find_last_not_of(' ');
  if (end != std::string_view::npos) name = name.substr(0, end + 1);
  std::string_view rest = name;
  if (name.size() >= 2 && name[1] == ':' &&
      ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= 'a' && name[0] <= 'z'))) {
    s.drive = ascii::Upper(name[0]);
    rest = name.substr(2);
  }
  if (rest.empty() || !IsSeparator(rest.front())) {
    // Relative: from the current directory on C:, from the root elsewhere
    // (another drive has no current directory of its own here).
    if (s.drive == 'C') {
      const std::string current = HostCurrentDir();
      s.unnamed = current.empty();
      AddComponents(current, s.parts);
    }
  }
  AddComponents(rest, s.parts);
  s.trailing = rest.empty() || IsSeparator(rest.back());
  return s;
}

// The first entry of the host directory that matches the component ignoring
// case, in byte order of the names; empty when there is none.
std::string MatchInDirectory(const std::string& dir, const std::string& part) {
  DIR* d = opendir(dir.empty() ? "/" : dir.c_str());
  if (d == nullptr) return {};
  std::string best;
  bool found = false;
  while (dirent* e = readdir(d)) {
    std::string_view n = e->d_name;
    if (n == "." || n == "..") continue;
    if (SameIgnoringCase(n, part) && (!found || n < best)) {
      best = n;
      found = true;
    }
  }
  closedir(d);
  return best;
}

bool PathExists(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0;
}

}  // namespace

std::string FullPath(std::string_view name) {
  SplitName s = Split(name);
  std::string out;
  out += s.drive;
  out += ":\\";
  for (size_t i = 0; i < s.parts.size(); ++i) {
    if (i > 0) out += '\\';
    for (char c : s.parts[i]) out += ascii::Upper(c);
  }
  if (s.trailing && !s.parts.empty()) out += '\\';
  return out;
}

std::string HostPath(std::string_view name) {
  SplitName s = Split(name);
  if (s.drive != 'C' || s.unnamed) return {};
  std::string cur;  // "" stands for the root
  bool missing = false;
  for (const std::string& part : s.parts) {
    std::string candidate = cur + "/" + part;
    if (!missing && !PathExists(candidate)) {
      std::string match = MatchInDirectory(cur, part);
      if (match.empty()) {
        missing = true;  // this and every later component as written
      } else {
        candidate = cur + "/" + match;
      }
    }
    cur = std::move(candidate);
  }
  return cur.empty() ? "/" : cur;
}

bool CurrentDirTooLong() { return HostCurrentDir().empty(); }

bool RelativeToTooLongDir(std::string_view name) { return Split(name).unnamed; }

std::string CurrentDir() {
  std::string full = FullPath(HostCurrentDir() + "/");
  if (full.size() > 3) full.pop_back();  // the final backslash, except at "C:\"
  return full;
}

int ChangeDir(std::string_view name) {
  std::string host = HostPath(name);
  if (name.empty() || host.empty()) return kPathNotFound;
  return chdir(host.c_str()) == 0 ? kOk : kPathNotFound;
}

int Erase(std::string_view name) {
  std::string host = HostPath(name);
  if (host.empty()) return kPathNotFound;
  if (name.empty()) return kFileNotFound;
  struct stat st;
  if (lstat(host.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return kAccessDenied;
  if (unlink(host.c_str()) == 0) return kOk;
  return ErrorFromErrno(errno, host, true);
}

bool FileExists(std::string_view name) {
  TextFile t;
  return OpenRead(t, name) == kOk;
}

}  // namespace dos
