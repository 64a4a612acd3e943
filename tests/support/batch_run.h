// A program of the suite run in its batch form for the tests: a folder that
// is the current directory with a copy of the shipped examples, the real
// program run there with its arguments (no terminal, standard input empty),
// its exit code, standard output and standard error.
#pragma once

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
    std::string cmd = "cd " + Quote(dir_.Host()) + " && " + prefix + (prefix.empty() ? "" : " ") +
                      Quote(std::string(ESTIMO_BIN_DIR) + "/" + program);
    for (const std::string& a : args) cmd += " " + Quote(a);
    const std::string err = Path(".stderr");
    cmd += " 2>" + Quote(err) + " </dev/null";
    BatchOutcome o;
    int status = -1;
    o.out = Capture("(" + cmd + ")", &status);
    if (WIFEXITED(status)) o.code = WEXITSTATUS(status);
    o.err = Get(".stderr");
    std::filesystem::remove(err);
    return o;
  }

 private:
  TempDir dir_;
};

}  // namespace testsupport
