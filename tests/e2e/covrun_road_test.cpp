// COVRUN started by ESTIMO in a real terminal, on a copy of the examples:
// key 1 on COVWALK.PRM runs the covariance analysis of the random walk to
// COVRUN's menu, its list and back to the parameters menu; then key 7 on
// TGTGEN.PRM generates a target's measurements (seed 1) and key 5 on
// TGTMC.PRM filters that output. The files are checked: the walk's history
// against the Riccati recursion, the measurements against the example's
// TGTZ.DAT (the same seed gives the same file), and the estimate history
// step by step.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "support/temp_dir.h"
#include "support/examples.h"
#include "support/term_session.h"

namespace fs = std::filesystem;

namespace {

using testsupport::Slurp;


std::vector<double> NumbersOf(const std::string& line) {
  std::vector<double> out;
  std::istringstream in(line);
  for (double v; in >> v;) out.push_back(v);
  return out;
}

class CovrunRoad : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!testsupport::HaveTmux()) GTEST_SKIP() << "tmux is not installed";
    dir_ = temp_.Host();
    testsupport::CopyExamples(dir_);
  }
  // In the functions menu: the name typed (the old one erased first), Enter
  // to end the field, then the mode type's key.
  void Choose(testsupport::TermSession& term, const std::string& name, const char* key) {
    for (int i = 0; i < 12; ++i) term.Keys({"BSpace"});
    term.Type(name);
    term.Keys({"Enter"});
    ASSERT_TRUE(term.Wait("MODE TYPE:", 10)) << term.Screen();
    term.Type(key);
    ASSERT_TRUE(term.Wait("PARAMETERS MENU", 10)) << term.Screen();
  }
  testsupport::TempDir temp_{false};  // removed with the fixture
  fs::path dir_;
};

TEST_F(CovrunRoad, EstimoStartsCovrunOnTheExamplesAndComesBack) {
  ASSERT_FALSE(fs::exists(dir_ / "COVWALK.OUT"));
  const std::string shippedZ = Slurp(dir_ / "TGTZ.DAT");
  ASSERT_FALSE(shippedZ.empty());
  testsupport::TermSession term("covrun-road-" + std::to_string(getpid()));
  ASSERT_TRUE(term.Start(dir_.string(), {std::string(ESTIMO_BIN_DIR) + "/estimo"}));
  ASSERT_TRUE(term.Wait("Kalman Filter Tutorial Program", 10)) << term.Screen();
  term.Keys({"Space"});
  ASSERT_TRUE(term.Wait("ESTIMO - FUNCTIONS MENU", 10)) << term.Screen();

  // Key 1 on COVWALK.PRM: the checks pass, COVRUN asks for N, lists P+.
  Choose(term, "COVWALK.PRM", "1");
  if (HasFatalFailure()) return;
  ASSERT_TRUE(term.Wait("WALKP0.DAT", 10)) << term.Screen();
  term.Keys({"C-j"});
  ASSERT_TRUE(term.Wait("NUMBER OF STEPS ? ", 15)) << term.Screen();
  EXPECT_NE(term.Screen().find("COVARIANCE ANALYSIS (FILTERING)"), std::string::npos) << term.Screen();
  term.Type("40");
  term.Keys({"Enter"});
  ASSERT_TRUE(term.Wait("QUIT", 10)) << term.Screen();
  term.Type("u");
  ASSERT_TRUE(term.Wait("[ESC] to exit", 10)) << term.Screen();
  EXPECT_NE(term.Screen().find("[ 1: 1]            0.618034"), std::string::npos) << term.Screen();
  term.Keys({"Escape"});
  ASSERT_TRUE(term.Wait("B. Store P+", 10)) << term.Screen();
  term.Type("q");
  ASSERT_TRUE(term.Wait("PARAMETERS MENU", 10)) << term.Screen();
  {
    const auto lines = testsupport::TextLines(Slurp(dir_ / "COVWALK.OUT"));
    ASSERT_EQ(lines.size(), 2u + 80u);
    double pm = 10;  // P0 of the example; Phi = Q = H = R = 1
    for (int k = 0; k < 40; ++k) {
      const double pp = pm / (pm + 1);
      EXPECT_NEAR(NumbersOf(lines[2 + 2 * k])[1], pm, 1e-8 * pm) << k;
      EXPECT_NEAR(NumbersOf(lines[3 + 2 * k])[1], pp, 1e-8) << k;
      pm = pp + 1;
    }
  }

  // Key 7 on TGTGEN.PRM: the existing TGTZ.DAT is overwritten after the
  // question; 100 steps, seed 1 (the empty answer).
  term.Keys({"Escape"});
  ASSERT_TRUE(term.Wait("ESTIMO - FUNCTIONS MENU", 10)) << term.Screen();
  Choose(term, "TGTGEN.PRM", "7");
  if (HasFatalFailure()) return;
  term.Keys({"C-j"});
  ASSERT_TRUE(term.Wait("Overwrite file? (Y/N)", 15)) << term.Screen();
  term.Type("y");
  ASSERT_TRUE(term.Wait("NUMBER OF STEPS ? ", 15)) << term.Screen();
  term.Type("100");
  term.Keys({"Enter"});
  ASSERT_TRUE(term.Wait("RANDOM SEED ? ", 10)) << term.Screen();
  term.Keys({"Enter"});
  ASSERT_TRUE(term.Wait("X. True State (last step)", 10)) << term.Screen();
  term.Type("q");
  ASSERT_TRUE(term.Wait("PARAMETERS MENU", 10)) << term.Screen();
  EXPECT_EQ(Slurp(dir_ / "TGTZ.DAT"), shippedZ);
  ASSERT_EQ(testsupport::TextLines(Slurp(dir_ / "TGTX.DAT")).size(), 2u + 100u);

  // Key 5 on TGTMC.PRM: MONTECARLO filters those 100 measurements, asking
  // nothing; the estimate follows the generated state.
  term.Keys({"Escape"});
  ASSERT_TRUE(term.Wait("ESTIMO - FUNCTIONS MENU", 10)) << term.Screen();
  Choose(term, "TGTMC.PRM", "5");
  if (HasFatalFailure()) return;
  term.Keys({"C-j"});
  ASSERT_TRUE(term.Wait("X. State Estimate", 15)) << term.Screen();
  EXPECT_NE(term.Screen().find("MONTE CARLO PROCESSING (FILTERING)"), std::string::npos) << term.Screen();
  // E: the error history against the true state, and its shares.
  term.Type("e");
  ASSERT_TRUE(term.Wait("TRUE STATE FILE ? ", 10)) << term.Screen();
  term.Type("TGTX.DAT");
  term.Keys({"Enter"});
  ASSERT_TRUE(term.Wait("ERROR HISTORY FILE ? ", 10)) << term.Screen();
  term.Type("TGTERR.DAT");
  term.Keys({"Enter"});
  ASSERT_TRUE(term.Wait("[ESC] to exit", 10)) << term.Screen();
  const std::string shares = term.Screen();
  term.Keys({"Escape"});
  ASSERT_TRUE(term.Wait("E. Error History", 10)) << term.Screen();
  term.Type("q");
  ASSERT_TRUE(term.Wait("PARAMETERS MENU", 10)) << term.Screen();
  const auto truth = testsupport::TextLines(Slurp(dir_ / "TGTX.DAT"));
  const auto estimate = testsupport::TextLines(Slurp(dir_ / "TGTXH.DAT"));
  const auto errors = testsupport::TextLines(Slurp(dir_ / "TGTERR.DAT"));
  ASSERT_EQ(estimate.size(), 2u + 100u);
  ASSERT_EQ(errors.size(), 2u + 100u);
  int within = 0;  // steps whose position error lies within three sigmas
  int inside[2][2] = {};  // per state, within one and two sigmas
  for (size_t k = 2; k < estimate.size(); ++k) {
    const auto t = NumbersOf(truth[k]), e = NumbersOf(estimate[k]), d = NumbersOf(errors[k]);
    ASSERT_EQ(e.size(), 5u) << estimate[k];
    ASSERT_EQ(d.size(), 7u) << errors[k];
    EXPECT_EQ(e[0], t[0]);
    EXPECT_EQ(d[0], t[0]);
    if (std::abs(t[1] - e[1]) <= 3 * e[3]) ++within;
    for (int i = 0; i < 2; ++i) {
      const double error = t[1 + i] - e[1 + i];
      EXPECT_NEAR(d[1 + i], error, 1e-8 * (1 + std::abs(t[1 + i]))) << k;
      EXPECT_NEAR(d[3 + i], e[3 + i], 1e-8 * e[3 + i]) << k;
      EXPECT_NEAR(d[5 + i], -e[3 + i], 1e-8 * e[3 + i]) << k;
      for (int band = 0; band < 2; ++band)
        if (std::abs(error) <= (band + 1) * e[3 + i]) ++inside[i][band];
    }
  }
  EXPECT_GE(within, 95);
  for (int i = 0; i < 2; ++i) {
    char line[80];
    std::snprintf(line, sizeof line, "x(%d)   inside \u00B11\u03C3 %5.1f %%   inside \u00B12\u03C3 %5.1f %%", i + 1,
                  1.0 * inside[i][0], 1.0 * inside[i][1]);
    EXPECT_NE(shares.find(line), std::string::npos) << line << "\n" << shares;
  }
  EXPECT_FALSE(fs::exists(dir_ / "PRM.PRM"));

  term.Keys({"Escape"});
  ASSERT_TRUE(term.Wait("ESTIMO - FUNCTIONS MENU", 10)) << term.Screen();
  term.Keys({"Escape"});
  EXPECT_EQ(term.Status(10), 0) << term.Screen();
}

// A long run ended by a signal while it writes its history: the old
// history of that name stays whole, as it was.
TEST_F(CovrunRoad, AnEndSignalDuringALongRunKeepsTheOldHistoryWhole) {
  const int n = 20;
  std::string full, lower;
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) full += (i == j ? "1 " : "0 ");
    for (int j = 0; j <= i; ++j) lower += (i == j ? "1 " : "0 ");
    full += "\r\n";
    lower += "\r\n";
  }
  const fs::path run = dir_ / "long";
  fs::create_directory(run);
  for (const char* name : {"PHI.DAT", "H.DAT"}) std::ofstream(run / name, std::ios::binary) << "[20:20] C\r\n" << full;
  for (const char* name : {"Q.DAT", "R.DAT", "P0.DAT"})
    std::ofstream(run / name, std::ios::binary) << "[20:20] C\r\n" << lower;
  std::ofstream(run / "RUN.PRM", std::ios::binary)
      << "20 COVARIANCE   \r\n20\r\nC PHI.DAT\r\nC Q.DAT\r\nC H.DAT\r\nC R.DAT\r\n  P.OUT\r\n  P0.DAT\r\n";
  const std::string old = "An old history\r\n  step P(1)\r\n     0  1.00000000E+0000\r\n";
  for (const int sig : {SIGTERM, SIGHUP}) {
    SCOPED_TRACE(sig);
    std::ofstream(run / "P.OUT", std::ios::binary) << old;
    const std::string name = "covrun-signal-" + std::to_string(getpid());
    testsupport::TermSession term(name);
    ASSERT_TRUE(term.Start(run.string(), {std::string(ESTIMO_BIN_DIR) + "/covrun", "RUN.PRM"}));
    ASSERT_TRUE(term.Wait("NUMBER OF STEPS ? ", 10)) << term.Screen();
    term.Type("100000");
    term.Keys({"Enter"});
    ASSERT_TRUE(term.Wait(" / 100000", 10)) << term.Screen();
    // The program is the child of the terminal's small shell.
    const std::string shell = testsupport::Capture("tmux -L " + testsupport::Quote("tryterm-" + name + "-" +
                                                                                    std::to_string(getpid())) +
                                                   " display-message -p -t main '#{pane_pid}'");
    std::ifstream children("/proc/" + std::to_string(std::atoi(shell.c_str())) + "/task/" +
                           std::to_string(std::atoi(shell.c_str())) + "/children");
    pid_t program = 0;
    children >> program;
    ASSERT_GT(program, 0) << shell;
    ASSERT_EQ(::kill(program, sig), 0);
    EXPECT_EQ(term.Status(10), 128 + sig) << term.Screen();
    EXPECT_EQ(Slurp(run / "P.OUT"), old);
  }
}

}  // namespace
