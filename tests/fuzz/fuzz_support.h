// What the fuzz targets share: one temporary folder per fuzzing process (made
// current, removed at exit), writing the input as a file there, and a run of
// a routine on the headless console that treats the program's own ways of
// ending (an end with an exit code, a key script used up) as normal.
#pragma once

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <unistd.h>

#include "platform/console.h"
#include "platform/headless.h"

namespace fuzzsupport {

// The process's own folder under /tmp, current from the first call on (so a
// corpus must be named by an absolute path).
inline const std::string& Folder() {
  // Never destroyed, so that the removal at exit still knows the name.
  static const std::string& dir = *new std::string([] {
    char tmpl[] = "/tmp/estimo-fuzz-XXXXXX";
    if (::mkdtemp(tmpl) == nullptr) std::abort();  // never work in a shared folder
    char real[PATH_MAX];
    std::string d = ::realpath(tmpl, real) ? real : tmpl;
    std::filesystem::current_path(d);
    std::atexit([] {
      std::error_code ec;
      std::filesystem::current_path("/", ec);
      std::filesystem::remove_all(Folder(), ec);
    });
    return d;
  }());
  return dir;
}

// Writes bytes as the file name in the folder.
inline void Put(const std::string& name, std::string_view bytes) {
  Folder();
  std::ofstream(name, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Runs f on a fresh headless console with the given keys; an end of the
// program (con::ProgramEnd) and a used-up key script end the run quietly.
template <typename F>
void Run(F f, con::headless::Script keys = {}) {
  Folder();
  con::headless::Start(std::move(keys));
  try {
    f();
  } catch (const con::ProgramEnd&) {
  } catch (const con::headless::ScriptEnded&) {
  }
}

// Splits the fuzz input at its first byte of value 0xFF (or keeps it whole).
inline std::pair<std::string_view, std::string_view> Split(std::string_view in) {
  size_t at = in.find('\xFF');
  if (at == std::string_view::npos) return {in, {}};
  return {in.substr(0, at), in.substr(at + 1)};
}

inline std::string_view View(const uint8_t* data, size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

}  // namespace fuzzsupport
