// The legend of the data graph with long names: four files of three curves
// named with 15 characters keep every name clear of the other files'
// samples and symbols on the screen, and on the page each sample line shows
// three periods of its pattern where the picture leaves room for it. A curve
// of one point in the lines format is shown by its symbol.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "frame_fixture.h"
#include "graphing/curve_tables.h"
#include "platform/printkit.h"

namespace graphing {
namespace {

using namespace testing_frame;

// "file1-curve-Axx" (15 characters: the file at index 4, the curve at 12),
// or a short name that keeps the file and the curve: "file1A".
std::string LongName(int p, int j, size_t length) {
  const char curve = static_cast<char>('A' + j - 1);
  if (length < 15) return ("file" + std::to_string(p) + curve).substr(0, length);
  return "file" + std::to_string(p) + "-curve-" + curve + "xx";
}
int FileOf(const gfx::TextItem& name) { return name.text[4] - '0'; }
int CurveOf(const gfx::TextItem& name) { return (name.text.size() < 15 ? name.text[5] : name.text[12]) - 'A' + 1; }

GraphSetup FourFiles(PlotFormat format, size_t nameLength) {
  GraphSetup s;
  for (int p = 1; p <= 4; ++p) {
    OpenFile(s, p, 3);
    for (int j = 1; j <= 3; ++j) {
      Column(s, p, j, {1.0 * p + j, 2.0 * p + j, 3.0 * p + j});
      s.files[p].plotColumn[j] = j;
      s.files[p].plotLabel[j] = LongName(p, j, nameLength);
    }
  }
  s.plotFormat = format;
  return s;
}

// The legend's texts: everything drawn below the axis labels' rows.
std::vector<gfx::TextItem> LegendTexts(const Layout& L) {
  std::vector<gfx::TextItem> out;
  for (const gfx::TextItem& t : gfx::TextItems())
    if (!t.clipped && t.top > L.y1 + Round(0.8 * L.MY)) out.push_back(t);
  return out;
}

bool Meet(const gfx::TextItem& a, const gfx::TextItem& b) {
  return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

bool IsName(const gfx::TextItem& t) { return t.text.size() > 1 && t.text != kSampleLine; }

using LegendLayout = GraphFrame;

TEST_F(LegendLayout, FifteenCharacterNamesMeetNoOtherFilesSampleOrSymbol) {
  for (PlotFormat format : {kLines, kSymbols, kLinesAndSymbols}) {
    SCOPED_TRACE(format);
    ClearFrame(L);
    GraphSetup s = FourFiles(format, 15);
    ComputeAxisRanges(s);
    DrawDataGraph(s);
    const std::vector<gfx::TextItem> legend = LegendTexts(L);
    ASSERT_GE(legend.size(), 12u);
    int names = 0;
    for (const gfx::TextItem& name : legend) {
      if (!IsName(name)) continue;
      ++names;
      SCOPED_TRACE(name.text);
      EXPECT_EQ(name.text.size(), 15u);
      EXPECT_GE(name.left, 0);
      EXPECT_LE(name.right, L.MX);
      for (const gfx::TextItem& other : legend)
        if (&other != &name) {
          EXPECT_FALSE(Meet(name, other)) << "meets " << other.text;
        }
    }
    EXPECT_EQ(names, 12);
  }
}

// Short names keep the columns 0.2 MX apart (file 1's names at -0.1 MX).
TEST_F(LegendLayout, ShortNamesKeepTheirColumns) {
  GraphSetup s = FourFiles(kLinesAndSymbols, 6);
  ComputeAxisRanges(s);
  DrawDataGraph(s);
  for (const gfx::TextItem& t : LegendTexts(L)) {
    if (!IsName(t)) continue;
    const int p = FileOf(t);
    EXPECT_EQ(t.left, L.x1 + Round(0.2 * (p - 1) * L.MX - 0.1 * L.MX)) << t.text;
  }
}

class PrintedLegend : public PrinterFolder {
 protected:
  PrintedLegend() : PrinterFolder("PNG\nMEDIUM RESOLUTION\nPORTRAIT\nFILE page.out\n") {}
};

// The longest gap of a pattern (its blank bits, the pattern repeating), in
// dots of the page.
int LongestGap(uint16_t pattern, int dpi) {
  int longest = 0, run = 0;
  for (int k = 0; k < 32; ++k) {
    run = (pattern & (0x8000 >> (k % 16))) ? 0 : run + 1;
    longest = std::max(longest, std::min(run, 16));
  }
  return static_cast<int>(std::ceil(longest * dpi / 60.0));
}

// The black run of a sample line on the page leftwards from its right end:
// dots no further apart than the pattern's longest gap belong to it.
int SampleLeftEnd(const prn::PageImage& page, int right, int y, int maxGap) {
  int left = right, blank = 0;
  for (int x = right; x >= 0 && blank <= maxGap; --x) {
    if (page.Dot(x, y)) {
      left = x;
      blank = 0;
    } else {
      ++blank;
    }
  }
  return left;
}

TEST_F(PrintedLegend, SamplesShowThreePeriodsAndStayClearOfTheNamesBeforeThem) {
  for (size_t length : {size_t{6}, size_t{15}}) {
    SCOPED_TRACE(length);
    bool print = true;
    OpenGraphics(print);
    ASSERT_TRUE(print);
    // Three files: the names and 0.8-inch samples fit in the picture's width.
    GraphSetup s = FourFiles(kLines, length);
    s.files[4] = GraphFile{};
    s.openFiles = 3;
    ComputeAxisRanges(s);
    DrawDataGraph(s);
    const prn::PageImage& page = prn::Page();
    const double xs = (page.width - 1) / 639.0, ys = (page.height - 1) / 479.0;
    const double period = 16.0 * page.dpiX / 60.0;  // dots
    std::vector<gfx::TextItem> names;
    for (const gfx::TextItem& t : LegendTexts(L))
      if (IsName(t)) names.push_back(t);
    ASSERT_EQ(names.size(), 9u);
    for (const gfx::TextItem& name : names) {
      const int p = FileOf(name), j = CurveOf(name);
      SCOPED_TRACE(name.text);
      // The sample's row: the middle of the name's row, 2 screen pixels
      // before the name it ends.
      const int y = static_cast<int>(std::lround((name.bottom + 1 - 4) * ys));
      const int right = static_cast<int>(std::lround((name.left - 3) * xs));
      const int gap = LongestGap(kCurvePattern[p][j], page.dpiX) + 2;
      const int left = SampleLeftEnd(page, right, y, gap);
      EXPECT_GE(right - left + 1, 3 * period - 3) << "pattern " << std::hex << kCurvePattern[p][j];
      // Clear of the previous file's names on that row (where a blank of
      // the pattern is shorter than the space after a name).
      if (gap >= 8 * xs - 2) continue;
      for (const gfx::TextItem& before : names)
        if (FileOf(before) == p - 1 && before.top == name.top) {
          EXPECT_GT(left, std::lround((before.right + 1) * xs));
        }
    }
    PrintAndClosePage();
    CloseGraphics();
  }
}

// A curve of one point in the lines format shows its symbol there, in
// every format; a curve of two points in the lines format has none.
TEST_F(LegendLayout, AOnePointCurveInTheLinesFormatIsItsSymbol) {
  for (PlotFormat format : {kLines, kSymbols, kLinesAndSymbols}) {
    SCOPED_TRACE(format);
    ClearFrame(L);
    DrawOneCurve({5}, format);
    const Mapping m{L, 0, 10, 0, 10};
    int marks = 0;
    for (const gfx::TextItem& t : TextsIn(kCurveColour[1][1])) {
      if (!t.clipped || t.text != std::string(1, kCurveSymbol[1][1])) continue;
      ++marks;
      EXPECT_NEAR(AnchorX(t, gfx::kCenterText), m.X(0), 1);
      EXPECT_NEAR(AnchorY(t, gfx::kCenterText), m.Y(5), 1);
    }
    EXPECT_GE(marks, 1);
  }
  ClearFrame(L);
  DrawOneCurve({5, 6}, kLines);
  for (const gfx::TextItem& t : TextsIn(kCurveColour[1][1])) EXPECT_FALSE(t.clipped) << t.text;
}

}  // namespace
}  // namespace graphing
