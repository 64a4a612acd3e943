// The DOS I/O error numbers in words, and the run-time error report that
// ends a program over a file it cannot use.
#include <cstdio>
#include <string>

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
    {kAccessDenied, "access denied"},    {kDiskRead, "disk read error"},
    {kDiskWrite, "disk write error"},    {kFileNotOpen, "file not open"},
    {kInvalidNumber, "invalid numeric format"},
};

}  // namespace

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
