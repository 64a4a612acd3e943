// Whether two DOS names stand for the same host file (SameHostFile), and
// the comparison of two host file identities behind it (SameFileId).
#include <sys/stat.h>

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/ascii.h"
#include "platform/dosfs.h"

namespace dos {

namespace {

// The host file a DOS name stands for: its identity when it exists,
// otherwise its resolved folder and its name in upper case.
struct FileIdentity {
  bool exists = false;
  HostFileId id;
  std::string path;
};

FileIdentity IdentityOf(std::string_view name) {
  FileIdentity id;
  const std::string host = HostPath(name);
  if (host.empty()) {
    id.path = FullPath(name);  // another drive: its full path form, upper case already
    return id;
  }
  struct stat st {};
  if (::stat(host.c_str(), &st) == 0) {
    id.exists = true;
    id.id = {static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino)};
    return id;
  }
  const size_t slash = host.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : host.substr(0, slash);
  const std::string base = slash == std::string::npos ? host : host.substr(slash + 1);
  char real[PATH_MAX];
  id.path = (::realpath(folder.c_str(), real) != nullptr ? std::string(real) : folder) + "/" + ascii::Upper(base);
  return id;
}

}  // namespace

bool SameFileId(const HostFileId& a, const HostFileId& b) { return a.device == b.device && a.inode == b.inode; }

bool SameHostFile(std::string_view a, std::string_view b) {
  const FileIdentity ia = IdentityOf(a), ib = IdentityOf(b);
  if (ia.exists != ib.exists) return false;
  return ia.exists ? SameFileId(ia.id, ib.id) : ia.path == ib.path;
}

}  // namespace dos
