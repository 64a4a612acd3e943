// A fresh temporary directory for a test, made current while the test runs
// and removed afterwards, with the DOS full path form of its host path.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace testsupport {

// The DOS full path form of an absolute host path: "C:" + the path in upper
// case with backslashes.
inline std::string DosForm(const std::string& host) {
  std::string out = "C:";
  for (char c : host) out += c == '/' ? '\\' : static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

// Writes bytes to a file as they are.
inline void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// Reads a whole file as bytes ("" when it does not open).
inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Reads a whole file as bytes, "<missing>" when it does not open, so that a
// test can tell a file that is not there from an empty one.
inline std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return "<missing>";
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The lines of a text, without their line ends (LF or CR LF).
inline std::vector<std::string> TextLines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    out.push_back(line);
  }
  return out;
}

// Makes a temporary directory (its real path, links resolved), optionally
// current; restores the old current directory and removes the tree on
// destruction.
class TempDir {
 public:
  explicit TempDir(bool makeCurrent = true) {
    char tmpl[] = "/tmp/estimo-test-XXXXXX";
    // Without a folder of its own the test must not run at all: it would
    // write and remove files wherever the current directory happens to be.
    if (::mkdtemp(tmpl) == nullptr) throw std::runtime_error("mkdtemp failed: no temporary folder");
    char real[PATH_MAX];
    host_ = ::realpath(tmpl, real) ? real : tmpl;
    old_ = std::filesystem::current_path();
    if (makeCurrent) std::filesystem::current_path(host_);
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::current_path(old_, ec);
    std::filesystem::remove_all(host_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& Host() const { return host_; }
  std::string Dos() const { return DosForm(host_); }
  std::string Path(const std::string& name) const { return host_ + "/" + name; }
  // Removes every entry of the folder, leaving the folder itself.
  void Empty() const {
    for (const auto& e : std::filesystem::directory_iterator(host_)) std::filesystem::remove_all(e.path());
  }
  void Put(const std::string& name, const std::string& bytes) const { WriteFile(Path(name), bytes); }
  std::string Get(const std::string& name) const { return ReadFile(Path(name)); }

 private:
  std::string host_;
  std::filesystem::path old_;
};

}  // namespace testsupport
