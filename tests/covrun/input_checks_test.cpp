// Input that would be read silently as other numbers: tokens that are no
// numbers and cut lines are warned about before the run; noise covariances
// that are not semidefinite stop the run in every mode type at the step
// whose matrix they are, with the results up to there kept; a data file
// whose header gives another size than the run's is refused; the random
// seed is read as a whole number, exactly.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "common/modes.h"
#include "covrun/random.h"
#include "covrun_run.h"

namespace {

using namespace covruntest;

class InputChecks : public ::testing::Test {
 protected:
  // The two-state target: Phi, Q, H, R, P0, x0, and z of 5 steps.
  void Target() {
    dir.TargetFiles();
    dir.Data("K.DAT", Header("2:1", "C"), {"0.5", "0.1"});
    dir.Data("Z.DAT", Header("1:1", "F"), {"0.1", "1.2", "2.1", "2.9", "4.2"});
  }
  // The parameter file of a mode with the target's files; the entry-mode
  // letters of Phi, Q, H and R are given.
  std::string Run(int mode, const std::string& letters = "CCCC") {
    const auto l = [&](int i, const std::string& f) { return letters.substr(static_cast<size_t>(i), 1) + " " + f; };
    const std::vector<std::string> model = {l(0, "PHI.DAT"), l(1, "Q.DAT"), l(2, "H.DAT"), l(3, "R.DAT")};
    const std::string name(common::ModeTypeName(mode));
    const std::string line2 = mode == common::kCovSchmidt || mode == common::kMonteSchmidt ? "1 1" : "1";
    std::vector<std::string> rest;
    switch (mode) {
      case common::kCovariance: case common::kCovSmooth: case common::kCovSchmidt: rest = {"  P.OUT", "  P0.DAT"}; break;
      case common::kSuboptimal: rest = {"  P.OUT", "  P0.DAT", "F K.DAT"}; break;
      case common::kRdmProcGen: rest = {"  ", "  P0.DAT", "F ZG.DAT", "  XG.DAT"}; break;
      default: rest = {"  X0.DAT", "  P0.DAT", "F Z.DAT", "  XH.OUT"}; break;
    }
    std::vector<std::string> all = model;
    all.insert(all.end(), rest.begin(), rest.end());
    return dir.Parameters("2 " + name, line2, all);
  }
  // The keys of the questions before a run of the mode: the steps (and the
  // seed), unless the measurements set N.
  static hl::Script Questions(int mode, const std::string& steps = "5") {
    if (common::IsMonteCarloType(mode)) return {};
    return Answer(steps) + (mode == common::kRdmProcGen ? hl::Keys({con::key::kEnter}) : hl::Script{});
  }
  CovrunFolder dir;
};

struct WarningCase {
  const char* name;
  std::vector<std::string> q;  // Q's value lines
  const char* says;
};

TEST_F(InputChecks, TokensThatAreNoNumbersAreWarnedAboutBeforeTheRun) {
  const std::vector<WarningCase> cases = {
      {"NaN", {"NaN", "0 0.02"}, "line 2: \"NaN\" is not a number, read as 0"},
      {"letters", {"0.01", "abc 0.02"}, "line 3: \"abc\" is not a number, read as 0"},
      {"beyond the range of a double", {"1e999", "0 0.02"}, "line 2: \"1e999\" is not a number, read as 0"},
      {"after a comment line", {": the process noise", "0.01", "0 x2"}, "line 4: \"x2\" is not a number, read as 0"},
      // A line is read whole: the token past column 80 is seen.
      {"a token past column 80", {": Q", "0.01" + std::string(80, ' ') + "0 x2"},
       "line 3: \"x2\" is not a number, read as 0"},
  };
  for (const WarningCase& t : cases) {
    SCOPED_TRACE(t.name);
    Target();
    dir.Data("Q.DAT", Header("2:2", "C"), t.q);
    const std::string prm = Run(common::kCovariance);
    EXPECT_EQ(CovrunFolder::Run(prm, Answer("5")), -1);
    const std::string screen = CovrunFolder::Screen();
    EXPECT_NE(screen.find("WARNING:"), std::string::npos) << screen;
    EXPECT_NE(screen.find(t.says), std::string::npos) << screen;
    EXPECT_NE(screen.find("< Hit any key to continue >"), std::string::npos) << screen;
    // A key, and the run goes on with the values read.
    EXPECT_EQ(CovrunFolder::Run(prm, Answer("5") + hl::Text(" ") + kQuit), 0) << CovrunFolder::Screen();
    EXPECT_EQ(Lines(dir.Get("P.OUT")).size(), 2u + 10u);
  }
}

TEST_F(InputChecks, IndefiniteNoiseCovarianceStopsEveryModeType) {
  for (int mode = common::kCovariance; mode <= common::kMonteSchmidt; ++mode) {
    SCOPED_TRACE(common::ModeTypeName(mode));
    for (const char* q : {"0.1|0.2 0.1", "-5|0 0.1"}) {
      SCOPED_TRACE(q);
      Target();
      const std::string text(q);
      dir.Data("Q.DAT", Header("2:2", "C"), {text.substr(0, text.find('|')), text.substr(text.find('|') + 1)});
      EXPECT_EQ(CovrunFolder::Run(Run(mode), Questions(mode)), -1);
      EXPECT_NE(Joined().find("The process noise covariance Q is not positive semidefinite at step 0. No step was "
                              "completed."),
                std::string::npos)
          << CovrunFolder::Screen();
      EXPECT_EQ(cv.completed, 0);
    }
  }
}

struct StepCase {
  const char* name;
  int mode;
  const char* letters;
  const char* file;
  std::vector<std::string> lines;
  const char* says;
  long completed;
};

TEST_F(InputChecks, NoiseCovarianceOfALaterStepStopsTheRunThere) {
  const std::vector<StepCase> cases = {
      {"Q of step 3 in a sequence", common::kCovariance, "CFCC", "Q.DAT",
       {"0.01", "0 0.02", "0.01", "0 0.02", "0.01", "0 0.02", "0.1", "0.2 0.1"},
       "The process noise covariance Q is not positive semidefinite at step 3", 3},
      {"R from step 2 by events", common::kMonteCarlo, "CCCE", "R.DAT", {"0 1", "2 -1"},
       "The measurement noise covariance R is not positive semidefinite at step 2", 2},
      {"R of step 1 in RDMPROCGEN", common::kRdmProcGen, "CCCF", "R.DAT", {"1", "-0.5"},
       "The measurement noise covariance R is not positive semidefinite at step 1", 1},
      {"P0 with a negative variance", common::kMonteCarlo, "CCCC", "P0.DAT", {"-10", "0 1"},
       "The initial error covariance P0 is not positive semidefinite at step 0", 0},
      {"P0 of RDMPROCGEN", common::kRdmProcGen, "CCCC", "P0.DAT", {"1", "2 1"},
       "The initial covariance P0 is not positive semidefinite at step 0", 0},
      {"P0 of the smoother", common::kCovSmooth, "CCCC", "P0.DAT", {"1", "0 -1e-30"},
       "The initial error covariance P0 is not positive semidefinite at step 0", 0},
  };
  for (const StepCase& t : cases) {
    SCOPED_TRACE(t.name);
    Target();
    const std::string word = t.letters[std::string(t.file) == "Q.DAT" ? 1 : 3] == 'E' ? "Q" : "F";
    const std::string size = std::string(t.file) == "R.DAT" ? "1:1" : "2:2";
    dir.Data(t.file, Header(size, std::string(t.file) == "P0.DAT" ? "" : word), t.lines);
    const std::string prm = Run(t.mode, t.letters);
    EXPECT_EQ(CovrunFolder::Run(prm, Questions(t.mode)), -1);
    EXPECT_NE(Joined().find(t.says), std::string::npos) << CovrunFolder::Screen();
    EXPECT_EQ(cv.completed, t.completed);
    // The results up to there are listed and written.
    EXPECT_EQ(CovrunFolder::Run(prm, Questions(t.mode) + hl::Text(" ") + kQuit), 0);
    const std::string out = t.mode == common::kCovariance || t.mode == common::kCovSmooth ? "P.OUT"
                            : t.mode == common::kRdmProcGen                               ? "XG.DAT"
                                                                                          : "XH.OUT";
    const size_t perStep = t.mode == common::kCovariance ? 2 : 1;
    EXPECT_EQ(Lines(dir.Get(out)).size(), 2u + perStep * static_cast<size_t>(t.completed));
  }
}

struct ShapeCase {
  const char* name;
  int mode;
  const char* file;
  std::string header;
  std::vector<std::string> lines;
  const char* says;  // "" when the header is right
};

TEST_F(InputChecks, DataFilesWhoseSizeIsNotTheRunsAreRefused) {
  const std::vector<ShapeCase> cases = {
      {"measurements of 3 rows for m = 1", common::kMonteCarlo, "Z.DAT", "[3:1] F", {"1 2 3", "4 5 6"},
       "File Z.DAT: its header gives the size [3:1], the run needs [1:1]. The run does not start."},
      {"a 3 x 3 Phi for n = 2", common::kCovariance, "PHI.DAT", "[3:3] C", {"1 1 0", "0 1 0", "0 0 1"},
       "File PHI.DAT: its header gives the size [3:3], the run needs [2:2]. The run does not start."},
      {"gains of n x n in SUBOPTIMAL", common::kSuboptimal, "K.DAT", "[2:2] F", {"1 0", "0 1"},
       "File K.DAT: its header gives the size [2:2], the run needs [2:1]. The run does not start."},
      {"a header without a size", common::kCovariance, "Q.DAT", "CONSTANT Q", {"0.01", "0 0.02"},
       "File Q.DAT: its first line gives no size [2:2]. The run does not start."},
      {"H given as a vector", common::kCovariance, "H.DAT", "[2] C", {"1 0"},
       "File H.DAT: its first line gives no size [1:2]. The run does not start."},
      // A size beyond any run is said to be too large, with the limit.
      {"a size of a billion", common::kCovariance, "H.DAT", "[2:1000000000] C", {"1 0"},
       "File H.DAT: its header gives a size of 1000000000, above the largest, 20; the run needs [1:2]. "
       "The run does not start."},
      {"a size of 40 digits", common::kCovariance, "PHI.DAT", "[" + std::string(40, '9') + ":2] C", {"1 0"},
       "File PHI.DAT: its header gives a size of 99999999999999999999..., above the largest, 20; the run needs "
       "[2:2]. The run does not start."},
      {"a size of 21", common::kCovariance, "Q.DAT", "[21:21] C", {"1"},
       "File Q.DAT: its header gives a size of 21, above the largest, 20; the run needs [2:2]. The run does not "
       "start."},
      {"x0 given as a vector", common::kMonteCarlo, "X0.DAT", "[2]", {"0", "1"}, ""},
      {"a size with a title after its colon", common::kCovariance, "R.DAT", "[1:1] CONSTANT   :  R of 1:1", {"1"}, ""},
  };
  for (const ShapeCase& t : cases) {
    SCOPED_TRACE(t.name);
    Target();
    dir.Data(t.file, t.header, t.lines);
    const std::string prm = Run(t.mode, t.mode == common::kSuboptimal ? "CCCC" : "CCCC");
    const int code = CovrunFolder::Run(prm, std::string(t.says).empty() ? Questions(t.mode) + kQuit : hl::Script{});
    if (std::string(t.says).empty()) {
      EXPECT_EQ(code, 0) << CovrunFolder::Screen();
      EXPECT_EQ(cv.completed, 5);
    } else {
      EXPECT_EQ(code, -1);
      EXPECT_NE(Joined().find(t.says), std::string::npos) << CovrunFolder::Screen();
      EXPECT_EQ(CovrunFolder::Screen().find("NUMBER OF STEPS"), std::string::npos);
    }
  }
}

// The seed's first normal deviate (the source's own checks are in
// random_test.cpp): the number the run must draw when the seed reaches the
// generator whole.
double FirstDeviate(uint64_t seed) { return covrun::NormalSource(seed).Next(); }

TEST_F(InputChecks, SeedsAreWholeNumbersReadExactly) {
  // A scalar model with P0 = 1 and no bias: x(0) is the seed's first deviate.
  dir.Data("A.DAT", Header("1:1", "C"), {"1"});
  const std::string prm =
      dir.Parameters("1 RDMPROCGEN   ", "1", {"C A.DAT", "C A.DAT", "C A.DAT", "C A.DAT", "  ", "  A.DAT", "F Z.DAT", "  X.DAT"});
  const auto firstState = [&] { return Numbers(Lines(dir.Get("X.DAT"))[2])[1]; };
  for (const uint64_t seed : {uint64_t{1} << 53, (uint64_t{1} << 53) + 1, uint64_t{18446744073709551615u}, uint64_t{0}}) {
    SCOPED_TRACE(seed);
    ASSERT_EQ(CovrunFolder::Run(prm, Answer("2") + Answer(std::to_string(seed)) + kQuit), 0) << CovrunFolder::Screen();
    EXPECT_NEAR(firstState(), FirstDeviate(seed), 1e-8 * (1 + std::abs(FirstDeviate(seed))));
  }
  EXPECT_NE(FirstDeviate(uint64_t{1} << 53), FirstDeviate((uint64_t{1} << 53) + 1));
  // Blanks around the number are no part of it.
  ASSERT_EQ(CovrunFolder::Run(prm, Answer("2") + Answer(" 12 ") + kQuit), 0);
  EXPECT_NEAR(firstState(), FirstDeviate(12), 1e-8 * (1 + std::abs(FirstDeviate(12))));
  // 2^64, a sign and a fraction are refused, and the question comes again.
  for (const char* bad : {"18446744073709551616", "-1", "1.5", "1e3"}) {
    SCOPED_TRACE(bad);
    std::vector<std::string> shown;
    ASSERT_EQ(CovrunFolder::Run(prm, Answer("2") + Answer(bad) + Answer("5") + kQuit, nullptr,
                                [&](int64_t, int) { shown.push_back(CovrunFolder::Screen()); }),
              0);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NE(shown[0].find("The seed must be a whole number from 0 to 18446744073709551615"), std::string::npos)
        << shown[0];
    EXPECT_NEAR(firstState(), FirstDeviate(5), 1e-8 * (1 + std::abs(FirstDeviate(5))));
  }
}

}  // namespace
