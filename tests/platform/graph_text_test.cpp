// Text of the graphics library on the headless console: the justified box,
// vertical text running upwards, size, width, the current position, clipping,
// the list of texts; and the font: a glyph for every character the suite
// writes on a graph, and a few glyphs that must look as they do.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "platform/graph.h"
#include "platform/graph_font.h"
#include "platform/headless.h"

namespace {

class GraphText : public ::testing::Test {
 protected:
  void SetUp() override {
    con::headless::Start();
    int driver = gfx::kDetect, mode = 0;
    gfx::InitGraph(driver, mode, "");
  }
  void TearDown() override { gfx::CloseGraph(); }

  struct Box {
    int left = 1 << 20, top = 1 << 20, right = -1, bottom = -1;
    bool operator==(const Box&) const = default;
  };
  // The bounding box of every pixel drawn.
  static Box Ink() {
    Box b;
    for (int y = 0; y < gfx::kHeight; ++y) {
      for (int x = 0; x < gfx::kWidth; ++x) {
        if (gfx::Frame()[static_cast<size_t>(y) * gfx::kWidth + x] == 0) continue;
        b.left = std::min(b.left, x);
        b.top = std::min(b.top, y);
        b.right = std::max(b.right, x);
        b.bottom = std::max(b.bottom, y);
      }
    }
    return b;
  }
  static bool Set(int x, int y) { return gfx::ShownColour(x, y) != gfx::GetBkColor(); }
};

TEST_F(GraphText, JustificationPlacesTheBoxAroundThePoint) {
  struct Case {
    int horiz, vert;
    int left, top;  // the box's corner for a 16 x 8 text at (320, 240)
  };
  const Case cases[] = {
      {gfx::kLeftText, gfx::kTopText, 320, 240},     {gfx::kCenterText, gfx::kTopText, 312, 240},
      {gfx::kRightText, gfx::kTopText, 304, 240},    {gfx::kLeftText, gfx::kCenterText, 320, 236},
      {gfx::kCenterText, gfx::kCenterText, 312, 236}, {gfx::kRightText, gfx::kBottomText, 304, 232},
  };
  for (const Case& c : cases) {
    gfx::ClearViewPort();
    gfx::SetTextJustify(c.horiz, c.vert);
    gfx::OutTextXY(320, 240, "HH");
    ASSERT_EQ(gfx::TextItems().size(), 1u);
    const auto& item = gfx::TextItems()[0];
    EXPECT_EQ(item.left, c.left) << c.horiz << "," << c.vert;
    EXPECT_EQ(item.top, c.top) << c.horiz << "," << c.vert;
    EXPECT_EQ(item.right, c.left + 15);
    EXPECT_EQ(item.bottom, c.top + 7);
    // 'H' has its two uprights in columns 1 and 5 and rows 0-6 (the font's
    // letter cell); the ink of "HH" spans both letters.
    EXPECT_EQ(Ink(), (Box{c.left + 1, c.top, c.left + 8 + 5, c.top + 6}));
    EXPECT_TRUE(Set(c.left + 1, c.top + 3) && Set(c.left + 3, c.top + 3));  // the crossbar
    EXPECT_FALSE(Set(c.left + 3, c.top));
  }
}

TEST_F(GraphText, TextIsRelativeToTheViewportAndDrawnInTheCurrentColour) {
  gfx::SetViewPort(100, 200, 500, 400, true);
  gfx::SetColor(14);
  gfx::OutTextXY(10, 20, "I");
  // 'I' is a bar across the top (columns 2-4) over a stem in column 3.
  EXPECT_EQ(gfx::ShownColour(113, 220), 14);
  EXPECT_EQ(gfx::ShownColour(113, 223), 14);
  EXPECT_EQ(gfx::ShownColour(111, 223), 0);
  EXPECT_EQ(gfx::TextItems().at(0).colour, 14);
  EXPECT_EQ(gfx::TextItems().at(0).left, 110);
}

TEST_F(GraphText, VerticalTextRunsUpwardsTurnedAnticlockwise) {
  gfx::SetTextStyle(gfx::kDefaultFont, gfx::kVertDir, 1);
  gfx::SetTextJustify(gfx::kLeftText, gfx::kBottomText);
  gfx::OutTextXY(100, 300, "L-");
  const auto& item = gfx::TextItems().at(0);
  EXPECT_EQ(item.direction, gfx::kVertDir);
  // One character across, two along: x 100-107, y 284-299.
  EXPECT_EQ(item.left, 100);
  EXPECT_EQ(item.right, 107);
  EXPECT_EQ(item.top, 284);
  EXPECT_EQ(item.bottom, 299);
  // 'L' (the first character) stands at the bottom, y 292-299. Upright, it
  // has a stem in column 1 (rows 0-6) and a foot in row 6 (columns 1-5).
  // Turned anticlockwise the stem lies along the cell's bottom edge minus
  // one (y 298, x 100-106) and the foot stands up the column x 106 from
  // y 294 to 298.
  for (int x = 100; x <= 106; ++x) EXPECT_TRUE(Set(x, 298)) << x;
  for (int y = 294; y <= 298; ++y) EXPECT_TRUE(Set(106, y)) << y;
  EXPECT_FALSE(Set(100, 294));
  EXPECT_FALSE(Set(107, 298));
  // '-' (the second) is above it: its bar becomes an upright line in x 103.
  for (int y = 286; y <= 290; ++y) EXPECT_TRUE(Set(103, y)) << y;
  EXPECT_FALSE(Set(103, 292 + 3));
  EXPECT_EQ(Ink(), (Box{100, 286, 106, 298}));
}

TEST_F(GraphText, VerticalTextCentredAlongItsLength) {
  gfx::SetTextStyle(gfx::kDefaultFont, gfx::kVertDir, 1);
  gfx::SetTextJustify(gfx::kLeftText, gfx::kCenterText);
  gfx::OutTextXY(50, 200, "ABCD");
  const auto& item = gfx::TextItems().at(0);
  EXPECT_EQ(item.top, 200 - 16);
  EXPECT_EQ(item.bottom, 200 + 15);
  EXPECT_EQ(item.left, 50);
}

TEST_F(GraphText, SizeMultipliesTheCellAndWidth) {
  EXPECT_EQ(gfx::TextWidth("Hello"), 40);
  EXPECT_EQ(gfx::TextHeight("Hello"), 8);
  EXPECT_EQ(gfx::TextWidth(""), 0);
  gfx::SetTextStyle(gfx::kDefaultFont, gfx::kHorizDir, 3);
  EXPECT_EQ(gfx::TextWidth("Hello"), 120);
  EXPECT_EQ(gfx::TextHeight("x"), 24);
  gfx::OutTextXY(0, 0, "I");
  // The 'I' stem (column 3) is three pixels wide and its rows three high.
  for (int x = 9; x <= 11; ++x) EXPECT_TRUE(Set(x, 10)) << x;
  EXPECT_FALSE(Set(8, 10));
  EXPECT_FALSE(Set(12, 10));
  EXPECT_EQ(Ink(), (Box{6, 0, 14, 20}));
  gfx::SetTextStyle(gfx::kDefaultFont, gfx::kHorizDir, 0);  // 0 counts as 1
  EXPECT_EQ(gfx::TextWidth("ab"), 16);
  const gfx::TextSettings t = gfx::GetTextSettings();
  EXPECT_EQ(t.font, gfx::kDefaultFont);
  EXPECT_EQ(t.direction, gfx::kHorizDir);
  EXPECT_EQ(t.charSize, 1);
}

TEST_F(GraphText, SettingsAreReportedAndBadOnesRefused) {
  gfx::SetTextJustify(gfx::kRightText, gfx::kBottomText);
  gfx::SetTextStyle(gfx::kDefaultFont, gfx::kVertDir, 2);
  gfx::TextSettings t = gfx::GetTextSettings();
  EXPECT_EQ(t.horiz, gfx::kRightText);
  EXPECT_EQ(t.vert, gfx::kBottomText);
  EXPECT_EQ(t.direction, gfx::kVertDir);
  EXPECT_EQ(t.charSize, 2);
  EXPECT_EQ(gfx::GraphResult(), gfx::grOk);
  gfx::SetTextJustify(3, 0);
  EXPECT_EQ(gfx::GraphResult(), gfx::grError);
  gfx::SetTextStyle(gfx::kDefaultFont, 2, 1);
  EXPECT_EQ(gfx::GraphResult(), gfx::grError);
  t = gfx::GetTextSettings();
  EXPECT_EQ(t.horiz, gfx::kRightText);
  EXPECT_EQ(t.direction, gfx::kVertDir);
}

TEST_F(GraphText, OutTextAdvancesOnlyLeftJustifiedHorizontalText) {
  gfx::MoveTo(10, 10);
  gfx::OutText("abc");
  EXPECT_EQ(gfx::GetX(), 34);
  EXPECT_EQ(gfx::GetY(), 10);
  gfx::OutText("d");
  EXPECT_EQ(gfx::TextItems().at(1).left, 34);
  gfx::SetTextJustify(gfx::kCenterText, gfx::kCenterText);
  gfx::OutText("e");
  EXPECT_EQ(gfx::GetX(), 42);
  EXPECT_EQ(gfx::TextItems().at(2).left, 38);
  EXPECT_EQ(gfx::TextItems().at(2).top, 6);
}

TEST_F(GraphText, ClippingCutsTextAtTheViewportAndClearingDropsIt) {
  gfx::SetViewPort(100, 100, 119, 199, true);
  gfx::OutTextXY(0, 0, "HHHH");  // 32 pixels wide in a 20-pixel viewport
  const Box ink = Ink();
  EXPECT_EQ(ink.left, 101);
  EXPECT_LE(ink.right, 119);
  gfx::OutTextXY(200, 0, "far outside");  // nothing of it inside
  EXPECT_EQ(gfx::TextItems().size(), 1u);
  gfx::ClearViewPort();
  EXPECT_EQ(Ink().right, -1);
  // A text reaching out of the cleared area stays listed; one inside goes.
  EXPECT_EQ(gfx::TextItems().size(), 1u);
  gfx::SetViewPort(0, 0, gfx::kWidth - 1, gfx::kHeight - 1, true);
  gfx::ClearViewPort();
  EXPECT_TRUE(gfx::TextItems().empty());
}

TEST_F(GraphText, TextsAreNotPartOfThePictureButOfTheFrame) {
  gfx::SetColor(10);
  gfx::OutTextXY(0, 0, "H");
  EXPECT_EQ(gfx::ShownColour(1, 0), 10);
  EXPECT_EQ(gfx::TextItems().at(0).text, "H");
}

// --- The font -----------------------------------------------------------

std::vector<uint8_t> CharactersUsed() {
  std::vector<uint8_t> used;
  for (int c = 32; c <= 126; ++c) used.push_back(static_cast<uint8_t>(c));
  for (int c : {4, 9, 15, 16, 17, 22, 24, 25, 30, 31}) used.push_back(static_cast<uint8_t>(c));
  return used;
}

int Count(const gfx::font::Glyph& g) {
  int n = 0;
  for (uint8_t row : g) n += __builtin_popcount(row);
  return n;
}

TEST(GraphFont, EveryCharacterUsedHasAGlyphOfItsOwn) {
  std::set<gfx::font::Glyph> seen;
  for (uint8_t c : CharactersUsed()) {
    EXPECT_TRUE(gfx::font::HasGlyph(c)) << int{c};
    if (c != ' ') {
      EXPECT_GT(Count(gfx::font::GlyphOf(c)), 0) << int{c};
    }
    seen.insert(gfx::font::GlyphOf(c));
  }
  EXPECT_EQ(seen.size(), CharactersUsed().size());  // no two alike
  EXPECT_EQ(Count(gfx::font::GlyphOf(' ')), 0);
  EXPECT_FALSE(gfx::font::HasGlyph(200));
  EXPECT_GT(Count(gfx::font::GlyphOf(200)), 0);  // drawn as a box, never nothing
}

// The width of row r of a glyph, from its leftmost to its rightmost pixel.
int Width(const gfx::font::Glyph& g, int r) {
  int first = -1, last = -1;
  for (int col = 0; col < 8; ++col) {
    if (g[static_cast<size_t>(r)] & (0x80 >> col)) {
      if (first < 0) first = col;
      last = col;
    }
  }
  return first < 0 ? 0 : last - first + 1;
}

uint8_t Mirror(uint8_t row) {
  uint8_t m = 0;
  for (int b = 0; b < 8; ++b) {
    if (row & (1 << b)) m = static_cast<uint8_t>(m | (0x80 >> b));
  }
  return m;
}

TEST(GraphFont, GlyphsLookAsTheyMust) {
  const auto& T = gfx::font::GlyphOf('T');
  EXPECT_EQ(T[0], 0b01111100);  // the bar across the top
  for (int r = 1; r <= 6; ++r) EXPECT_EQ(T[static_cast<size_t>(r)], 0b00010000) << r;
  const auto& minus = gfx::font::GlyphOf('-');
  int rows = 0;
  for (uint8_t row : minus) rows += row != 0;
  EXPECT_EQ(rows, 1);
  EXPECT_NE(gfx::font::GlyphOf('0'), gfx::font::GlyphOf('O'));
  // The up triangle widens downwards, the down triangle narrows.
  const auto& up = gfx::font::GlyphOf(30);
  const auto& down = gfx::font::GlyphOf(31);
  int lastUp = 0, lastDown = 9;
  for (int r = 0; r < 8; ++r) {
    if (up[static_cast<size_t>(r)] != 0) {
      EXPECT_GT(Width(up, r), lastUp);
      lastUp = Width(up, r);
    }
    if (down[static_cast<size_t>(r)] != 0) {
      EXPECT_LT(Width(down, r), lastDown);
      lastDown = Width(down, r);
    }
  }
  // The right triangle points right, widest in the middle; the left
  // triangle mirrors it.
  const auto& right = gfx::font::GlyphOf(16);
  const auto& left = gfx::font::GlyphOf(17);
  EXPECT_EQ(Width(right, 3), 7);
  EXPECT_EQ(Width(right, 0), 1);
  EXPECT_TRUE(right[0] & 0x80);
  for (int r = 0; r < 8; ++r) {
    EXPECT_EQ(Mirror(right[static_cast<size_t>(r)]), left[static_cast<size_t>(r)]) << r;
  }
  // Lower-case descenders reach the last row; capitals do not.
  EXPECT_NE(gfx::font::GlyphOf('g')[7], 0);
  EXPECT_EQ(gfx::font::GlyphOf('E')[7], 0);
}

}  // namespace
