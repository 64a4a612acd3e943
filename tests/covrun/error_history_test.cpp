// The error history of the Monte Carlo types: RDMPROCGEN simulates the
// target, a Monte Carlo type estimates it, and E writes x - x^ with its
// +sigma and -sigma bands per step, checked here against the test's own
// differences of the two files it was made from, and lists the shares of
// the steps inside one and two sigmas, counted here too. And the faults of
// the dialogue: a true state that is not the run's, names that are files of
// the run, an existing file kept on "N".
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "covrun_run.h"

namespace {

using namespace covruntest;

// Every test goes through the same chain in one folder: Generate simulates the target, Estimation
// builds the run that reads Z.DAT and writes XH.DAT, and ErrorKeys types the dialogue that
// compares XH.DAT with a true state file. Each Generate overwrites Z.DAT, and a Monte Carlo run
// takes its number of steps from there, so the last Generate before a run decides its length.
class ErrorHistory : public ::testing::Test {
 protected:
  void SetUp() override { dir.TargetFiles(); }
  // The seed is fixed, so each run of the tests sees the same noise. The ASSERT ends only this
  // helper, not the test that called it.
  void Generate(long steps, const std::string& x = "X.DAT", const std::string& seed = "4") {
    ASSERT_EQ(CovrunFolder::Run(dir.Parameters("2 RDMPROCGEN   ", "1",
                                               {"C PHI.DAT", "C Q.DAT", "C H.DAT", "C R.DAT", "  X0.DAT", "  P0.DAT",
                                                "F Z.DAT", "  " + x}),
                                Answer(std::to_string(steps)) + Answer(seed) + kQuit),
              0);
  }
  // No steps are asked for, as Z.DAT gives them. The Schmidt type takes a second number on the
  // line of m; the other types have m = 1 alone.
  std::string Estimation(const std::string& mode) {
    return dir.Parameters("2 " + mode, mode == "MONTE_SCHMIDT" ? "1 1" : "1",
                          {"C PHI.DAT", "C Q.DAT", "C H.DAT", "C R.DAT", "  X0.DAT", "  P0.DAT", "F Z.DAT", "  XH.DAT"});
  }
  // An empty out leaves the second answer out altogether, for dialogues that end at the truth's
  // name. An empty truth is still typed, as Enter alone. There is no kQuit at the end, so
  // CovrunFolder::Run returns -1 and the screen can be read as the keys left it.
  static hl::Script ErrorKeys(const std::string& truth, const std::string& out) {
    return hl::Text("e") + Answer(truth) + (out.empty() ? hl::Script{} : Answer(out));
  }
  CovrunFolder dir;
};

// The width of 5 must match the screen's column: 68 of 100 gives " 68.0 %" with a leading blank,
// 100 of 100 gives "100.0 %".
std::string Percent(int count, int of) {
  char text[16];
  std::snprintf(text, sizeof text, "%5.1f %%", 100.0 * count / of);
  return text;
}

TEST_F(ErrorHistory, ErrorsAndBandsOfEveryStepAgreeWithTheFilesTheyCameFrom) {
  constexpr int kSteps = 100;
  Generate(kSteps);
  const auto truth = Lines(dir.Get("X.DAT"));
  for (const char* mode : {"MONTECARLO   ", "MONTE_SMOOTH ", "MONTE_SCHMIDT"}) {
    SCOPED_TRACE(mode);
    std::string name(mode);
    // Cuts the padding: in "MONTECARLO   " the last non-blank is at index 9, so the erase starts
    // at 10.
    name.erase(name.find_last_not_of(' ') + 1);
    // With ERR.DAT left over from the mode before, COVRUN would ask whether to overwrite it, and
    // the keys hold no answer to that.
    std::remove(dir.Path("ERR.DAT").c_str());
    EXPECT_EQ(CovrunFolder::Run(Estimation(name), ErrorKeys("X.DAT", "ERR.DAT")), -1) << CovrunFolder::Screen();
    const std::string screen = CovrunFolder::Screen();
    const auto estimate = Lines(dir.Get("XH.DAT"));
    const auto errors = Lines(dir.Get("ERR.DAT"));
    ASSERT_EQ(errors.size(), 2u + kSteps);
    EXPECT_NE(errors[0].find("estimation error"), std::string::npos) << errors[0];
    EXPECT_EQ(errors[1],
              "  step              e(1)              e(2)         +sigma(1)         +sigma(2)         -sigma(1)         "
              "-sigma(2)");
    int inside1[2] = {0, 0}, inside2[2] = {0, 0};
    for (int k = 0; k < kSteps; ++k) {
      // The rows start after two heading lines. Columns are step, x(1), x(2) in the truth; step,
      // x(1), x(2), sigma(1), sigma(2) in the estimate; step, two errors, two +sigmas, two -sigmas
      // in the error history. For i = 1 that makes e[2] = t[2] - x[2], with the bands in e[4] and
      // e[6].
      const auto t = Numbers(truth[2 + static_cast<size_t>(k)]), x = Numbers(estimate[2 + static_cast<size_t>(k)]),
                 e = Numbers(errors[2 + static_cast<size_t>(k)]);
      ASSERT_EQ(e.size(), 7u) << errors[2 + static_cast<size_t>(k)];
      EXPECT_EQ(e[0], k);
      for (int i = 0; i < 2; ++i) {
        const double error = t[1 + static_cast<size_t>(i)] - x[1 + static_cast<size_t>(i)];
        const double sigma = x[3 + static_cast<size_t>(i)];
        // The files carry nine significant digits, so the difference of two printed values is
        // uncertain in proportion to the state, not to the error, which may be far smaller.
        EXPECT_NEAR(e[1 + static_cast<size_t>(i)], error, 1e-8 * (1 + std::abs(t[1 + static_cast<size_t>(i)]))) << k;
        EXPECT_NEAR(e[3 + static_cast<size_t>(i)], sigma, 1e-8 * sigma) << k;
        // Exact, because both bands print the same digits with opposite signs.
        EXPECT_EQ(e[5 + static_cast<size_t>(i)], -e[3 + static_cast<size_t>(i)]) << k;
        if (std::abs(error) <= sigma) ++inside1[i];
        if (std::abs(error) <= 2 * sigma) ++inside2[i];
      }
    }
    // The shares on the screen, and what a consistent filter gives.
    EXPECT_NE(screen.find("Error inside its band, share of the 100 steps"), std::string::npos) << screen;
    for (int i = 0; i < 2; ++i) {
      // The literals are split after \xF1 because a hex escape takes in every hex digit that
      // follows it, and the 1 or 2 would become part of it.
      const std::string entry = "x(" + std::to_string(i + 1) + ")   inside \xF1" "1\xE5 " + Percent(inside1[i], kSteps) +
                                "   inside \xF1" "2\xE5 " + Percent(inside2[i], kSteps);
      EXPECT_NE(screen.find(entry), std::string::npos) << entry << "\n" << screen;
      if (name != "MONTE_SCHMIDT") {
        // Gaussian errors fall inside one sigma about 68 % of the time and inside two about 95 %.
        // Errors of neighbouring steps are correlated, so the limits are wide: 53 to 83 and at
        // least 85 of the 100 steps.
        EXPECT_NEAR(inside1[i], 68, 15);
        EXPECT_GE(inside2[i], 85);
      }
    }
  }
}

struct DialogueCase {
  const char* name;
  hl::Script keys;
  std::string says;  // "" : back at the menu without a message
};

TEST_F(ErrorHistory, TheDialogueRefusesWhatIsNotTheRunsTruthAndKeepsOldFiles) {
  Generate(30);
  Generate(20, "X20.DAT");
  dir.Data("X1.DAT", "RANDOM PROCESS GENERATION: true state by step", {"  step x(1)", "0 1.5", "1 2.5"});
  dir.Data("XBAD.DAT", "A true state", {"step x(1) x(2)", "0 1 2", "1 abc 3"});
  dir.Data("XSKIP.DAT", "A true state", {"step x(1) x(2)", "0 1 2", "2 1 3"});
  Generate(30);  // Z.DAT of 30 steps again
  dir.Put("OLD.DAT", "old\r\n");
  const std::string prm = Estimation("MONTECARLO");
  const std::vector<DialogueCase> cases = {
      {"Enter alone", ErrorKeys("", ""), ""},
      {"no such file", ErrorKeys("NONE.DAT", ""),
       "The true state file " + testsupport::DosForm(dir.Path("NONE.DAT")) + " cannot be opened (file not found)."},
      {"another n", ErrorKeys("X1.DAT", ""),
       "The true state file X1.DAT, line 3: 2 values; a true state of n = 2 takes 3 (the step, then x(1) to x(2))."},
      {"other steps", ErrorKeys("X20.DAT", ""), "The true state file X20.DAT holds 20 steps; the run has 30."},
      {"no number", ErrorKeys("XBAD.DAT", ""), "The true state file XBAD.DAT, line 4: \"abc\" is not a number."},
      {"a step left out", ErrorKeys("XSKIP.DAT", ""), "The true state file XSKIP.DAT, line 4: step 2 stands where step 1 is due."},
      {"onto the truth", ErrorKeys("X.DAT", "x.dat"), "x.dat is the same file as X.DAT: the error history is not written there."},
      {"onto an input", ErrorKeys("X.DAT", "Z.DAT"), "Z.DAT is the input Z.DAT (line 9) of this run: the error history is not written there."},
      {"onto the estimate history", ErrorKeys("X.DAT", "XH.DAT"),
       "XH.DAT is the output XH.DAT (line 10) of this run: the error history is not written there."},
      {"an existing file kept", ErrorKeys("X.DAT", "OLD.DAT") + hl::Text("n"), ""},
  };
  for (const DialogueCase& t : cases) {
    SCOPED_TRACE(t.name);
    const std::string truth = dir.Get("X.DAT"), z = dir.Get("Z.DAT");
    EXPECT_EQ(CovrunFolder::Run(prm, t.keys), -1);
    if (t.says.empty()) {
      EXPECT_NE(CovrunFolder::Screen().find("E. Error History against the True State"), std::string::npos)
          << CovrunFolder::Screen();
    } else {
      EXPECT_NE(Joined().find(t.says), std::string::npos) << CovrunFolder::Screen();
    }
    // Whatever the dialogue answered, the truth, the measurements and the old file must come
    // through unchanged.
    EXPECT_EQ(dir.Get("X.DAT"), truth);
    EXPECT_EQ(dir.Get("Z.DAT"), z);
    EXPECT_EQ(dir.Get("OLD.DAT"), "old\r\n");
  }
  // "Y" replaces the old file.
  EXPECT_EQ(CovrunFolder::Run(prm, ErrorKeys("X.DAT", "OLD.DAT") + hl::Text("y")), -1);
  EXPECT_EQ(Lines(dir.Get("OLD.DAT")).size(), 2u + 30u);
}

// A truth of 30 steps against a run of 20: its first 20 steps serve and the
// list says so; a line of one value is "1 value".
TEST_F(ErrorHistory, ALongerTruthGivesItsFirstStepsAndTheListNamesTheFiles) {
  // The longer truth comes first, since the next Generate has to leave its own Z.DAT behind.
  Generate(30, "X30.DAT");
  Generate(20, "X20.DAT");  // Z.DAT of 20 steps: the run has 20
  EXPECT_EQ(CovrunFolder::Run(Estimation("MONTECARLO"), ErrorKeys("X30.DAT", "ERR.DAT")), -1);
  const std::string screen = CovrunFolder::Screen();
  for (const char* line : {"Truth: X30.DAT, its first 20 steps (the file holds more)", "Error history written to ERR.DAT"})
    EXPECT_NE(screen.find(line), std::string::npos) << line << "\n" << screen;
  const auto truth = Lines(dir.Get("X30.DAT")), estimate = Lines(dir.Get("XH.DAT")), errors = Lines(dir.Get("ERR.DAT"));
  ASSERT_EQ(errors.size(), 2u + 20u);
  for (size_t k = 0; k < 20; ++k) {
    const auto t = Numbers(truth[2 + k]), x = Numbers(estimate[2 + k]), e = Numbers(errors[2 + k]);
    EXPECT_NEAR(e[1], t[1] - x[1], 1e-8 * (1 + std::abs(t[1]))) << k;
  }
  // The same truth whole for a run of 20 steps names no cut.
  std::remove(dir.Path("ERR.DAT").c_str());
  EXPECT_EQ(CovrunFolder::Run(Estimation("MONTECARLO"), ErrorKeys("X20.DAT", "ERR.DAT")), -1);
  // The two blanks after the name matter: a cut truth would have a comma there.
  EXPECT_NE(CovrunFolder::Screen().find("Truth: X20.DAT  "), std::string::npos) << CovrunFolder::Screen();
  dir.Data("XONE.DAT", "A true state", {"step x(1) x(2)", "0 1 2", "1"});
  EXPECT_EQ(CovrunFolder::Run(Estimation("MONTECARLO"), ErrorKeys("XONE.DAT", "")), -1);
  EXPECT_NE(Joined().find("The true state file XONE.DAT, line 4: 1 value; a true state of n = 2 takes 3"), std::string::npos)
      << CovrunFolder::Screen();
}

TEST_F(ErrorHistory, OnlyTheMonteCarloTypesOfferIt) {
  const std::string prm = dir.Parameters("2 COVARIANCE   ", "1",
                                         {"C PHI.DAT", "C Q.DAT", "C H.DAT", "C R.DAT", "  P.OUT", "  P0.DAT"});
  // COVARIANCE reads no measurements and asks for the number of steps, so that answer goes before
  // the "e".
  EXPECT_EQ(CovrunFolder::Run(prm, Answer("5") + hl::Text("e")), -1);
  EXPECT_EQ(CovrunFolder::Screen().find("Error History"), std::string::npos) << CovrunFolder::Screen();
  EXPECT_EQ(CovrunFolder::Screen().find("TRUE STATE FILE"), std::string::npos) << CovrunFolder::Screen();
}

}  // namespace
