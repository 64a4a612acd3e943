// The printer kit's page: its size in dots for each family, print mode and
// orientation, the refused modes, the font file, and the drawing calls
// (viewport and clipping, lines, colours, text boxes and widths).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "platform/printkit.h"
#include "platform/printkit_font.h"
#include "support/temp_dir.h"

namespace prn {
namespace {

const std::string kFontDir = std::string(ESTIMO_SOURCE_DIR) + "/share";

class PageTest : public testing::Test {
 protected:
  void TearDown() override { PageClose(); }
  void Open(int type, int mode, int orientation, double w, double h) {
    PageOpen(type, mode, orientation, false, w, h, kFontDir);
    ASSERT_EQ(PageResult(), kPageOk);
  }
  int Black() const {
    int n = 0;
    for (int y = 0; y < Page().height; ++y)
      for (int x = 0; x < Page().width; ++x) n += Page().Dot(x, y);
    return n;
  }
};

TEST_F(PageTest, SizeInDotsForEachFamilyModeAndOrientation) {
  // Densities across x along the feed; in landscape the graph's horizontal
  // runs along the feed. Dots = inches x density.
  struct Case { int type, mode, orientation; double w, h; int dotsX, dotsY; };
  const Case cases[] = {
      {3, 11, 0, 7, 6, 7 * 120, 6 * 72},    {3, 11, 1, 9, 7, 9 * 72, 7 * 120},
      {0, 1, 0, 7, 6, 7 * 60, 6 * 72},      {2, 18, 0, 7, 6, 7 * 240, 6 * 72},
      {5, 18, 1, 9, 7, 9 * 72, 7 * 240},    {7, 11, 0, 7, 6, 7 * 120, 6 * 72},
      {1, 11, 0, 7, 6, 7 * 120, 6 * 72},    {6, 0, 0, 7, 6, 7 * 60, 6 * 60},
      {6, 9, 0, 7, 6, 7 * 120, 6 * 60},     {6, 16, 1, 9, 7, 9 * 180, 7 * 180},
      {8, 0, 0, 7, 6, 7 * 60, 6 * 60},      {8, 13, 0, 7, 6, 7 * 120, 6 * 120},
      {8, 19, 0, 7, 6, 7 * 240, 6 * 240},   {9, 9, 0, 7, 6, 7 * 120, 6 * 60},
      {9, 21, 0, 7, 6, 7 * 360, 6 * 180},   {9, 21, 1, 9, 7, 9 * 180, 7 * 360},
      {10, 16, 0, 7, 6, 7 * 180, 6 * 180},  {10, 21, 1, 9, 7, 9 * 180, 7 * 360},
      {100, 4, 0, 7, 6, 7 * 75, 6 * 75},    {100, 15, 0, 7, 6, 7 * 150, 6 * 150},
      {100, 20, 1, 9, 7, 2700, 2100},       {kTypePdf, 20, 1, 9, 7, 2700, 2100},
      {kTypePng, 15, 0, 7, 6, 1050, 900},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.type << "/" << c.mode << "/" << c.orientation);
    Open(c.type, c.mode, c.orientation, c.w, c.h);
    EXPECT_EQ(PageMaxX(), c.dotsX - 1);
    EXPECT_EQ(PageMaxY(), c.dotsY - 1);
    EXPECT_EQ(Black(), 0) << "a page starts white";
  }
}

TEST_F(PageTest, RefusedModesSizesAndMissingFontOpenNoPage) {
  struct Case { int type, mode, orientation; double w, h; const char* dir; int result; };
  const std::string missing = "/nonexistent-estimo-font-dir";
  const Case cases[] = {
      {1, 18, 0, 7, 6, kFontDir.c_str(), kPageBadMode},  // EPSONMX at high resolution
      {4, 11, 0, 7, 6, kFontDir.c_str(), kPageBadMode},  // type 4 is not used
      {100, 11, 0, 7, 6, kFontDir.c_str(), kPageBadMode},
      {6, 11, 0, 7, 6, kFontDir.c_str(), kPageBadMode},
      {3, 11, 2, 7, 6, kFontDir.c_str(), kPageBadMode},
      {3, 11, 0, 0, 6, kFontDir.c_str(), kPageBadSize},
      {3, 11, 0, 7, -1, kFontDir.c_str(), kPageBadSize},
      {100, 20, 0, 1000, 7, kFontDir.c_str(), kPageBadSize},
      {3, 11, 0, 7, 6, missing.c_str(), kPageNoFont},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.type << "/" << c.mode << " w " << c.w);
    PageOpen(c.type, c.mode, c.orientation, false, c.w, c.h, c.dir);
    EXPECT_EQ(PageResult(), c.result);
    EXPECT_FALSE(PageIsOpen());
    EXPECT_EQ(PageMaxX(), 0);
  }
}

TEST_F(PageTest, AFontFileThatIsNoFontOpensNoPage) {
  testsupport::TempDir dir;
  dir.Put("DEFFONT.GLF", "this is not a font\n");
  PageOpen(3, 11, 0, false, 7, 6, dir.Host());
  EXPECT_EQ(PageResult(), kPageNoFont);
}

TEST_F(PageTest, TheFontIsFoundIgnoringCaseInADosDirectoryName) {
  testsupport::TempDir dir;
  dir.Put("deffont.glf", testsupport::ReadFile(kFontDir + "/DEFFONT.GLF"));
  PageOpen(3, 11, 0, false, 7, 6, dir.Dos() + "\\");
  EXPECT_EQ(PageResult(), kPageOk);
}

TEST_F(PageTest, LinesKeepToTheViewportAndItsClipping) {
  Open(100, 4, 0, 2, 2);  // 150 x 150 dots at 75 dpi, a one-dot pen
  PageSetColor(15);
  PageSetViewPort(10, 20, 50, 60, true);
  PageMoveTo(0, 0);
  PageLineTo(100, 0);  // runs past the right edge: clipped at x = 50
  for (int x = 0; x < 150; ++x) EXPECT_EQ(Page().Dot(x, 20), x >= 10 && x <= 50) << x;
  EXPECT_EQ(Black(), 41);
  PageSetViewPort(10, 20, 50, 60, false);
  PageMoveTo(0, 10);
  PageLineTo(100, 10);  // clipping off: up to x = 110
  EXPECT_TRUE(Page().Dot(110, 30));
  EXPECT_FALSE(Page().Dot(111, 30));
  // Colour 0 leaves dots white, also over what was black.
  PageSetColor(0);
  PageMoveTo(0, 10);
  PageLineTo(100, 10);
  EXPECT_FALSE(Page().Dot(60, 30));
  // The background colour never paints the paper.
  PageSetBkColor(1);
  EXPECT_EQ(Black(), 41);
}

// A line on the page has the dots a line on the screen has: one per step
// along the longer axis, the dot nearest the exact line, a tie going
// towards the end (computed here in floating point), for lines of every
// direction and slopes that tie.
TEST_F(PageTest, LinesTakeTheDotsNearestTheExactLineAsOnTheScreen) {
  struct Case {
    int x0, y0, x1, y1;
  };
  const Case cases[] = {{10, 10, 20, 15}, {20, 15, 10, 10}, {10, 10, 13, 30}, {40, 40, 30, 47},
                        {5, 70, 25, 70},  {70, 5, 70, 9},   {10, 100, 30, 90}, {60, 60, 60, 60},
                        {0, 0, 4, 2},     {4, 2, 0, 0},     {100, 20, 97, 26}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x0 << "," << c.y0 << " to " << c.x1 << "," << c.y1);
    Open(100, 4, 0, 2, 2);  // a one-dot pen
    PageSetColor(15);
    PageMoveTo(c.x0, c.y0);
    PageLineTo(c.x1, c.y1);
    const long dx = c.x1 - c.x0, dy = c.y1 - c.y0, n = std::max(std::labs(dx), std::labs(dy));
    int expected = 0;
    for (long i = 0; i <= n; ++i) {
      auto nearest = [&](long start, long d) {
        const double exact = n == 0 ? 0.0 : static_cast<double>(i * std::labs(d)) / static_cast<double>(n);
        const long step = static_cast<long>(std::floor(exact + 0.5));
        return static_cast<int>(start + (d < 0 ? -step : step));
      };
      EXPECT_TRUE(Page().Dot(nearest(c.x0, dx), nearest(c.y0, dy))) << "step " << i;
      ++expected;
    }
    EXPECT_EQ(Black(), expected);
    PageClose();
  }
}

TEST_F(PageTest, RectangleAndDiagonalReachBothEnds) {
  Open(100, 4, 0, 2, 2);
  PageSetColor(1);
  PageRectangle(5, 5, 20, 12);
  EXPECT_EQ(Black(), 2 * 16 + 2 * 6);
  PageMoveTo(30, 30);
  PageLineTo(40, 35);
  EXPECT_TRUE(Page().Dot(30, 30));
  EXPECT_TRUE(Page().Dot(40, 35));
  EXPECT_EQ(Black(), 44 + 11);  // one dot per column along the longer axis
}

TEST_F(PageTest, TextWidthFollowsSizeAndUserCharSize) {
  Open(100, 20, 0, 7, 6);
  StrokeFont font;
  std::string error;
  ASSERT_TRUE(LoadStrokeFont(kFontDir + "/DEFFONT.GLF", font, error)) << error;
  PageSetTextStyle(0, 0, 36);
  const double cell = 36.0 * font.cellWidth / font.cellHeight;
  EXPECT_EQ(PageTextWidth("ABCDE"), static_cast<int>(std::lround(5 * cell)));
  PageSetUserCharSize(16, 15, 1, 1);
  EXPECT_EQ(PageTextWidth("ABCDE"), static_cast<int>(std::lround(5 * cell * 16 / 15)));
  int a, b, c, d;
  PageGetUserCharSize(a, b, c, d);
  EXPECT_EQ(a * 100 + b * 10 + c + d, 1600 + 150 + 2);
  PageSetUserCharSize(3, 0, 1, 1);  // a divisor of 0 is refused
  PageGetUserCharSize(a, b, c, d);
  EXPECT_EQ(b, 15);
  PageSetUserCharSize(0, 15, 1, 1);
  EXPECT_EQ(PageTextWidth("ABCDE"), 0);
}

// The bounding box of the black dots.
struct Box { int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1; };
Box Ink() {
  Box b;
  for (int y = 0; y < Page().height; ++y)
    for (int x = 0; x < Page().width; ++x)
      if (Page().Dot(x, y)) {
        b.left = std::min(b.left, x);
        b.right = std::max(b.right, x);
        b.top = std::min(b.top, y);
        b.bottom = std::max(b.bottom, y);
      }
  return b;
}

TEST_F(PageTest, TextStandsInItsJustifiedBox) {
  // "HH" at size 90: a box 2 x 60 = 120 dots long, 90 high; the H strokes
  // fill the cell's design grid x 1..5, y 0..6 of 6 x 9 (pen 2 at 300 dpi).
  struct Case { int direction, horiz, vert; int left, top, right, bottom; };
  const int x = 400, y = 300;
  const Case cases[] = {
      {0, 0, 2, x + 10, y, x + 110, y + 60},            // left, top
      {0, 1, 1, x - 50, y - 45, x + 50, y + 15},        // centre, centre
      {0, 2, 0, x - 110, y - 90, x - 10, y - 30},       // right, bottom
      // Vertical text runs upwards; its box is 90 wide and 120 high.
      {1, 0, 2, x, y + 10, x + 60, y + 110},
      {1, 2, 0, x - 90, y - 110, x - 30, y - 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.direction << c.horiz << c.vert);
    Open(100, 20, 0, 7, 6);
    PageSetColor(15);
    PageSetTextStyle(0, c.direction, 90);
    PageSetTextJustify(c.horiz, c.vert);
    PageOutTextXY(x, y, "HH");
    const Box b = Ink();
    EXPECT_NEAR(b.left, c.left, 2);
    EXPECT_NEAR(b.top, c.top, 2);
    EXPECT_NEAR(b.right, c.right, 2);
    EXPECT_NEAR(b.bottom, c.bottom, 2);
  }
}

TEST_F(PageTest, OutTextAdvancesOnlyLeftJustifiedHorizontalText) {
  Open(100, 20, 0, 7, 6);
  PageSetColor(15);
  PageSetTextStyle(0, 0, 90);
  PageMoveTo(100, 100);
  PageOutText("H");
  PageOutText("H");  // the second H follows the first
  EXPECT_NEAR(Ink().right, 100 + 60 + 50, 2);
  PageClose();
  Open(100, 20, 0, 7, 6);
  PageSetColor(15);
  PageSetTextStyle(0, 0, 90);
  PageSetTextJustify(1, 2);
  PageMoveTo(100, 100);
  PageOutText("H");
  PageOutText("H");  // centred: both at the same place
  EXPECT_NEAR(Ink().right, 100 + 20, 2);
}

TEST(StrokeFont, ReaderTakesItsFormatAndRefusesTheRest) {
  StrokeFont f;
  std::string error;
  ASSERT_TRUE(ParseStrokeFont("GLF1\r\ncell 6 9\norigin 1 0\n# c\n\nC 65 0,6 2,0 4,6 / 1,4 3,4\nC 32\nend\n"
                              "C 66 this is not read\n",
                              f, error))
      << error;
  EXPECT_EQ(f.cellWidth, 6);
  ASSERT_EQ(f.glyphs[65].size(), 2u);
  EXPECT_EQ(f.glyphs[65][0].size(), 3u);
  EXPECT_EQ(f.glyphs[65][0][1].x, 3);  // origin added
  EXPECT_TRUE(f.glyphs[32].empty());
  EXPECT_TRUE(f.glyphs[66].empty());  // after the end line
  struct Bad { const char* text; const char* error; };
  const Bad bad[] = {
      {"", "empty"},
      {"GLF2\ncell 6 9\nend\n", "line 1: not a GLF1 font"},
      {"GLF1\n", "cut short: no end line"},
      {"GLF1\nend\n", "line 2: no cell line before the end"},
      {"GLF1\ncell 0 9\nend\n", "line 2: bad cell"},
      {"GLF1\ncell 6 9\nC 256 1,1\nend\n", "line 3: bad code"},
      {"GLF1\ncell 6 9\nC 65 1;1\nend\n", "line 3: bad point"},
      {"GLF1\ncell 6 9\nC 65 / 1,1\nend\n", "line 3: empty stroke"},
      {"GLF1\ncell 6 9\nX 1\nend\n", "line 3: unknown line"},
      // A whole font but for its end line: the last part of it is missing.
      {"GLF1\ncell 6 9\nC 65 0,6 2,0 4,6\n", "cut short: no end line"},
  };
  for (const Bad& b : bad) {
    SCOPED_TRACE(b.text);
    EXPECT_FALSE(ParseStrokeFont(b.text, f, error));
    EXPECT_EQ(error, b.error);
    EXPECT_EQ(f.cellHeight, 0);  // nothing of a refused font is kept
  }
  // The shipped font has every printable character and the graph symbols.
  ASSERT_TRUE(LoadStrokeFont(kFontDir + "/DEFFONT.GLF", f, error)) << error;
  for (int c = 33; c < 127; ++c) EXPECT_FALSE(f.glyphs[c].empty()) << c;
  for (int c : {4, 9, 15, 16, 17, 22, 30, 31}) EXPECT_FALSE(f.glyphs[c].empty()) << c;
}

// Any leading part of the shipped font, and bytes that are no font, are
// refused with a reason; a file beyond the largest font is refused without
// being read whole.
TEST(StrokeFont, DamagedAndOversizedFilesAreRefusedWithTheirReason) {
  testsupport::TempDir dir;
  const std::string whole = testsupport::ReadFile(kFontDir + "/DEFFONT.GLF");
  StrokeFont f;
  std::string error;
  for (size_t cut : {size_t{0}, size_t{1}, whole.size() / 3, whole.size() / 2, whole.size() - 5}) {
    SCOPED_TRACE(cut);
    dir.Put("DEFFONT.GLF", whole.substr(0, cut));
    EXPECT_FALSE(LoadStrokeFont(dir.Path("DEFFONT.GLF"), f, error));
    EXPECT_EQ(error.rfind("is damaged (", 0), 0u) << error;
  }
  std::string noise(3000, '\0');
  for (size_t i = 0; i < noise.size(); ++i) noise[i] = static_cast<char>((i * 7919 + 13) % 251);
  dir.Put("DEFFONT.GLF", noise);
  EXPECT_FALSE(LoadStrokeFont(dir.Path("DEFFONT.GLF"), f, error));
  EXPECT_EQ(error, "is damaged (line 1: not a GLF1 font)");
  // A font followed by more than the largest font: refused as too large.
  dir.Put("DEFFONT.GLF", whole + std::string(kMaxFontBytes, '#'));
  EXPECT_FALSE(LoadStrokeFont(dir.Path("DEFFONT.GLF"), f, error));
  EXPECT_EQ(error, "is larger than 256 KB");
  EXPECT_FALSE(LoadStrokeFont(dir.Path("NOFONT.GLF"), f, error));
  EXPECT_EQ(error, "does not open");
  // The page says why it did not open: here the first half of the font, up
  // to a line end, which holds only whole lines.
  dir.Put("DEFFONT.GLF", whole.substr(0, whole.rfind('\n', whole.size() / 2) + 1));
  PageOpen(3, 11, 0, false, 7, 6, dir.Host());
  EXPECT_EQ(PageResult(), kPageNoFont);
  EXPECT_EQ(PageOpenError(), "DEFFONT.GLF is damaged (cut short: no end line)");
  PageOpen(1, 18, 0, false, 7, 6, kFontDir);
  EXPECT_EQ(PageResult(), kPageBadMode);
  EXPECT_FALSE(PageOpenError().empty());
  PageOpen(3, 11, 0, false, 7, 6, kFontDir);
  EXPECT_EQ(PageResult(), kPageOk);
  EXPECT_TRUE(PageOpenError().empty());
  PageClose();
}

// The round brackets are arcs: polylines of many short strokes, each
// turning the same way by little, so that "(s)" never reads as "<s>".
TEST(StrokeFont, RoundBracketsAreArcs) {
  StrokeFont f;
  std::string error;
  ASSERT_TRUE(LoadStrokeFont(kFontDir + "/DEFFONT.GLF", f, error)) << error;
  for (int code : {'(', ')'}) {
    SCOPED_TRACE(static_cast<char>(code));
    ASSERT_EQ(f.glyphs[code].size(), 1u);
    const Stroke& s = f.glyphs[code][0];
    ASSERT_GE(s.size(), 7u);  // at least six segments
    double lastAngle = 0.0, sign = 0.0;
    for (size_t k = 1; k < s.size(); ++k) {
      const double angle = std::atan2(s[k].y - s[k - 1].y, s[k].x - s[k - 1].x);
      if (k >= 2) {
        double turn = angle - lastAngle;
        while (turn > M_PI) turn -= 2 * M_PI;
        while (turn < -M_PI) turn += 2 * M_PI;
        EXPECT_LE(std::fabs(turn), 30.0 * M_PI / 180.0) << "at point " << k;
        EXPECT_NE(turn, 0.0) << "a straight run at point " << k << " is no arc";
        if (sign == 0.0) sign = turn;
        EXPECT_GT(turn * sign, 0.0) << "the arc turns back at point " << k;
      }
      lastAngle = angle;
    }
    // Tall and narrow, as a bracket is: its height at least twice its width.
    int x0 = 1 << 20, x1 = -x0, y0 = 1 << 20, y1 = -y0;
    for (const GlyphPoint& p : s) {
      x0 = std::min(x0, p.x);
      x1 = std::max(x1, p.x);
      y0 = std::min(y0, p.y);
      y1 = std::max(y1, p.y);
    }
    EXPECT_GE(y1 - y0, 2 * (x1 - x0));
  }
}

}  // namespace
}  // namespace prn
