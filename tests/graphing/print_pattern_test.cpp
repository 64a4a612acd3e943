// On the 1-bit page every curve is black: each gets its own line pattern,
// and the legend shows a short line of each curve's pattern before its name
// (on the screen, in the curve's colour). Read back from the page image of
// a printed graph and compared with the pattern worked out here from its 16
// bits (a bit for each sixtieth of an inch along the line).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "frame_fixture.h"
#include "graphing/curve_tables.h"
#include "graphing/plot.h"
#include "graphing/ranges.h"
#include "platform/printkit.h"
#include "support/temp_dir.h"

namespace graphing {
namespace {

using namespace testing_frame;

// The pattern's dot at distance k dots along a horizontal line of density dpi.
bool PatternDot(uint16_t pattern, int k, int dpi) {
  const int bit = static_cast<int>(std::floor(k * 60.0 / dpi + 1e-9)) % 16;
  return (pattern & (0x8000 >> bit)) != 0;
}

class PrintedPatterns : public PrinterFolder {
 protected:
  PrintedPatterns() : PrinterFolder("HPLASERJET\nHIGH RESOLUTION\nLANDSCAPE\nFILE page.pcl\n") {}
};

TEST_F(PrintedPatterns, EachCurveOfAFileHasItsPatternAndTheLegendShowsIt) {
  // Three level lines (curves A, B, C of file 1 at 2, 5 and 8) and one of file
  // 2 (at 6.5), with legend names, over x = 0 .. 10.
  GraphSetup s;
  OpenFile(s, 1, 3);
  OpenFile(s, 2, 1);
  const double levels[] = {0, 2, 5, 8};
  for (int c = 1; c <= 3; ++c) {
    Column(s, 1, c, std::vector<double>(11, levels[c]));
    s.files[1].plotColumn[c] = c;
    s.files[1].plotLabel[c] = std::string("curve ") + static_cast<char>('A' + c - 1);
  }
  Column(s, 2, 1, std::vector<double>(11, 6.5));
  s.files[2].plotColumn[1] = 1;
  s.files[2].plotLabel[1] = "other";
  Manual(s, 0, 10, 0, 10);
  bool print = true;
  OpenGraphics(print);
  ASSERT_TRUE(print);
  ComputeAxisRanges(s);
  DrawDataGraph(s);
  const prn::PageImage& page = prn::Page();
  const double xs = (page.width - 1) / 639.0, ys = (page.height - 1) / 479.0;
  const Mapping m{L, 0, 10, 0, 10};

  struct Curve { int file, curve; double level; };
  const Curve curves[] = {{1, 1, 2}, {1, 2, 5}, {1, 3, 8}, {2, 1, 6.5}};
  for (const Curve& c : curves) {
    SCOPED_TRACE(testing::Message() << "file " << c.file << " curve " << c.curve);
    const uint16_t pattern = kCurvePattern[c.file][c.curve];
    // The curve's row on the page, from x = 1 to x = 9 (clear of the frame).
    const int y = static_cast<int>(std::lround(m.Y(c.level) * ys));
    const int x0 = static_cast<int>(std::lround(m.X(0) * xs));
    int disagree = 0, interior = 0, black = 0, total = 0;
    for (int x = static_cast<int>(std::lround(m.X(1) * xs)); x <= std::lround(m.X(9) * xs); ++x) {
      const int k = x - x0;
      const bool dot = page.Dot(x, y), want = PatternDot(pattern, k, page.dpiX);
      black += dot;
      ++total;
      // The dots within two of a change of the pattern may fall either way
      // (the pen is wider than a dot); every other dot is as the pattern says.
      bool steady = true;
      for (int d = -2; d <= 2; ++d) steady = steady && PatternDot(pattern, k + d, page.dpiX) == want;
      if (!steady) continue;
      ++interior;
      disagree += dot != want;
    }
    EXPECT_GT(interior, total / 2);
    EXPECT_EQ(disagree, 0) << "of " << interior;
    if (pattern == prn::kSolidPattern) EXPECT_EQ(black, total);
    else EXPECT_LT(black, total * 85 / 100);
  }
  // Two curves of one file never print alike.
  EXPECT_NE(kCurvePattern[1][1], kCurvePattern[1][2]);

  // The legend: before each name, on the page a line of the curve's pattern
  // through the middle of the name's row; on the screen three line
  // characters in the curve's colour, just before the name.
  for (const Curve& c : curves) {
    SCOPED_TRACE(testing::Message() << "legend of file " << c.file << " curve " << c.curve);
    const gfx::TextItem* name = nullptr;
    const gfx::TextItem* sample = nullptr;
    for (const gfx::TextItem& t : gfx::TextItems()) {
      if (t.colour != kCurveColour[c.file][c.curve] || t.top <= L.y2 + 8) continue;
      if (t.text == kSampleLine) sample = &t;
      else if (t.text == s.files[c.file].plotLabel[c.curve]) name = &t;
    }
    ASSERT_NE(name, nullptr);
    ASSERT_NE(sample, nullptr);
    EXPECT_EQ(sample->bottom, name->bottom);
    EXPECT_LT(sample->right, name->left);
    EXPECT_GE(sample->right, name->left - 4);
    const int y = static_cast<int>(std::lround((name->bottom + 1 - 4) * ys));
    int black = 0, white = 0;
    for (int x = static_cast<int>(std::lround(sample->left * xs)); x <= std::lround(sample->right * xs); ++x)
      (page.Dot(x, y) ? black : white) += 1;
    EXPECT_GT(black, 0);
    const uint16_t pattern = kCurvePattern[c.file][c.curve];
    if (pattern == prn::kSolidPattern) EXPECT_EQ(white, 0);
    else EXPECT_GT(white, 0);
  }
  PrintAndClosePage();
  EXPECT_TRUE(prn::PageLastPrint().printed) << prn::PageLastPrint().reason;
}

// Symbols alone draw no lines: the legend has the symbol and no sample.
TEST_F(PrintedPatterns, SymbolsHaveNoSampleLine) {
  GraphSetup s;
  OpenFile(s, 1, 1);
  Column(s, 1, 1, {1, 2, 3});
  s.files[1].plotColumn[1] = 1;
  s.files[1].plotLabel[1] = "dots";
  s.plotFormat = kSymbols;
  bool print = false;
  OpenGraphics(print);
  ComputeAxisRanges(s);
  DrawDataGraph(s);
  for (const gfx::TextItem& t : gfx::TextItems()) EXPECT_NE(t.text, kSampleLine);
}

}  // namespace
}  // namespace graphing
