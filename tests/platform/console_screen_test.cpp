// The screen core on the headless console: windows, cursor, colours,
// clearing, and writing with wrap and scroll.
#include <gtest/gtest.h>

#include "platform/console.h"
#include "platform/headless.h"

namespace {

using con::headless::At;
using con::headless::Text;

class ConsoleScreen : public ::testing::Test {
 protected:
  void SetUp() override { con::headless::Start(); }
};

TEST_F(ConsoleScreen, StartsAsBlankLightGreyOnBlack) {
  for (int y = 1; y <= con::kRows; ++y) {
    EXPECT_EQ(Text(1, y, 80), std::string(80, ' '));
  }
  EXPECT_EQ(At(80, 25).attr, 0x07);
  EXPECT_EQ(con::WhereX(), 1);
  EXPECT_EQ(con::WhereY(), 1);
  EXPECT_EQ(con::WindowRight(), 80);
  EXPECT_EQ(con::WindowBottom(), 25);
}

TEST_F(ConsoleScreen, GotoXYIsRelativeToTheWindowAndIgnoresPlacesOutside) {
  con::Window(11, 6, 20, 8);
  EXPECT_EQ(con::headless::CursorX(), 11);
  EXPECT_EQ(con::headless::CursorY(), 6);
  con::GotoXY(3, 2);
  con::Write("ab");
  EXPECT_EQ(Text(13, 7, 2), "ab");
  EXPECT_EQ(con::WhereX(), 5);
  EXPECT_EQ(con::WhereY(), 2);
  con::GotoXY(11, 1);  // the window is 10 columns wide
  con::GotoXY(1, 4);   // and 3 rows high
  con::GotoXY(0, 1);
  EXPECT_EQ(con::WhereX(), 5);
  EXPECT_EQ(con::WhereY(), 2);
}

TEST_F(ConsoleScreen, InvalidWindowIsIgnored) {
  con::Window(5, 5, 10, 10);
  con::GotoXY(2, 2);
  const int cases[][4] = {{0, 1, 10, 10}, {1, 0, 10, 10}, {1, 1, 81, 10},
                          {1, 1, 10, 26}, {8, 1, 7, 10},  {1, 8, 10, 7}};
  for (const auto& c : cases) {
    con::Window(c[0], c[1], c[2], c[3]);
    EXPECT_EQ(con::WindowLeft(), 5);
    EXPECT_EQ(con::WindowTop(), 5);
    EXPECT_EQ(con::WindowRight(), 10);
    EXPECT_EQ(con::WindowBottom(), 10);
    EXPECT_EQ(con::WhereX(), 2);
    EXPECT_EQ(con::WhereY(), 2);
  }
}

TEST_F(ConsoleScreen, ColoursAndBlink) {
  con::TextBackground(4);
  con::TextColor(14);
  EXPECT_EQ(con::CurrentAttr(), 0x4E);
  con::TextColor(16 + 3);  // cyan, blinking
  EXPECT_EQ(con::CurrentAttr(), 0xC3);
  con::TextColor(2);  // a colour below 16 clears the blink
  EXPECT_EQ(con::CurrentAttr(), 0x42);
  con::TextBackground(9);  // only the low three bits count
  EXPECT_EQ(con::CurrentAttr(), 0x12);
  con::HighVideo();
  EXPECT_EQ(con::CurrentAttr(), 0x1A);
  con::LowVideo();
  EXPECT_EQ(con::CurrentAttr(), 0x12);
  con::Write('x');
  con::Cell cell = con::CellAt(1, 1);
  EXPECT_EQ(cell.Foreground(), 2);
  EXPECT_EQ(cell.Background(), 1);
  EXPECT_FALSE(cell.Blink());
}

TEST_F(ConsoleScreen, ClrScrFillsOnlyTheWindowInTheCurrentBackground) {
  con::Window(3, 2, 6, 4);
  con::GotoXY(2, 3);
  con::TextBackground(2);
  con::TextColor(15);
  con::ClrScr();
  EXPECT_EQ(con::WhereX(), 1);
  EXPECT_EQ(con::WhereY(), 1);
  for (int y = 1; y <= 5; ++y) {
    for (int x = 1; x <= 8; ++x) {
      bool inside = x >= 3 && x <= 6 && y >= 2 && y <= 4;
      EXPECT_EQ(At(x, y).attr, inside ? 0x2F : 0x07) << x << "," << y;
    }
  }
}

TEST_F(ConsoleScreen, ClrEolClearsFromTheCursorToTheWindowEdge) {
  con::WriteLn(std::string(80, '#'));
  con::Window(5, 1, 20, 3);
  con::GotoXY(4, 1);
  con::TextBackground(1);
  con::ClrEol();
  EXPECT_EQ(Text(1, 1, 25), "#######" + std::string(13, ' ') + "#####");
  EXPECT_EQ(At(8, 1).attr, 0x17);
  EXPECT_EQ(At(7, 1).attr, 0x07);
  EXPECT_EQ(con::WhereX(), 4);
}

TEST_F(ConsoleScreen, WritingWrapsAtTheWindowEdgeAndScrollsTheWindow) {
  // A window of 4 columns by 2 rows on a screen filled with dots.
  for (int y = 1; y <= 5; ++y) {
    con::GotoXY(1, y);
    con::Write("........");
  }
  con::Window(3, 2, 6, 3);
  con::TextBackground(1);
  con::Write("abcdefghij");  // ten characters: rows abcd, efgh, then scroll
  EXPECT_EQ(Text(1, 1, 8), "........");
  EXPECT_EQ(Text(1, 2, 8), "..efgh..");
  EXPECT_EQ(Text(1, 3, 8), "..ij  ..");
  EXPECT_EQ(Text(1, 4, 8), "........");
  EXPECT_EQ(At(6, 3).attr, 0x17);  // the new line is blank in the current attribute
  EXPECT_EQ(con::WhereX(), 3);
  EXPECT_EQ(con::WhereY(), 2);
}

TEST_F(ConsoleScreen, LastColumnMovesTheCursorToTheNextLineAtOnce) {
  con::Window(1, 1, 10, 2);
  con::Write("0123456789");
  EXPECT_EQ(con::WhereX(), 1);
  EXPECT_EQ(con::WhereY(), 2);
  con::Write("abcdefghij");  // fills the bottom line: the window scrolls
  EXPECT_EQ(Text(1, 1, 10), "abcdefghij");
  EXPECT_EQ(Text(1, 2, 10), std::string(10, ' '));
  EXPECT_EQ(con::WhereY(), 2);
}

TEST_F(ConsoleScreen, ControlCharacters) {
  con::Write("abc\rX");
  EXPECT_EQ(Text(1, 1, 3), "Xbc");
  con::Write("\nY");  // LF moves down without a carriage return
  EXPECT_EQ(Text(1, 2, 3), " Y ");
  con::Write("\b\bZ");
  EXPECT_EQ(Text(1, 2, 2), "ZY");
  con::GotoXY(1, 3);
  con::Write("\bQ");  // BS stops at column 1
  EXPECT_EQ(Text(1, 3, 1), "Q");
  con::Write('\a');
  ASSERT_EQ(con::headless::Tones().size(), 1u);
  EXPECT_EQ(Text(2, 3, 1), " ");  // BEL is not shown
  con::GotoXY(1, 25);
  con::WriteLn("last");  // CR LF at the bottom scrolls the whole screen
  EXPECT_EQ(Text(1, 24, 4), "last");
  EXPECT_EQ(Text(1, 1, 3), "ZY ");  // row 2 moved up to row 1
  EXPECT_EQ(con::WhereX(), 1);
  EXPECT_EQ(con::WhereY(), 25);
}

TEST_F(ConsoleScreen, CellAtOutsideTheScreenIsABlank) {
  EXPECT_EQ(con::CellAt(0, 1).ch, ' ');
  EXPECT_EQ(con::CellAt(81, 1).ch, ' ');
  EXPECT_EQ(con::CellAt(1, 26).ch, ' ');
}

TEST_F(ConsoleScreen, ResetScreenAndStartBringBackTheWholeScreen) {
  con::Window(2, 2, 5, 5);
  con::TextBackground(3);
  con::ClrScr();
  con::ResetScreen();
  EXPECT_EQ(At(3, 3).attr, 0x07);
  EXPECT_EQ(con::WindowLeft(), 1);
  EXPECT_EQ(con::WindowBottom(), 25);
  EXPECT_EQ(con::CurrentAttr(), 0x07);
}

}  // namespace
