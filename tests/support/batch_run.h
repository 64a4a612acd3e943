// A program of the suite run in its batch form for the tests: a folder that
// is the current directory with a copy of the shipped examples, the real
// program run there with its arguments (no terminal, standard input empty),
// its exit code, standard output and standard error.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/examples.h"
#include "support/temp_dir.h"
#include "support/term_session.h"

namespace testsupport {

struct BatchOutcome {
  int code = -1;
  std::string out, err;
};

// A program (the full path) run with the arguments in the folder dir, its
// standard input empty, standard error kept in a file of the folder and read
// back; prefix goes before it in the shell ("ulimit -f 0;", "env -u NAME").
inline BatchOutcome RunInFolder(const std::string& dir, const std::string& program, const std::vector<std::string>& args,
                                const std::string& prefix = "") {
  std::string cmd = "cd " + Quote(dir) + " && " + prefix + (prefix.empty() ? "" : " ") + Quote(program);
  for (const std::string& a : args) cmd += " " + Quote(a);
  const std::string err = dir + "/.stderr";
  cmd += " 2>" + Quote(err) + " </dev/null";
  BatchOutcome o;
  int status = -1;
  o.out = Capture("(" + cmd + ")", &status);
  if (WIFEXITED(status)) o.code = WEXITSTATUS(status);
  o.err = ReadFile(err);
  std::filesystem::remove(err);
  return o;
}

class BatchExamples {
 public:
  BatchExamples() { CopyExamples(dir_.Host()); }
  std::string Path(const std::string& name) const { return dir_.Path(name); }
  void Put(const std::string& name, const std::string& text) const { dir_.Put(name, text); }
  std::string Get(const std::string& name) const { return dir_.Get(name); }
  bool Exists(const std::string& name) const { return std::filesystem::exists(Path(name)); }
  const std::string& Host() const { return dir_.Host(); }

  // The program (estimo, steadyx, phiqgen, analyx, covrun) with the
  // arguments, in the folder; prefix goes before it ("ulimit -f 0;").
  BatchOutcome Run(const std::string& program, const std::vector<std::string>& args,
                   const std::string& prefix = "") const {
    return RunInFolder(dir_.Host(), std::string(ESTIMO_BIN_DIR) + "/" + program, args, prefix);
  }

 private:
  TempDir dir_;
};

// The lines of standard output under a title, up to the blank line that
// ends the list.
inline std::vector<std::string> ListUnder(const std::string& out, const std::string& title) {
  std::vector<std::string> list;
  bool in = false;
  for (const std::string& line : TextLines(out)) {
    if (in && line.empty()) break;
    if (in) list.push_back(line);
    if (line == title) in = true;
  }
  return list;
}

// A batch form's list under the title against the file the screens stored:
// each entry is the index the list shows, "[ i: j]", then the value of the
// stored line in the same 28 columns ("   <value>   :[ i][ j]").
inline void ExpectListIsTheStoredFile(const std::string& out, const std::string& title, const std::string& stored) {
  const std::vector<std::string> entries = ListUnder(out, title);
  const std::vector<std::string> lines = TextLines(stored);
  ASSERT_FALSE(entries.empty()) << title << "\n" << out;
  ASSERT_EQ(entries.size() + 1, lines.size()) << title << "\n" << out;
  for (size_t e = 0; e < entries.size(); ++e) {
    const std::string& s = lines[e + 1];
    ASSERT_EQ(entries[e].size(), 35u) << entries[e];
    EXPECT_EQ(entries[e].substr(7), s.substr(0, 28));
    EXPECT_EQ(entries[e].substr(0, 7), "[" + s.substr(33, 2) + ":" + s.substr(37, 2) + "]");
  }
}

}  // namespace testsupport
