// A STEADYX run on the headless console for the tests: a temporary directory
// with the parameter file and the four data files of a model, and the whole
// program run with a key script.
#pragma once

#include <gtest/gtest.h>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/headless.h"
#include "platform/process.h"
#include "steady/program.h"
#include "support/program_run.h"
#include "support/temp_dir.h"

namespace steadytest {

namespace hl = con::headless;

// The value lines of a data file: one text per line.
using Lines = std::vector<std::string>;

class SteadyRun {
 public:
  std::string Path(const std::string& name) const { return temp_.Path(name); }

  std::string File(const std::string& name, const std::string& text) const {
    temp_.Put(name, text);
    return Path(name);
  }

  static std::string Read(const std::string& path) { return testsupport::ReadFile(path); }

  // A data file: a header line, then the lines as given.
  std::string DataFile(const std::string& name, const Lines& lines) const {
    std::string text = "[1:1] CONSTANT                 :  " + name + "\r\n";
    for (const std::string& l : lines) text += l + "\r\n";
    return File(name, text);
  }

  // The parameter file of a model; the data files are named as given
  // (relative names are taken in the run directory).
  std::string Parameters(int n, int m, const std::vector<std::string>& names) const {
    std::string text = std::to_string(n) + " STEADYSTATE\r\n" + std::to_string(m) + "\r\n";
    const char* prefixes[] = {"F ", "E ", "C ", "  "};
    for (size_t k = 0; k < names.size(); ++k)
      text += prefixes[k % 4] + (names[k].front() == '/' ? names[k] : Path(names[k])) + "\r\n";
    return File("run.prm", text);
  }

  // A whole model: PHI, Q (lower triangle by rows), H and R.
  std::string Model(int n, int m, const Lines& phi, const Lines& q, const Lines& h, const Lines& r) const {
    DataFile("phi.dat", phi);
    DataFile("q.dat", q);
    DataFile("h.dat", h);
    DataFile("r.dat", r);
    return Parameters(n, m, {"phi.dat", "q.dat", "h.dat", "r.dat"});
  }
  // The scalar random walk: PHI = Q = H = R = 1.
  std::string RandomWalk() const { return Model(1, 1, {"1"}, {"1"}, {"1"}, {"1"}); }

  // Runs STEADYX with the parameter file and the keys: its exit code, or -1
  // when it still waited for a key at the end of the script.
  static int Run(const std::string& prm, const hl::Script& keys, std::string* err = nullptr) {
    return testsupport::RunProcessor([] { steady::RunSteadyX(); }, "steadyx", prm, keys, err);
  }

 private:
  testsupport::TempDir temp_{false};
};

// Screen row y, columns x .. x + length - 1, trailing blanks removed.
inline std::string TextAt(int x, int y, int length) {
  std::string t = hl::Text(x, y, length);
  return t.substr(0, t.find_last_not_of(' ') + 1);
}

// The first screen row in rows y1..y2 whose text starts with prefix at
// column x, or 0.
inline int FindRow(const std::string& prefix, int x, int y1, int y2) {
  for (int y = y1; y <= y2; ++y)
    if (hl::Text(x, y, static_cast<int>(prefix.size())) == prefix) return y;
  return 0;
}

// The number that follows the index part on a list line.
inline double ListValue(int y, int x, int width) {
  return std::strtod(hl::Text(x, y, width).c_str(), nullptr);
}

}  // namespace steadytest
