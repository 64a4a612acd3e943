// Whether two DOS names stand for the same host file (SameHostFile), and
// whether a DOS name stands for the file at a host path (NamesHostFile).
#include <sys/stat.h>

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/dosfs.h"

namespace dos {

namespace {

// The host file a DOS name stands for: its device and inode when it exists,
// otherwise its resolved folder and its name in upper case.
struct FileIdentity {
  bool exists = false;
  uint64_t device = 0, inode = 0;
  std::string path;
};

std::string Upper(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return text;
}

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
    id.device = static_cast<uint64_t>(st.st_dev);
    id.inode = static_cast<uint64_t>(st.st_ino);
    return id;
  }
  const size_t slash = host.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : host.substr(0, slash);
  const std::string base = slash == std::string::npos ? host : host.substr(slash + 1);
  char real[PATH_MAX];
  id.path = (::realpath(folder.c_str(), real) != nullptr ? std::string(real) : folder) + "/" + Upper(base);
  return id;
}

}  // namespace

bool SameHostFile(std::string_view a, std::string_view b) {
  const FileIdentity ia = IdentityOf(a), ib = IdentityOf(b);
  if (ia.exists != ib.exists) return false;
  return ia.exists ? ia.device == ib.device && ia.inode == ib.inode : ia.path == ib.path;
}

bool NamesHostFile(std::string_view name, const std::string& hostPath) {
  struct stat st {};
  if (::stat(hostPath.c_str(), &st) != 0) return false;
  const FileIdentity id = IdentityOf(name);
  return id.exists && id.device == static_cast<uint64_t>(st.st_dev) && id.inode == static_cast<uint64_t>(st.st_ino);
}

}  // namespace dos
