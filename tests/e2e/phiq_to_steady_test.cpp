// PHIQGEN and STEADYX in real terminals, one after the other: PHIQGEN computes
// and saves Phi and Q of the double integrator, and STEADYX takes the two
// saved files as its Phi and Q parameters and solves the steady state, which
// is checked against a Riccati recursion written here.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "support/term_session.h"
#include "support/temp_dir.h"

namespace {

class PhiqToSteady : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!testsupport::HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  }
  void Write(const std::string& name, const std::string& text) const { temp_.Put(name, text); }
  // The values of a data file: the header skipped, each line cut at ":".
  std::vector<double> Values(const std::string& name) const {
    std::istringstream in(temp_.Get(name));
    std::string line;
    std::getline(in, line);
    std::vector<double> values;
    while (std::getline(in, line))
      values.push_back(std::strtod(line.substr(0, line.find(':')).c_str(), nullptr));
    return values;
  }
  testsupport::TempDir temp_{false};
  const std::string dir_ = temp_.Host();
};

// In PHIQGEN's menu: computes a result with its key, leaves the list, and
// saves it with the store key under the name; the menu shows saveLine then.
void ComputeAndSave(testsupport::TermSession& term, const char* key, const char* storeKey, const char* name,
                    const char* saveLine) {
  term.Type(key);
  ASSERT_TRUE(term.Wait("[ESC] to exit")) << term.Screen();
  term.Keys({"Escape"});
  ASSERT_TRUE(term.Wait(saveLine)) << term.Screen();
  term.Type(storeKey);
  ASSERT_TRUE(term.Wait("please enter file name - ")) << term.Screen();
  term.Type(name);
  term.Keys({"Enter"});
  ASSERT_TRUE(term.Wait("QUIT")) << term.Screen();
}

// The value shown after "[ i: j]" on a screen, or NaN.
double ShownValue(const std::string& screen, const std::string& label) {
  const size_t at = screen.find(label);
  if (at == std::string::npos) return std::nan("");
  return std::strtod(screen.c_str() + at + label.size(), nullptr);
}

TEST_F(PhiqToSteady, SavedPhiAndQAreReadBackBySteadyx) {
  Write("STMQ.PRM", "2 STMQCOMPUTE\r\n1\r\nF F.DAT\r\nF G.DAT\r\n");
  Write("F.DAT", "[2:2] CONSTANT\r\n0 1\r\n0 0\r\n");
  Write("G.DAT", "[2:1] CONSTANT\r\n0\r\n1\r\n");
  {
    testsupport::TermSession term("phiqgen-" + std::to_string(getpid()));
    ASSERT_TRUE(term.Start(dir_, {std::string(ESTIMO_BIN_DIR) + "/phiqgen", "STMQ.PRM"}));
    ASSERT_TRUE(term.Wait("TIME INCREMENT (in seconds) ? ")) << term.Screen();
    term.Type("1");
    term.Keys({"Enter"});
    ASSERT_TRUE(term.Wait("Process Noise Covariance")) << term.Screen();
    ComputeAndSave(term, "s", "a", "PHI.DAT", "A. State Transition Matrix");
    if (HasFatalFailure()) return;
    ComputeAndSave(term, "p", "b", "Q.DAT", "B. Process Noise Covariance Matrix");
    if (HasFatalFailure()) return;
    term.Type("q");
    EXPECT_EQ(term.Status(10), 0) << term.Screen();
  }
  const std::vector<double> phi = Values("PHI.DAT");
  const std::vector<double> q = Values("Q.DAT");
  ASSERT_EQ(phi.size(), 4u);
  ASSERT_EQ(q.size(), 3u);
  EXPECT_EQ(phi, (std::vector<double>{1, 1, 0, 1}));
  EXPECT_NEAR(q[0], 1.0 / 3.0, 1e-5);
  EXPECT_NEAR(q[1], 0.5, 1e-5);
  EXPECT_NEAR(q[2], 1.0, 1e-5);

  // STEADYX with the saved files (entry mode C) and a position measurement.
  Write("STEADY.PRM", "2 STEADYSTATE\r\n1\r\nC PHI.DAT\r\nC Q.DAT\r\nF H.DAT\r\nF R.DAT\r\n");
  Write("H.DAT", "[1:2] CONSTANT\r\n1 0\r\n");
  Write("R.DAT", "[1:1] CONSTANT\r\n1\r\n");
  std::string screen;
  {
    testsupport::TermSession term("steadyx-" + std::to_string(getpid()));
    ASSERT_TRUE(term.Start(dir_, {std::string(ESTIMO_BIN_DIR) + "/steadyx", "STEADY.PRM"}));
    ASSERT_TRUE(term.Wait("Roots of the Kalman Filter")) << term.Screen();
    term.Type("e");
    ASSERT_TRUE(term.Wait("[ESC] to exit")) << term.Screen();
    screen = term.Screen();
    term.Keys({"Escape"});
    ASSERT_TRUE(term.Wait("QUIT")) << term.Screen();
    term.Type("q");
    EXPECT_EQ(term.Status(10), 0) << term.Screen();
  }

  // Reference: the Riccati recursion with the saved Phi and Q until it stands.
  const long double Q11 = q[0], Q21 = q[1], Q22 = q[2];
  long double p11 = 0, p21 = 0, p22 = 0;  // a posteriori covariance
  for (int k = 0; k < 10000; ++k) {
    // M = Phi P Phi' + Q with Phi = [[1, 1], [0, 1]].
    const long double m11 = p11 + 2 * p21 + p22 + Q11;
    const long double m21 = p21 + p22 + Q21;
    const long double m22 = p22 + Q22;
    // Measurement of the first state with variance 1.
    const long double s = m11 + 1;
    p11 = m11 - m11 * m11 / s;
    p21 = m21 - m21 * m11 / s;
    p22 = m22 - m21 * m21 / s;
  }
  EXPECT_NEAR(ShownValue(screen, "[ 1: 1]"), static_cast<double>(p11), 2e-6) << screen;
  EXPECT_NEAR(ShownValue(screen, "[ 2: 1]"), static_cast<double>(p21), 2e-6) << screen;
  EXPECT_NEAR(ShownValue(screen, "[ 2: 2]"), static_cast<double>(p22), 2e-6) << screen;
}

// A process noise computation that runs for about a second (n = 20, dt = 45:
// ten passes, the last of 25,600 sub-steps) shows its progress while it runs: the
// title, "RUNNING...", the pass number and the percentage reach the terminal
// before the result list, not only when the program next waits for a key.
TEST_F(PhiqToSteady, ProcessNoisePassesShowTheirProgressWhileTheyRun) {
  std::string f = "[20:20] CONSTANT\r\n", g = "[20:1] CONSTANT\r\n";
  for (int i = 1; i <= 20; ++i) {
    for (int j = 1; j <= 20; ++j) f += (i == j ? "-1.5\r\n" : "0.02\r\n");
    g += "1\r\n";
  }
  Write("SLOW.PRM", "20 STMQCOMPUTE\r\n1\r\nF SLOWF.DAT\r\nF SLOWG.DAT\r\n");
  Write("SLOWF.DAT", f);
  Write("SLOWG.DAT", g);
  testsupport::TermSession term("phiqgen-slow-" + std::to_string(getpid()));
  ASSERT_TRUE(term.Start(dir_, {std::string(ESTIMO_BIN_DIR) + "/phiqgen", "SLOW.PRM"}));
  ASSERT_TRUE(term.Wait("TIME INCREMENT (in seconds) ? ")) << term.Screen();
  term.Type("45");
  term.Keys({"Enter"});
  ASSERT_TRUE(term.Wait("QUIT")) << term.Screen();
  term.Type("p");
  ASSERT_TRUE(term.Wait("Pass #", 3)) << term.Screen();
  ASSERT_TRUE(term.Wait("0%", 3)) << term.Screen();
  const std::string screen = term.Screen();
  EXPECT_NE(screen.find("RUNNING..."), std::string::npos) << screen;
  EXPECT_NE(screen.find("Process Noise Covariance"), std::string::npos) << screen;
  EXPECT_EQ(screen.find("[ESC] to exit"), std::string::npos) << screen;
  term.Stop();
}

}  // namespace
