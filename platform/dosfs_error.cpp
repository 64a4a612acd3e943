// The DOS I/O error numbers: the one mapping from the host's errno values,
// their words, and the run-time error report that ends a program over a file
// it cannot use.
#include <cerrno>
#include <cstdio>
#include <string>

#include <sys/stat.h>

#include "platform/console.h"
#include "platform/dosfs.h"

namespace dos {

namespace {

struct ErrorWords {
  int code;
  std::string_view text;
};

constexpr ErrorWords kErrorWords[] = {
    {kFileNotFound, "file not found"},   {kPathNotFound, "path not found"},
    {kAccessDenied, "access denied"},    {kNotEnoughMemory, "not enough memory"},
    {kDiskRead, "disk read error"},
    {kDiskWrite, "disk write error"},    {kFileNotOpen, "file not open"},
    {kInvalidNumber, "invalid numeric format"},
    {kHeapOverflow, "not enough memory"},
};

}  // namespace

int ErrorFromErrno(int err, const std::string& host, bool writing) {
  switch (err) {
    case ENOENT: {
      // DOS tells a missing file in an existing directory from a missing path.
      if (host.empty()) return kFileNotFound;
      const size_t slash = host.rfind('/');
      const std::string dir = slash == 0 || slash == std::string::npos ? "/" : host.substr(0, slash);
      struct stat st;
      return stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode) ? kFileNotFound : kPathNotFound;
    }
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
      return kPathNotFound;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return kDiskWrite;
    case EIO:
      return writing ? kDiskWrite : kDiskRead;
    default:
      return kAccessDenied;
  }
}

std::string_view ErrorText(int code) {
  for (const ErrorWords& e : kErrorWords)
    if (e.code == code) return e.text;
  return "I/O error";
}

void RunError(int code, std::string_view name) {
  // The terminal goes back to the shell first, so the line is seen there.
  con::RestoreTerminal();
  std::string line = "Runtime error " + std::to_string(code) + ": " + std::string(ErrorText(code));
  if (!name.empty()) line += ": " + FullPath(name);
  line += '\n';
  std::fputs(line.c_str(), stderr);
  std::fflush(stderr);
  con::EndProgram(code);
}

void CheckIo(int code, std::string_view name) {
  if (code != kOk) RunError(code, name);
}

}  // namespace dos
