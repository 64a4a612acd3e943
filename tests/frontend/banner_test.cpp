// The title screen on the headless console: the credit block, the glyphs
// where the animation leaves them, and a key that cuts it short.
#include "frontend/banner.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>

#include "platform/headless.h"

namespace frontend {
namespace {

namespace hl = con::headless;
namespace key = con::key;

constexpr unsigned char kFull = 219, kLower = 220, kUpper = 223;

unsigned char Ch(int x, int y) { return static_cast<unsigned char>(hl::At(x, y).ch); }

void ExpectCreditBlock() {
  EXPECT_EQ(hl::Text(25, 18, 32), "A Kalman Filter Tutorial Program");
  EXPECT_EQ(hl::Text(24, 20, 11), "Version 2.0");
  EXPECT_EQ(hl::Text(34, 22, 13), "Included with");
  EXPECT_NE(hl::Text(26, 19, 10), std::string(10, ' '));
  EXPECT_NE(hl::Text(26, 23, 10), std::string(10, ' '));
  EXPECT_NE(hl::Text(27, 24, 10), std::string(10, ' '));
  EXPECT_EQ(hl::At(25, 18).Foreground(), 14);
  EXPECT_EQ(hl::At(25, 18).Background(), 6);
  EXPECT_EQ(hl::At(1, 1).Background(), 6);
}

TEST(Banner, GlyphWidthsAndCells) {
  for (int g = 0; g < kGlyphCount; ++g)
    for (const auto& row : kGlyphs[g]) {
      ASSERT_EQ(row.size(), 9u);
      for (size_t c = static_cast<size_t>(kGlyphWidth[g]); c < 9; ++c) EXPECT_EQ(row[c], ' ') << g;
    }
  // The bar's top row stays blank: the upper row's window (rows 1-7) is
  // cleared again after the bar was drawn at row 7.
  EXPECT_EQ(kGlyphs[kJoin][0], std::string(9, ' '));
}

TEST(Banner, FullAnimationThenPause) {
  hl::Start();
  ShowBanner();
  // Waits: 210 steps, then per lower glyph (width x d) + 2 steps, 3 ms each,
  // then PauseOrKey(5) of 2.5 s.
  const int widths[] = {7, 8, 7, 7, 8, 7}, d[] = {2, 5, 12, 20, 28, 40};
  int steps = 210;
  for (int i = 0; i < 6; ++i) steps += widths[i] * d[i] + 2;
  EXPECT_EQ(con::Clock(), steps * 3 + 2500);
  ExpectCreditBlock();
  // The finished banner, columns 19-62: "ESTIMO" at row 12, the joining
  // bar at column 36 (its top row wiped by the later clears of rows 1-7),
  // and nothing else: the upper row holds no letters. B full block, L lower
  // half, U upper half.
  const std::pair<int, std::string_view> picture[] = {
      {3, "                                            "},
      {4, "                                            "},
      {5, "                                            "},
      {6, "                                            "},
      {7, "                                            "},
      {8, "                   LLLLL                    "},
      {9, "                   UUUUU                    "},
      {10, "                                            "},
      {12, "BUUUUU BUUUUUU UUBUU  UUBUU  BL   LB BUUUUB "},
      {13, "BLLLL  BLLLLLL   B      B    B ULU B B    B "},
      {14, "B            B   B      B    B     B B    B "},
      {15, "UUUUUU UUUUUUU   U    UUUUU  U     U UUUUUU "},
  };
  for (const auto& [row, cells] : picture) {
    std::string shown;
    for (int x = 19; x < 19 + static_cast<int>(cells.size()); ++x) {
      const unsigned char c = Ch(x, row);
      shown += c == kFull ? 'B' : c == kLower ? 'L' : c == kUpper ? 'U' : c == ' ' ? ' ' : '?';
    }
    EXPECT_EQ(shown, cells) << "row " << row;
  }
  EXPECT_EQ(hl::At(56, 12).Foreground(), 14);
  // Outside the letters and the bar the title's upper part (rows 1-16) is
  // blank from edge to edge: the banner spells no other word.
  for (int y = 1; y <= 16; ++y)
    for (int x = 1; x <= 80; ++x) {
      const bool letters = y >= 12 && y <= 15 && x >= 19 && x <= 62;
      const bool bar = (y == 8 || y == 9) && x >= 36 && x <= 44;
      if (!letters && !bar) {
        EXPECT_EQ(Ch(x, y), ' ') << x << "," << y;
      }
    }
}

TEST(Banner, KeyCutsTheAnimationShort) {
  hl::Start(hl::AtTime(100, hl::Keys({'x', 'y'})));
  ShowBanner();
  EXPECT_GE(con::Clock(), 100);
  EXPECT_LT(con::Clock(), 100 + 3 + 1);  // within one step, no pause after it
  EXPECT_EQ(hl::KeysLeft(), 0u);         // both waiting keys are dropped
  ExpectCreditBlock();
  EXPECT_EQ(Ch(38, 8), ' ');  // the joining bar was not drawn
  EXPECT_EQ(Ch(19, 12), ' ');
}

TEST(Banner, ExtendedKeyLaterInTheLowerRow) {
  hl::Start(hl::AtTime(1500, hl::Ext(key::kF2)));
  ShowBanner();
  EXPECT_GE(con::Clock(), 1500);
  EXPECT_LE(con::Clock(), 1503);
  EXPECT_EQ(hl::KeysLeft(), 0u);
  EXPECT_EQ(Ch(19, 12), kFull);  // the E is drawn by then
  EXPECT_EQ(Ch(56, 12), ' ');    // the O is not
  ExpectCreditBlock();
}

}  // namespace
}  // namespace frontend
