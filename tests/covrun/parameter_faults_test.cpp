// The real covrun program on parameter files that do not name what the run
// needs: every required input (and RDMPROCGEN's measurement output) that has
// no name ends it before anything is drawn or written, with the processors'
// reason on standard error and the file-not-found number; a name that does
// not fit its line ends it with the path-not-found number. Nothing is left
// behind in the folder.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "support/temp_dir.h"
#include "support/term_session.h"

namespace {

namespace fs = std::filesystem;

// The files of the folder.
std::set<std::string> Files(const std::string& dir) {
  std::set<std::string> out;
  for (const auto& e : fs::directory_iterator(dir)) out.insert(e.path().filename().string());
  return out;
}

struct Outcome {
  int code = -1;
  std::string err;
};

// Runs the program in the folder on run.prm, standard input not a terminal.
Outcome RunCovrun(const testsupport::TempDir& dir) {
  int status = -1;
  Outcome o;
  o.err = testsupport::Capture("cd " + testsupport::Quote(dir.Host()) + " && " +
                                   testsupport::Quote(std::string(ESTIMO_BIN_DIR) + "/covrun") +
                                   " run.prm 2>&1 >/dev/null </dev/null",
                               &status);
  if (WIFEXITED(status)) o.code = WEXITSTATUS(status);
  return o;
}

struct Case {
  const char* name;
  std::vector<std::string> lines;  // the parameter file, line by line
  int code;
  int line;                        // the line named in the reason
  std::string what;
};

TEST(CovrunParameterFaults, EveryMissingNameIsSaidBeforeAnythingIsWritten) {
  const std::string cov = "1 COVARIANCE   ", sub = "1 SUBOPTIMAL   ", mc = "1 MONTECARLO   ";
  const std::vector<std::string> model = {"C A.DAT", "C A.DAT", "C A.DAT", "C A.DAT"};
  const auto with = [&](const std::string& line1, const std::string& line2, std::vector<std::string> rest) {
    std::vector<std::string> all = {line1, line2};
    all.insert(all.end(), model.begin(), model.end());
    all.insert(all.end(), rest.begin(), rest.end());
    return all;
  };
  const std::vector<Case> cases = {
      {"COVARIANCE whose Q line is the prefix alone", {cov, "1", "C A.DAT", "C ", "C A.DAT", "C A.DAT", "  OUT.DAT", "  A.DAT"},
       2, 4, "names no data file"},
      {"COVARIANCE with line 8 blank", with(cov, "1", {"  OUT.DAT", ""}), 2, 8, "names no data file"},
      {"COVARIANCE without P0's line", with(cov, "1", {"  OUT.DAT"}), 2, 8, "missing; it should name data file 6"},
      {"a parameter file that ends after line 4", {cov, "1", "C A.DAT", "C A.DAT"}, 2, 5,
       "missing; it should name data file 3"},
      {"MONTECARLO without x0", with(mc, "1", {"  ", "  A.DAT", "F A.DAT", "  OUT.DAT"}), 2, 7, "names no data file"},
      {"MONTECARLO without P0", with(mc, "1", {"  A.DAT", "  ", "F A.DAT", "  OUT.DAT"}), 2, 8, "names no data file"},
      {"MONTECARLO with an empty z name", with(mc, "1", {"  A.DAT", "  A.DAT", "F ", "  OUT.DAT"}), 2, 9,
       "names no data file"},
      {"MONTE_SMOOTH without x0", with("1 MONTE_SMOOTH ", "1", {"", "  A.DAT", "F A.DAT", "  OUT.DAT"}), 2, 7,
       "names no data file"},
      {"MONTE_SCHMIDT without P0", with("1 MONTE_SCHMIDT", "1 1", {"  A.DAT", "  ", "F A.DAT", "  OUT.DAT"}), 2, 8,
       "names no data file"},
      {"SUBOPTIMAL with an empty K line", with(sub, "1", {"  OUT.DAT", "  A.DAT", "F "}), 2, 9, "names no data file"},
      {"SUBOPTIMAL without a K line", with(sub, "1", {"  OUT.DAT", "  A.DAT"}), 2, 9,
       "missing; it should name data file 7"},
      {"RDMPROCGEN with no measurement output", with("1 RDMPROCGEN   ", "1", {"  ", "  ", "F ", "  OUT.DAT"}), 2, 9,
       "names no data file"},
      {"an output name of 79 characters", with(cov, "1", {"  " + std::string(75, 'O') + ".DAT", "  A.DAT"}), 3, 7,
       "the file name is longer than 78 characters"},
      {"an input name of 79 characters", with(cov, "1", {"  OUT.DAT", "  " + std::string(75, 'A') + ".DAT"}), 3, 8,
       "the file name is longer than 78 characters"},
  };
  for (const Case& t : cases) {
    SCOPED_TRACE(t.name);
    testsupport::TempDir dir(false);
    dir.Put("A.DAT", "[1:1] C\r\n1\r\n");
    dir.Put(std::string(75, 'A') + ".DAT", "[1:1] C\r\n1\r\n");
    std::string prm;
    for (const std::string& l : t.lines) prm += l + "\r\n";
    dir.Put("run.prm", prm);
    const std::set<std::string> before = Files(dir.Host());
    const Outcome o = RunCovrun(dir);
    EXPECT_EQ(o.code, t.code) << o.err;
    EXPECT_EQ(o.err, "Runtime error " + std::to_string(t.code) + ": " + dir.Dos() + "\\RUN.PRM, line " +
                         std::to_string(t.line) + ": " + t.what + "\n");
    EXPECT_EQ(Files(dir.Host()), before);
  }
}

TEST(CovrunParameterFaults, NamesThatFitTheirLineAreRead) {
  // A name of 78 characters fills its line of 80 exactly and is taken; the
  // program then goes on to start its screen, which it cannot do without a
  // terminal.
  testsupport::TempDir dir(false);
  const std::string longName = std::string(74, 'A') + ".DAT";
  ASSERT_EQ(longName.size(), 78u);
  dir.Put(longName, "[1:1] C\r\n1\r\n");
  dir.Put("run.prm", "1 COVARIANCE   \r\n1\r\nC " + longName + "\r\nC " + longName + "\r\nC " + longName + "\r\nC " +
                         longName + "\r\n  OUT.DAT\r\n  " + longName + "\r\n");
  const Outcome o = RunCovrun(dir);
  EXPECT_EQ(o.code, 1) << o.err;
  EXPECT_EQ(o.err.find("Runtime error"), std::string::npos) << o.err;
  EXPECT_FALSE(fs::exists(dir.Path("OUT.DAT")));
}

}  // namespace
