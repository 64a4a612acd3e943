// The title screen: its letters spell ANALYX, the reveal's timing on the
// virtual clock, the key that cuts it short, and "EXEC" against "exec".
#include "analysis/title.h"

#include <gtest/gtest.h>

#include <string>

#include "analyx_run.h"

namespace analysis::testing {
namespace {

// Our own picture of the finished letters, columns 21-61 of rows 8-11, in
// the cells B (full), L (lower half), U (upper half) and blank.
constexpr std::string_view kPicture[4] = {
    "LBUUBL  BL  B LBUBL B      B    B B    B ",
    "B    B  BUL B B   B B      UL  LU UL  LU ",
    "BUUUUB  B UBB BUUUB B        BB   LU  UL ",
    "U    U  U   U U   U UUUUU    UU   U    U ",
};

std::string Shown(int row, int from, int to) {
  std::string s;
  for (int x = from; x <= to; ++x) {
    const unsigned char c = hl::At(x, row).ch;
    s += c == 219 ? 'B' : c == 220 ? 'L' : c == 223 ? 'U' : c == ' ' ? ' ' : '?';
  }
  return s;
}

constexpr int kFullReveal = (kLetterCount * kLetterColumns * kColumnSteps + kLetterCount * kLetterSteps + kHoldSteps) * kStepMs;

TEST(Title, FullRevealSpellsAnalyxAndHoldsOnVirtualClock) {
  hl::Start();
  ShowTitle();
  EXPECT_EQ(kFullReveal, 2466);
  EXPECT_EQ(con::Clock(), 2466);
  for (int r = 0; r < 4; ++r) EXPECT_EQ(Shown(8 + r, 21, 61), kPicture[r]) << "row " << 8 + r;
  EXPECT_EQ(hl::Text(27, 18, 27), "An Analysis Utility Program");
  EXPECT_EQ(hl::Text(21, 20, 11), "Version 1.3");
  EXPECT_EQ(hl::Text(34, 22, 13), "Included with");
  EXPECT_EQ(hl::At(27, 18).Foreground(), 14);
  EXPECT_EQ(hl::At(1, 1).Background(), 6);
  EXPECT_EQ(hl::At(21, 8).Background(), 6);
}

TEST(Title, KeyFinishesTheCurrentLetterAndSkipsTheRest) {
  // The first letter's columns end at 15, 30, ..., 105 ms; a key at 100 ms
  // stops the seventh column's wait at 102 ms, the letter wait (6 ms) runs
  // and nothing else: the clock stands at 108 ms.
  hl::Start(hl::AtTime(100, hl::Ext(con::key::kUp)));
  ShowTitle();
  EXPECT_EQ(con::Clock(), 108);
  EXPECT_EQ(hl::KeysLeft(), 0u) << "both codes of the key are dropped";
  for (int r = 0; r < 4; ++r) {
    EXPECT_EQ(Shown(8 + r, 21, 27), kPicture[r].substr(0, 7));
    EXPECT_EQ(Shown(8 + r, 28, 61), std::string(34, ' '));
  }
}

TEST(Title, KeyInALaterLetterFinishesThatLetter) {
  // Letter 3 (the second A) starts at 222 ms; a key at 230 ms ends its first
  // column's wait at 231 ms, the six other columns (90 ms) and the letter
  // wait (6 ms) follow: 327 ms.
  hl::Start(hl::AtTime(230, hl::Keys({'x'})));
  ShowTitle();
  EXPECT_EQ(con::Clock(), 327);
  for (int r = 0; r < 4; ++r) {
    EXPECT_EQ(Shown(8 + r, 21, 40), kPicture[r].substr(0, 20));
    EXPECT_EQ(Shown(8 + r, 41, 61), std::string(21, ' '));
  }
}

class TitleRun : public AnalyxRun {};

TEST_F(TitleRun, ExecSkipsTheTitleAndLowerCaseDoesNot) {
  // With "EXEC" the menu is the first screen: Escape is read at once.
  RunResult r = Run(hl::Keys({kEscape}), "EXEC");
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(con::Clock(), 0);
  // With "exec" the title runs whole, then the menu reads the key.
  r = Run(hl::Keys({}), "exec");
  EXPECT_TRUE(r.scriptEnded);
  EXPECT_TRUE(OnScreen("ANALYX - FUNCTIONS MENU"));
  EXPECT_GE(con::Clock(), 2466);
  // A key that cuts the title short does not reach the menu: the run goes
  // on to the menu and waits for the next key.
  r = Run(hl::AtTime(50, hl::Keys({kEscape})), "");
  EXPECT_TRUE(r.scriptEnded);
  EXPECT_TRUE(OnScreen("ANALYX - FUNCTIONS MENU"));
}

}  // namespace
}  // namespace analysis::testing
