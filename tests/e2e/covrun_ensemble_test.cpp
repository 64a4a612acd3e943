// COVRUN's ensemble in a real terminal, on a copy of the examples: M on
// TGTENS.PRM answers its five questions, shows "RUN k / K" while the runs go
// on over the machine's cores and then the summary with its verdict, and
// the menu comes back; Ctrl-C during a long ensemble ends COVRUN at once
// with the terminal given back, an old history of the name kept whole and
// no temporary file left behind.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "support/examples.h"
#include "support/temp_dir.h"
#include "support/term_session.h"

namespace fs = std::filesystem;

namespace {

using testsupport::Slurp;

class CovrunEnsembleTerm : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!testsupport::HaveTmux()) GTEST_SKIP() << "tmux is not installed";
    dir_ = temp_.Host();
    testsupport::CopyExamples(dir_);
  }
  // M and the answers up to the history's name.
  void Ask(testsupport::TermSession& term, const std::string& runs, const std::string& steps, const std::string& history) {
    ASSERT_TRUE(term.Wait("M. Monte Carlo Ensemble", 10)) << term.Screen();
    term.Type("m");
    for (const auto& [question, answer] : {std::pair<const char*, std::string>{"NUMBER OF RUNS ? ", runs},
                                           {"NUMBER OF STEPS ? ", steps},
                                           {"FIRST SEED ? ", ""},
                                           {"TRUTH PARAMETER FILE ? ", ""},
                                           {"ENSEMBLE HISTORY FILE ? ", history}}) {
      ASSERT_TRUE(term.Wait(question, 10)) << term.Screen();
      if (!answer.empty()) term.Type(answer);
      term.Keys({"Enter"});
    }
  }
  testsupport::TempDir temp_{false};  // removed with the fixture
  fs::path dir_;
};

TEST_F(CovrunEnsembleTerm, TheEnsembleRunsToItsSummaryAndTheMenuComesBack) {
  testsupport::TermSession term("covrun-ensemble-" + std::to_string(getpid()));
  ASSERT_TRUE(term.Start(dir_.string(), {std::string(ESTIMO_BIN_DIR) + "/covrun", "TGTENS.PRM"}));
  Ask(term, "1000", "100", "TGTENS.ENS");
  if (HasFatalFailure()) return;
  ASSERT_TRUE(term.Wait("Ensemble of 1000 runs, 100 steps, seeds 1 to 1000", 60)) << term.Screen();
  const std::string screen = term.Screen();
  EXPECT_NE(screen.find("The filter's covariance agrees with its errors: sample σ / filter σ ="), std::string::npos) << screen;
  EXPECT_NE(screen.find("Mean NEES inside its 95 % bounds on"), std::string::npos) << screen;
  term.Keys({"Escape"});
  ASSERT_TRUE(term.Wait("M. Monte Carlo Ensemble", 10)) << term.Screen();
  term.Type("q");
  EXPECT_EQ(term.Status(10), 0);
  std::istringstream file(Slurp(dir_ / "TGTENS.ENS"));
  int lines = 0;
  for (std::string line; std::getline(file, line);) ++lines;
  EXPECT_EQ(lines, 3 + 100);
}

TEST_F(CovrunEnsembleTerm, CtrlCEndsALongEnsembleAndKeepsTheOldHistory) {
  std::ofstream(dir_ / "BIG.ENS") << "old\r\n";
  testsupport::TermSession term("covrun-ensemble-break-" + std::to_string(getpid()));
  ASSERT_TRUE(term.Start(dir_.string(), {std::string(ESTIMO_BIN_DIR) + "/covrun", "TGTENS.PRM"}));
  Ask(term, "100000", "20000", "BIG.ENS");
  if (HasFatalFailure()) return;
  ASSERT_TRUE(term.Wait("Overwrite Existing File ? (Y/N)", 10)) << term.Screen();
  term.Type("y");
  ASSERT_TRUE(term.Wait("RUN ", 30)) << term.Screen();
  term.Keys({"C-c"});
  EXPECT_EQ(term.Status(20), 130);
  EXPECT_EQ(Slurp(dir_ / "BIG.ENS"), "old\r\n");
  for (const auto& e : fs::directory_iterator(dir_))
    EXPECT_NE(e.path().filename().string().front(), '.') << e.path();
}

}  // namespace
