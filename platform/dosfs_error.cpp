// The DOS I/O error numbers: the one mapping from the host's errno values,
// their words, and the run-time error report that ends a program over a file
// it cannot use.
#include <cerrno>
#include <cstdio>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include <climits>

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

std::string TooLongFolder() {
  return "the current folder's path is too long: more than " + std::to_string(PATH_MAX - 1) + " bytes";
}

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

std::string CreateFailureReason(std::string_view name, int code, int hostError) {
  if (name.empty()) return "no name is given";
  const std::string full = FullPath(name);
  if (full[0] != 'C') return std::string("there is no drive ") + full[0] + ":";
  if (name.find_first_of("*?") != std::string_view::npos) return "the name holds * or ?";
  if (RelativeToTooLongDir(name)) return TooLongFolder();
  switch (hostError) {
    case ENAMETOOLONG: {
      const std::string host = HostPath(name);
      const size_t slash = host.rfind('/');
      const size_t base = slash == std::string::npos ? host.size() : host.size() - slash - 1;
      if (base > NAME_MAX) return "the name is too long (at most " + std::to_string(NAME_MAX) + " bytes)";
      return "the path is too long (at most " + std::to_string(PATH_MAX - 1) + " bytes)";
    }
    case ENOENT: return "the folder does not exist";
    case ENOTDIR: return "a part of the path is a file, not a folder";
    case ELOOP: return "the path's links lead round in a loop";
    case EISDIR: return "that is a folder";
    case EACCES:
    case EPERM: {
      const std::string target = ReplacementTarget(name);
      struct stat st {};
      // As the replacement refuses it: no write permission at all (which
      // binds root too), or none for this process.
      if (::stat(target.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
          ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || ::access(target.c_str(), W_OK) != 0))
        return "the file is read-only";
      return "the folder may not be written";
    }
    case EROFS: return "the disk is write-protected";
    case ENOSPC:
    case EDQUOT: return "the disk is full";
    case EFBIG: return "the file would pass the file size limit";
    case EIO: return "a disk write error";
    default: return std::string(ErrorText(code));
  }
}

void RunError(int code, std::string_view name) {
  // The terminal goes back to the shell first, so the line is seen there.
  con::RestoreTerminal();
  std::string line = "Runtime error " + std::to_string(code) + ": " + std::string(ErrorText(code));
  if (!name.empty() && RelativeToTooLongDir(name))
    line += ": " + std::string(name) + " (" + TooLongFolder() + ")";
  else if (!name.empty())
    line += ": " + FullPath(name);
  line += '\n';
  std::fputs(line.c_str(), stderr);
  std::fflush(stderr);
  con::EndProgram(code);
}

void CheckIo(int code, std::string_view name) {
  if (code != kOk) RunError(code, name);
}

}  // namespace dos
