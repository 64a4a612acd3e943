// The real covrun program in its batch forms, for the tests: a folder with a
// copy of the shipped examples, the program run there with its arguments (no
// terminal, standard input empty), its exit code, standard output and
// standard error; and the numbers of an ensemble history read back by a
// reader of the test's own that splits at blanks only.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "covrun_run.h"
#include "support/examples.h"
#include "support/temp_dir.h"
#include "support/term_session.h"

namespace covruntest {

struct BatchOutcome {
  int code = -1;
  std::string out, err;
};

class BatchFolder {
 public:
  BatchFolder() { testsupport::CopyExamples(dir_.Host()); }
  std::string Path(const std::string& name) const { return dir_.Path(name); }
  void Put(const std::string& name, const std::string& text) const { dir_.Put(name, text); }
  std::string Get(const std::string& name) const { return dir_.Get(name); }
  bool Exists(const std::string& name) const { return std::filesystem::exists(Path(name)); }
  void Remove(const std::string& name) const { std::filesystem::remove(Path(name)); }

  // covrun with the arguments, in the folder; env is put before it
  // ("ESTIMO_THREADS=3").
  BatchOutcome Run(const std::vector<std::string>& args, const std::string& env = "") const {
    std::string cmd = "cd " + testsupport::Quote(dir_.Host()) + " && " + env + (env.empty() ? "" : " ") +
                      testsupport::Quote(std::string(ESTIMO_BIN_DIR) + "/covrun");
    for (const std::string& a : args) cmd += " " + testsupport::Quote(a);
    const std::string err = Path(".stderr");
    cmd += " 2>" + testsupport::Quote(err) + " </dev/null";
    BatchOutcome o;
    int status = -1;
    o.out = testsupport::Capture(cmd, &status);
    if (WIFEXITED(status)) o.code = WEXITSTATUS(status);
    o.err = Get(".stderr");
    std::filesystem::remove(err);
    return o;
  }

 private:
  testsupport::TempDir dir_;
};

using testsupport::TextLines;

// The fields of a line split at blanks only.
inline std::vector<std::string> Fields(const std::string& line) { return SplitAtBlanks(line); }

// An ensemble history's step lines as numbers (after its three header
// lines), each field converted whole: a field that is not a number fails.
inline std::vector<std::vector<double>> EnsembleRows(const std::string& text) {
  std::vector<std::vector<double>> rows;
  const std::vector<std::string> lines = TextLines(text);
  for (size_t i = 3; i < lines.size(); ++i) {
    std::vector<double> row;
    for (const std::string& f : Fields(lines[i])) {
      size_t used = 0;
      row.push_back(std::stod(f, &used));
      EXPECT_EQ(used, f.size()) << "line " << i + 1 << ": " << f;
    }
    rows.push_back(row);
  }
  return rows;
}

}  // namespace covruntest
