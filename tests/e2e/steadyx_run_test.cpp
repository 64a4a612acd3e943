// STEADYX in a real terminal: one whole run of the scalar random walk, from
// the parameter file to the covariance list and a clean exit.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "support/term_session.h"
#include "support/temp_dir.h"

namespace {

class SteadyxTerminal : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!testsupport::HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  }
  void Write(const std::string& name, const std::string& text) const { temp_.Put(name, text); }
  testsupport::TempDir temp_{false};
  const std::string dir_ = temp_.Host();
};

TEST_F(SteadyxTerminal, RandomWalkCovarianceAndQuit) {
  // PHI = Q = H = R = 1; upper-case names find the lower-case files.
  Write("walk.prm", "1 STEADYSTATE\r\n1\r\nC PHI.DAT\r\nC Q.DAT\r\nC H.DAT\r\nC R.DAT\r\n");
  for (const char* name : {"phi.dat", "q.dat", "h.dat", "r.dat"})
    Write(name, "[1:1] CONSTANT                 :  M\r\n1\r\n");

  testsupport::TermSession term("steadyx-run-" + std::to_string(getpid()));
  ASSERT_TRUE(term.Start(dir_, {std::string(ESTIMO_BIN_DIR) + "/steadyx", "walk.prm"}));
  ASSERT_TRUE(term.Wait("STEADY-STATE COMPUTATIONS", 10)) << term.Screen();
  ASSERT_TRUE(term.Wait("QUIT", 10)) << term.Screen();
  std::string screen = term.Screen();
  EXPECT_NE(screen.find("Error Covariance (Steady State)"), std::string::npos) << screen;
  EXPECT_EQ(screen.find("OUTPUT"), std::string::npos) << screen;

  term.Keys({"E"});
  ASSERT_TRUE(term.Wait("0.618034", 10)) << term.Screen();
  screen = term.Screen();
  EXPECT_NE(screen.find("Steady-State Error Covariance"), std::string::npos) << screen;
  EXPECT_NE(screen.find("[ 1: 1]"), std::string::npos) << screen;
  EXPECT_NE(screen.find("[ESC] to exit"), std::string::npos) << screen;

  term.Keys({"Escape"});
  ASSERT_TRUE(term.Wait("OUTPUT", 10)) << term.Screen();
  term.Keys({"Q"});
  EXPECT_EQ(term.Status(10), 0) << term.Screen();
}

// A missing data file ends the program before anything is drawn: its whole
// output is the one line of the run-time error report, its exit code 2. No
// terminal is needed for that.
TEST(SteadyxProcess, MissingDataFileReportsBeforeDrawing) {
  testsupport::TempDir temp(false);
  const std::string dir = temp.Host();
  temp.Put("walk.prm", "1 STEADYSTATE\r\n1\r\nC PHI.DAT\r\nC Q.DAT\r\nC H.DAT\r\nC R.DAT\r\n");
  temp.Put("phi.dat", "[1:1] CONSTANT                 :  M\r\n1\r\n");
  int status = -1;
  const std::string out = testsupport::Capture("cd " + testsupport::Quote(dir) + " && " +
                                       testsupport::Quote(std::string(ESTIMO_BIN_DIR) + "/steadyx") +
                                       " walk.prm 2>&1 </dev/null", &status);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 2);
  EXPECT_EQ(out.rfind("Runtime error 2: file not found: ", 0), 0u) << out;
  EXPECT_NE(out.find("Q.DAT\n"), std::string::npos) << out;
  EXPECT_EQ(out.find('\x1b'), std::string::npos) << "no terminal control output";

  // A missing parameter file: exit code 0 and no output at all.
  const std::string none = testsupport::Capture("cd " + testsupport::Quote(dir) + " && " +
                                        testsupport::Quote(std::string(ESTIMO_BIN_DIR) + "/steadyx") +
                                        " none.prm 2>&1 </dev/null", &status);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(none, "");
}

}  // namespace
