// STEADYX's menu on the headless console: the menu table and its OUTPUT
// block, solutions reused across choices, extended keys, the no-solution
// message and its pause, a store before its result is listed.
#include "steady/menu.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/numtext.h"

#include "common/results.h"
#include "steady/program.h"
#include "common/processor_windows.h"
#include "steadyx_run.h"

namespace {

using steadytest::FindRow;
using steadytest::SteadyRun;
using steadytest::TextAt;
namespace hl = con::headless;
namespace key = con::key;
using hl::Keys;

using key::kEnter;
using key::kEscape;

// Screen position of column x, row y of window 1 (6, 4)-(79, 14).
int MenuX(int x) { return 5 + x; }
int MenuY(int y) { return 3 + y; }

// The menu lines that stand in window 1 at the end of a run.
void ExpectMenu(bool output, bool roots) {
  struct Line {
    int x, y;
    const char* text;
    bool heading;
    bool shown;
  };
  const Line lines[] = {
      {3, 1, "COMPUTE", true, true},
      {5, 2, "Error Covariance (Steady State)", false, true},
      {5, 3, "Kalman Gain (Steady State)", false, true},
      {5, 4, "Roots of the Kalman Filter", false, true},
      {3, 6, "OUTPUT", true, output},
      {5, 7, "A. Computed Error Covariance", false, output},
      {5, 8, "B. Computed Kalman Gain", false, output},
      {5, 9, "C. Computed Kalman Filter Roots", false, roots},
      {3, 11, "QUIT", false, true},
  };
  for (const Line& l : lines) {
    const int x = MenuX(l.x), y = MenuY(l.y);
    const std::string text = l.text;
    if (!l.shown) {
      EXPECT_EQ(TextAt(MenuX(1), y, 70), "") << l.text << "\n" << hl::Dump();
      continue;
    }
    EXPECT_EQ(hl::Text(x, y, static_cast<int>(text.size())), text) << hl::Dump();
    if (l.heading) {
      EXPECT_EQ(hl::At(x, y).Foreground(), 14) << l.text;
    } else {
      EXPECT_EQ(hl::At(x, y).Foreground(), 10) << l.text;
      EXPECT_EQ(hl::At(x + 1, y).Foreground(), 7) << l.text;
    }
    EXPECT_EQ(hl::At(x, y).Background(), 1) << l.text;
  }
}

TEST(SteadyMenu, MenuTableAndItsOutputBlock) {
  SteadyRun run;
  std::string prm = run.RandomWalk();
  ASSERT_EQ(SteadyRun::Run(prm, Keys({'Q'})), 0);
  ExpectMenu(false, false);

  // After a covariance list, OUTPUT with A and B; after the roots, C too.
  ASSERT_EQ(SteadyRun::Run(prm, Keys({'E', kEscape})), -1);
  ExpectMenu(true, false);
  ASSERT_EQ(SteadyRun::Run(prm, Keys({'r', kEscape})), -1);
  ExpectMenu(true, true);
  EXPECT_TRUE(steady::sx.computed);
  EXPECT_TRUE(steady::sx.rootsComputed);
}

TEST(SteadyMenu, ExtendedKeysAndOtherKeysOnlyRedraw) {
  SteadyRun run;
  std::string prm = run.RandomWalk();
  // Left is 0, 75 ('K'); F2 is 0, 60; neither may start a computation.
  ASSERT_EQ(SteadyRun::Run(prm, hl::Ext(key::kLeft) + hl::Ext(key::kF2) + Keys({'x', kEnter, 'Q'})), 0);
  EXPECT_FALSE(steady::sx.computed);
  EXPECT_EQ(hl::KeysLeft(), 0u);
  ExpectMenu(false, false);
}

// The menu routines on a state prepared by hand: the scalar random walk.
class MenuOnState : public ::testing::Test {
 protected:
  void SetUp() override {
    hl::Start();
    steady::ResetSteadyx();
  }
  void Model(double phi, double q, double h, double r) {
    steady::SteadySystem& s = steady::sx.system;
    s.n = s.m = 1;
    s.Phi(1, 1) = phi;
    s.Q(1, 1) = q;
    s.H(1, 1) = h;
    s.R(1, 1) = r;
    common::DrawProcessorFrame("STEADY-STATE COMPUTATIONS", 29, common::kProcessorWindows, 2, 1);
  }
  // The screen row of window 3 where an entry starts, or 0.
  static int EntryRow(const std::string& prefix) { return FindRow(prefix, 6, 6, 14); }
};

TEST_F(MenuOnState, GainAfterCovarianceDoesNotSolveAgain) {
  Model(1, 1, 1, 1);
  hl::Feed(Keys({kEscape}));
  steady::MenuChoice('E');
  ASSERT_TRUE(steady::sx.computed);
  EXPECT_NEAR(steady::sx.system.Pplus(1, 1), 0.618034, 1e-6);
  EXPECT_NEAR(steady::sx.system.Pminus(1, 1), 1.618034, 1e-6);

  // A gain that a new solution would replace.
  steady::sx.system.K(1, 1) = 42;
  hl::Feed(Keys({kEscape}));
  steady::MenuChoice('k');
  int row = EntryRow("[ 1: 1]");
  ASSERT_NE(row, 0) << hl::Dump();
  EXPECT_EQ(TextAt(6, row, 40), "[ 1: 1]           42.000000");
}

// A small variance is listed in the scientific form in the list's columns:
// P+ of the scalar random walk (Phi = H = Q = 1) with R = 4e-8 is
// P r / (P + r), P = (q + sqrt(q^2 + 4 q r)) / 2, about 4e-8, which the fixed
// form would show as 0.000000.
TEST_F(MenuOnState, SmallVarianceIsListedWithItsDigits) {
  const long double q = 1, r = 4e-8L;
  const long double p = (q + std::sqrt(q * q + 4 * q * r)) / 2;
  const long double plus = p * r / (p + r);
  Model(1, 1, 1, 4e-8);
  hl::Feed(Keys({kEscape}));
  steady::MenuChoice('E');
  const int row = EntryRow("[ 1: 1]");
  ASSERT_NE(row, 0) << hl::Dump();
  const std::string value = TextAt(6 + 7, row, 20);
  EXPECT_NE(value.find('E'), std::string::npos) << hl::Dump();
  EXPECT_EQ(value[0], ' ');
  long double shown = 0;
  ASSERT_TRUE(num::DecimalToReal(value, shown));
  EXPECT_LE(std::fabs(shown - plus), 0.5e-13L);
}

TEST_F(MenuOnState, RootsAreComputedOnceAndListedAgain) {
  Model(0.5, 1, 1, 1);
  hl::Feed(Keys({kEscape}));
  steady::MenuChoice('R');
  ASSERT_TRUE(steady::sx.rootsComputed);
  ASSERT_TRUE(steady::sx.computed);
  EXPECT_NEAR(steady::sx.roots[1].re, 0.234436, 1e-6);
  EXPECT_EQ(TextAt(6, 6, 40), "[ 1]        0.2344        0.0000") << hl::Dump();

  steady::sx.roots[1].re = 7;
  hl::Feed(Keys({}));
  try {
    steady::MenuChoice('R');  // waits for Escape: look at the screen then
  } catch (const hl::ScriptEnded&) {
  }
  EXPECT_EQ(TextAt(5, 4, 45), "Roots of the Kalman Filter in the z-plane");
  EXPECT_EQ(TextAt(5, 5, 45), "            (real)      (imaginary)");
  EXPECT_EQ(TextAt(6, 6, 40), "[ 1]        7.0000        0.0000");
  EXPECT_EQ(TextAt(6, 14, 20), "[ESC] to exit");

  // The titles are blanked once the list ends.
  hl::Feed(Keys({kEscape}));
  steady::MenuChoice('R');
  EXPECT_EQ(TextAt(5, 4, 45), "");
  EXPECT_EQ(TextAt(5, 5, 45), "");
}

TEST_F(MenuOnState, NoSolutionMessageAndItsPause) {
  // An unstable state that the measurement does not see: no steady state.
  struct Case {
    int key;
    const char* message;
  };
  for (const Case& c : {Case{'E', "    NO STEADY STATE SOLUTION EXISTS"},
                        Case{'K', "    NO STEADY STATE SOLUTION EXISTS"},
                        Case{'R', " NO STEADY STATE SOLUTION EXISTS"}}) {
    SCOPED_TRACE(c.message);
    hl::Start();
    steady::ResetSteadyx();
    Model(2, 1, 0, 1);
    steady::MenuChoice(c.key);
    EXPECT_TRUE(steady::sx.system.noSteadyState);
    EXPECT_FALSE(steady::sx.computed);
    EXPECT_FALSE(steady::sx.rootsComputed);
    EXPECT_EQ(con::Clock(), 2500);  // five steps of 500 ms, no key
    int row = FindRow(c.message, 6, 6, 14);
    ASSERT_NE(row, 0) << hl::Dump();
    EXPECT_EQ(hl::At(10, row).Foreground(), 12);
    EXPECT_EQ(con::CurrentAttr() & 0x0F, 15);

    // A key cuts the pause short after its step and stays for the menu.
    hl::Start(hl::AtTime(700, Keys({'Q'})));
    steady::ResetSteadyx();
    Model(2, 1, 0, 1);
    steady::MenuChoice(c.key);
    EXPECT_EQ(con::Clock(), 1000);
    EXPECT_EQ(hl::KeysLeft(), 1u);
    EXPECT_EQ(con::ReadKey(), 'Q');
  }
}

// A Q or R that is not positive semidefinite is named instead of the
// no-solution message, on each result screen and on a store.
TEST_F(MenuOnState, NoiseThatIsNotSemidefiniteIsNamed) {
  struct Case { int key; double q, r; const char* message; };
  const Case cases[] = {
      {'E', -1, 1, "    The process noise covariance Q is not positive semidefinite"},
      {'K', 1, -1, "    The measurement noise covariance R is not positive semidefinite"},
      {'R', -1, 1, " The process noise covariance Q is not positive semidefinite"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    hl::Start();
    steady::ResetSteadyx();
    Model(0.5, c.q, 1, c.r);
    steady::MenuChoice(c.key);
    EXPECT_TRUE(steady::sx.system.noSteadyState);
    EXPECT_FALSE(steady::sx.computed);
    const int row = FindRow(c.message, 6, 6, 14);
    ASSERT_NE(row, 0) << hl::Dump();
    EXPECT_EQ(FindRow("    NO STEADY", 6, 6, 14), 0);
    EXPECT_EQ(FindRow(" NO STEADY", 6, 6, 14), 0);
  }
}

TEST(SteadyMenu, NoSolutionKeyGoesToTheMenuAndTheNextChoiceSolvesAgain) {
  SteadyRun run;
  std::string prm = run.Model(1, 1, {"2"}, {"1"}, {"0"}, {"1"});
  ASSERT_EQ(SteadyRun::Run(prm, Keys({'E'}) + hl::AtTime(700, Keys({'K'})) + hl::AtTime(1200, Keys({'Q'}))), 0);
  // E's pause ended at 1000 ms with K waiting; K solved again and paused
  // until Q arrived (step ending at 1500 ms).
  EXPECT_EQ(con::Clock(), 1500);
  EXPECT_FALSE(steady::sx.computed);
  ExpectMenu(false, false);
}

// The message from row 2 of window 1 to its first blank row, each row
// without its outer blanks, joined by blanks.
std::string MenuMessage() {
  std::string text;
  for (int y = 2; y <= 10; ++y) {
    const std::string line = TextAt(MenuX(1), MenuY(y), 74);
    const size_t first = line.find_first_not_of(' ');
    if (first == std::string::npos) break;
    text += (text.empty() ? "" : " ") + line.substr(first);
  }
  return text;
}

// A store before its result was listed says what to press, asks no file name
// and writes nothing: an old file of the name stays as it was.
TEST(SteadyMenu, StoringBeforeTheResultIsListedSaysSoAndKeepsTheOldFile) {
  struct Case {
    const char* what;
    bool solvable;
    hl::Script before;  // keys that run before the store key
    int store;
    const char* message;
  };
  const Case cases[] = {
      {"A first", true, {}, 'a',
       "The error covariance is not listed yet (E, K or R computes and lists it): nothing is stored."},
      {"B first", true, {}, 'B', "The Kalman gain is not listed yet (E, K or R computes and lists it): nothing is stored."},
      {"C first", true, {}, 'c', "The roots of the filter are not listed yet (R computes and lists it): nothing is stored."},
      {"C after E", true, Keys({'E', kEscape}), 'C',
       "The roots of the filter are not listed yet (R computes and lists it): nothing is stored."},
      {"A without a steady state", false, Keys({'E'}), 'A', "This model has no steady-state solution: nothing is stored."},
      {"B with a Q that is not semidefinite", false, Keys({'K'}), 'B',
       "The process noise covariance Q is not positive semidefinite: nothing is stored."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SteadyRun run;
    const bool negativeQ = std::string(c.what).find("semidefinite") != std::string::npos;
    const std::string prm = c.solvable ? run.Model(2, 1, {"1 0.5", "0 1"}, {"1", "0 1"}, {"1 0"}, {"1"})
                            : negativeQ ? run.Model(1, 1, {"0.5"}, {"-1"}, {"1"}, {"1"})
                                        : run.Model(1, 1, {"2"}, {"1"}, {"0"}, {"1"});
    const std::string old = run.File("old.dat", "keep\r\n");
    ASSERT_EQ(SteadyRun::Run(prm, c.before + Keys({c.store})), -1);
    EXPECT_EQ(MenuMessage(), c.message) << hl::Dump();
    EXPECT_EQ(hl::At(MenuX(2), MenuY(2)).Foreground(), 12);
    // The key after the message is no menu choice, and the next key is the
    // menu's: nothing was asked, nothing written.
    ASSERT_EQ(SteadyRun::Run(prm, c.before + Keys({c.store, 'x', 'Q'})), 0);
    EXPECT_EQ(SteadyRun::Read(old), "keep\r\n");
  }
  // Once listed, the same store writes the result over the old file.
  SteadyRun run;
  const std::string prm = run.Model(2, 1, {"1 0.5", "0 1"}, {"1", "0 1"}, {"1 0"}, {"1"});
  const std::string old = run.File("old.dat", "keep\r\n");
  ASSERT_EQ(SteadyRun::Run(prm, Keys({'R', kEscape, 'c'}) + hl::Text(old) + Keys({kEnter, 'Y', 'Q'})), 0);
  EXPECT_NE(SteadyRun::Read(old).find("ROOTS OF THE KALMAN FILTER"), std::string::npos);
  EXPECT_NE(SteadyRun::Read(old).find(":[ 2]"), std::string::npos);
}

TEST(SteadyMenu, StoreDialogueStandsInWindowOneAndKeepsAnExistingFile) {
  SteadyRun run;
  std::string prm = run.RandomWalk();
  const std::string old = run.File("old.dat", "keep\r\n");
  ASSERT_EQ(SteadyRun::Run(prm, Keys({'E', kEscape, 'B'}) + hl::Text(old) + Keys({kEnter})), -1);
  EXPECT_EQ(hl::Text(MenuX(5), MenuY(3), 34), "To store steady state Kalman gains");
  EXPECT_EQ(hl::Text(MenuX(5), MenuY(4), 25), "please enter file name - ");
  EXPECT_EQ(hl::Text(MenuX(5), MenuY(5), 31), "Overwrite Existing File ? (Y/N)");

  ASSERT_EQ(SteadyRun::Run(prm, Keys({'E', kEscape, 'B'}) + hl::Text(old) + Keys({kEnter, 'N', 'Q'})), 0);
  EXPECT_EQ(SteadyRun::Read(old), "keep\r\n");
  ExpectMenu(true, false);
}

}  // namespace
