// COVRUN started by ESTIMO in a real terminal, on a copy of the examples:
// key 1 on COVWALK.PRM runs the covariance analysis of the random walk to
// COVRUN's menu, its list and back to the parameters menu; then key 7 on
// TGTGEN.PRM generates a target's measurements (seed 1) and key 5 on
// TGTMC.PRM filters that output. The files are checked: the walk's history
// against the Riccati recursion, the measurements against the example's
// TGTZ.DAT (the same seed gives the same file), and the estimate history
// step by step.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "support/examples.h"
#include "support/term_session.h"

namespace fs = std::filesystem;

namespace {

std::string Slurp(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<std::string> LinesOf(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    out.push_back(line);
  }
  return out;
}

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
    char tmpl[] = "/tmp/covrun-road-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = fs::canonical(tmpl);
    testsupport::CopyExamples(dir_);
  }
  void TearDown() override {
    if (!dir_.empty()) fs::remove_all(dir_);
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
    const auto lines = LinesOf(Slurp(dir_ / "COVWALK.OUT"));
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
  ASSERT_EQ(LinesOf(Slurp(dir_ / "TGTX.DAT")).size(), 2u + 100u);

  // Key 5 on TGTMC.PRM: MONTECARLO filters those 100 measurements, asking
  // nothing; the estimate follows the generated state.
  term.Keys({"Escape"});
  ASSERT_TRUE(term.Wait("ESTIMO - FUNCTIONS MENU", 10)) << term.Screen();
  Choose(term, "TGTMC.PRM", "5");
  if (HasFatalFailure()) return;
  term.Keys({"C-j"});
  ASSERT_TRUE(term.Wait("X. State Estimate", 15)) << term.Screen();
  EXPECT_NE(term.Screen().find("MONTE CARLO PROCESSING (FILTERING)"), std::string::npos) << term.Screen();
  term.Type("q");
  ASSERT_TRUE(term.Wait("PARAMETERS MENU", 10)) << term.Screen();
  const auto truth = LinesOf(Slurp(dir_ / "TGTX.DAT"));
  const auto estimate = LinesOf(Slurp(dir_ / "TGTXH.DAT"));
  ASSERT_EQ(estimate.size(), 2u + 100u);
  int within = 0;  // steps whose position error lies within three sigmas
  for (size_t k = 2; k < estimate.size(); ++k) {
    const auto t = NumbersOf(truth[k]), e = NumbersOf(estimate[k]);
    ASSERT_EQ(e.size(), 5u) << estimate[k];
    EXPECT_EQ(e[0], t[0]);
    if (std::abs(t[1] - e[1]) <= 3 * e[3]) ++within;
  }
  EXPECT_GE(within, 95);
  EXPECT_FALSE(fs::exists(dir_ / "PRM.PRM"));

  term.Keys({"Escape"});
  ASSERT_TRUE(term.Wait("ESTIMO - FUNCTIONS MENU", 10)) << term.Screen();
  term.Keys({"Escape"});
  EXPECT_EQ(term.Status(10), 0) << term.Screen();
}

}  // namespace
