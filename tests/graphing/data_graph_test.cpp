// Curves, symbols, clipping and the legend of the data graph, read back from
// the headless frame.
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "frame_fixture.h"
#include "graphing/plot.h"
#include "graphing/ranges.h"

namespace graphing {
namespace {

using namespace testing_frame;

constexpr int kBlue = 1, kYellow = 14;
constexpr int kFile1A = 7, kFile2A = 13, kFile2B = 6;  // curve colours
const std::string kFile1ASymbol = "\x1F", kFile2BSymbol = "\x04";

// Whether a colour is shown at (x, y) or one pixel around it.
bool NearColour(int x, int y, int colour) {
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx)
      if (Shown(x + dx, y + dy) == colour) return true;
  return false;
}

// The symbols of one curve that stand inside the plot area's rows.
std::vector<gfx::TextItem> Symbols(const Layout& L, int colour, const std::string& symbol) {
  std::vector<gfx::TextItem> out;
  for (const auto& t : TextsIn(colour))
    if (t.text == symbol && t.top < L.y2 + 8) out.push_back(t);
  return out;
}

using DataGraph = GraphFrame;

TEST_F(DataGraph, LinesLeavingTheAreaAreCutAtItsEdges) {
  GraphSetup s;
  OpenFile(s, 1, 2);
  s.files[1].timeMarkColumn = 1;
  Column(s, 1, 1, {0, 20});
  Column(s, 1, 2, {0, 20});  // the diagonal through the top right corner and beyond
  s.files[1].plotColumn[1] = 2;
  OpenFile(s, 2, 2);
  s.files[2].timeMarkColumn = 1;
  Column(s, 2, 1, {0, 1e9});
  Column(s, 2, 2, {0, 5e8});  // slope 1/2, ending far beyond every pixel range
  s.files[2].plotColumn[1] = 2;
  Manual(s, 0, 10, 0, 10);
  ComputeAxisRanges(s);
  DrawDataGraph(s);
  const Mapping m{L, 0, 10, 0, 10};
  for (double v : {2.0, 5.0, 8.0}) EXPECT_TRUE(NearColour(m.X(v), m.Y(v), kFile1A)) << v;
  for (double v : {2.0, 6.0, 9.0}) EXPECT_TRUE(NearColour(m.X(v), m.Y(v / 2), kFile2A)) << v;
  EXPECT_EQ(CountOutsideArea(L, kFile1A), 0);
  EXPECT_EQ(CountOutsideArea(L, kFile2A), 0);
}

// Symbols: centred on their points; after the first point only strictly
// inside the Y range. The first symbol is written before the points and
// again as the first point.
TEST_F(DataGraph, SymbolsAreCentredAndLeftOutOnTheTopAndBottomEdges) {
  struct Case {
    std::vector<double> y;
    std::vector<int> drawn;  // indices of the points that get a symbol, in order
  };
  const Case cases[] = {
      {{2, 10, 5, 3, 0, 7}, {0, 0, 2, 3, 5}},  // 10 on the top, 0 on the bottom edge
      {{10, 5}, {0, 1}},                        // a first point on the top edge keeps its symbol
      {{1, 12, -3, 4}, {0, 0, 3}},              // beyond the edges
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.y.size());
    ClearFrame(L);
    DrawOneCurve(c.y, kSymbols);
    const Mapping m{L, 0, 10, 0, 10};
    auto sym = Symbols(L, kFile1A, kFile1ASymbol);
    ASSERT_EQ(sym.size(), c.drawn.size());
    for (size_t i = 0; i < sym.size(); ++i) {
      int p = c.drawn[i];
      EXPECT_NEAR(AnchorX(sym[i], gfx::kCenterText), m.X(p), 1) << i;
      EXPECT_NEAR(AnchorY(sym[i], gfx::kCenterText), m.Y(c.y[p]), 1) << i;
    }
  }
}

TEST_F(DataGraph, AutoReverseDrawsTheFirstLineAtTheRightEnd) {
  GraphSetup s;
  OpenFile(s, 1, 1);
  std::vector<double> y;
  for (int i = 0; i < 100; ++i) y.push_back(i);
  Column(s, 1, 1, y);
  s.files[1].timeMarkColumn = -1;
  s.files[1].plotColumn[1] = 1;
  s.plotFormat = kSymbols;
  ComputeAxisRanges(s);
  DrawDataGraph(s);
  // X from 0 to lineCount; Y the column's range widened by 5 %.
  const Mapping m{L, 0, 100, -4.95, 103.95};
  auto sym = Symbols(L, kFile1A, kFile1ASymbol);
  ASSERT_EQ(sym.size(), 101u);
  EXPECT_NEAR(AnchorX(sym[0], gfx::kCenterText), m.X(99), 1);
  for (int i = 0; i < 100; ++i) {
    EXPECT_NEAR(AnchorX(sym[1 + i], gfx::kCenterText), m.X(99 - i), 1) << i;
    EXPECT_NEAR(AnchorY(sym[1 + i], gfx::kCenterText), m.Y(i), 1) << i;
  }
}

TEST_F(DataGraph, CurvesWithoutValuesAndGraphsWithoutCurves) {
  GraphSetup s;
  OpenFile(s, 1, 2);
  Column(s, 1, 1, {1, 2, 3});
  s.files[1].series[2].clear();  // no value read for column 2
  s.files[1].plotColumn[2] = 2;
  s.files[1].plotColumn[1] = 1;
  s.plotFormat = kLinesAndSymbols;
  ComputeAxisRanges(s);
  DrawDataGraph(s);
  EXPECT_TRUE(Symbols(L, 12, "\x16").empty());  // curve B draws nothing
  EXPECT_EQ(Symbols(L, kFile1A, kFile1ASymbol).size(), 4u);

  const std::vector<uint8_t> before = gfx::Frame();
  GraphSetup none;
  OpenFile(none, 1, 1);
  Column(none, 1, 1, {1, 2});
  ComputeAxisRanges(none);
  EXPECT_FALSE(none.anyCurve);
  DrawDataGraph(none);
  EXPECT_TRUE(gfx::Frame() == before);
}

// Two files' legends: each file a column 0.2 MX wide, each curve its row;
// titles and axis labels in yellow, all relative to the area's corner.
TEST_F(DataGraph, LegendOfTwoFilesTitlesAndAxisLabels) {
  GraphSetup s;
  OpenFile(s, 1, 1);
  Column(s, 1, 1, {1, 2, 3});
  s.files[1].plotColumn[1] = 1;
  s.files[1].plotLabel[1] = "alpha";
  OpenFile(s, 2, 2);
  Column(s, 2, 1, {0, 1});
  Column(s, 2, 2, {2, 3});
  s.files[2].plotColumn[1] = 1;  // curve A without a legend name
  s.files[2].plotColumn[2] = 2;
  s.files[2].plotLabel[2] = "beta";
  s.plotFormat = kLinesAndSymbols;
  s.titleLine1 = "FIRST";
  s.titleLine2 = "SECOND";
  s.xAxisLabel = "TIME";
  s.yAxisLabel = "VALUE";
  ComputeAxisRanges(s);
  DrawDataGraph(s);
  const double MX = L.MX, MY = L.MY;

  auto find = [](int colour, const std::string& text, int minTop) {
    for (const auto& t : TextsIn(colour))
      if (t.text == text && t.top >= minTop) return t;
    ADD_FAILURE() << "no text " << text;
    return gfx::TextItem{};
  };
  const int legendTop = L.y2 + 20;
  auto alpha = find(kFile1A, "alpha", legendTop);
  EXPECT_EQ(AnchorX(alpha, gfx::kLeftText), L.x1 + Round(-0.1 * MX));
  EXPECT_EQ(AnchorY(alpha, gfx::kBottomText), L.y1 + Round(0.84 * MY));
  auto alphaSym = find(kFile1A, kFile1ASymbol, legendTop);
  EXPECT_EQ(AnchorX(alphaSym, gfx::kLeftText), L.x1 + Round(-0.12 * MX));
  EXPECT_EQ(AnchorY(alphaSym, gfx::kBottomText), L.y1 + Round(0.84 * MY));
  auto beta = find(kFile2B, "beta", legendTop);
  EXPECT_EQ(AnchorX(beta, gfx::kLeftText), L.x1 + Round(0.2 * MX - 0.1 * MX));
  EXPECT_EQ(AnchorY(beta, gfx::kBottomText), L.y1 + Round(0.87 * MY));
  auto betaSym = find(kFile2B, kFile2BSymbol, legendTop);
  EXPECT_EQ(AnchorX(betaSym, gfx::kLeftText), L.x1 + Round(0.2 * MX - 0.12 * MX));
  for (const auto& t : TextsIn(kFile2A)) EXPECT_LT(t.top, legendTop) << "file 2 A has no legend row";

  auto title1 = find(kYellow, "FIRST", 0), title2 = find(kYellow, "SECOND", 0);
  EXPECT_NEAR(AnchorX(title1, gfx::kCenterText), L.x1 + Round(0.3 * MX), 1);
  EXPECT_EQ(AnchorY(title1, gfx::kBottomText), L.y1 + Round(0.77 * MY));
  EXPECT_EQ(AnchorY(title2, gfx::kBottomText), L.y1 + Round(0.8 * MY));
  auto xlab = find(kYellow, "TIME", 0);
  EXPECT_EQ(AnchorX(xlab, gfx::kRightText), L.x1 + Round(0.8 * MX));
  EXPECT_EQ(AnchorY(xlab, gfx::kBottomText), L.y1 + Round(0.73 * MY));
  auto ylab = find(kYellow, "VALUE", 0);
  EXPECT_EQ(ylab.direction, gfx::kVertDir);
  EXPECT_EQ(AnchorX(ylab, gfx::kLeftText), L.x1 - Round(0.1 * MX));
  EXPECT_GT(ylab.bottom - ylab.top, ylab.right - ylab.left);  // runs upwards
  // The legend and the titles lie outside the area: clipping was off.
  EXPECT_GT(CountOutsideArea(L, kYellow), 0);
  EXPECT_EQ(Shown(L.x1 + 1, L.y1 + 1), kBlue);
}

// A gap (a value without a square root, NaN) breaks the line: nothing is
// drawn across it, and the line starts again at the point after it, in
// both formats that draw lines.
TEST_F(DataGraph, ALineStopsAtAGapAndStartsAgainAfterIt) {
  const double gap = std::numeric_limits<double>::quiet_NaN();
  for (PlotFormat format : {kLines, kLinesAndSymbols}) {
    SCOPED_TRACE(format);
    ClearFrame(L);
    // x = 0 .. 8: a rising line, two gaps, a falling line, one more gap, a point.
    DrawOneCurve({1, 2, 3, gap, gap, 6, 5, gap, 3}, format);
    const Mapping m{L, 0, 10, 0, 10};
    // Drawn: halfway along (0,1)-(1,2)-(2,3) and (5,6)-(6,5).
    for (double x : {0.5, 1.5}) EXPECT_TRUE(NearColour(m.X(x), m.Y(x + 1), kFile1A)) << x;
    EXPECT_TRUE(NearColour(m.X(5.5), m.Y(5.5), kFile1A));
    // Not drawn: the bridges (2,3)-(5,6) and (6,5)-(8,3), checked away from
    // the symbols at the points.
    for (double x : {3.0, 3.5, 4.0}) EXPECT_FALSE(NearColour(m.X(x), m.Y(x + 1), kFile1A)) << x;
    EXPECT_FALSE(NearColour(m.X(7.0), m.Y(4.0), kFile1A));
  }
}

// Values near the largest double in one column: the range's width (and the
// 5 % widening of a reading, which runs past the largest double) overflows,
// but the Y axis keeps its labels and every point its place: 0 and 5 in the
// middle of the area, 1.7E+308 and -1.7E+308 near its top and bottom edges.
TEST_F(DataGraph, ValuesNearTheLargestDoubleKeepTheAxisAndThePoints) {
  GraphSetup s;
  OpenFile(s, 1, 1);
  Column(s, 1, 1, {1.7e308, -1.7e308, 0, 5});
  ASSERT_TRUE(std::isinf(s.files[1].high[1]));  // as a reading leaves it
  s.files[1].plotColumn[1] = 1;
  s.plotFormat = kSymbols;
  ComputeAxisRanges(s);
  const PlotRange& r = s.plotRange;
  ASSERT_TRUE(std::isfinite(r.yLow) && std::isfinite(r.yHigh));
  ASSERT_LT(r.yLow, -1.7e308);
  ASSERT_GT(r.yHigh, 1.7e308);
  DrawDataGraph(s);
  // Where a value lands: its share of the range, in long double.
  auto row = [&](long double v) {
    const long double share = (static_cast<long double>(r.yHigh) - v) /
                              (static_cast<long double>(r.yHigh) - static_cast<long double>(r.yLow));
    return L.y1 + static_cast<int>(std::lround(share * L.H));
  };
  const auto sym = Symbols(L, kFile1A, kFile1ASymbol);
  ASSERT_EQ(sym.size(), 5u);  // the first symbol twice, then every point
  const double values[] = {1.7e308, 1.7e308, -1.7e308, 0, 5};
  for (size_t i = 0; i < sym.size(); ++i)
    EXPECT_NEAR(AnchorY(sym[i], gfx::kCenterText), row(values[i]), 1) << values[i];
  EXPECT_NEAR(AnchorY(sym[3], gfx::kCenterText), L.y1 + L.H / 2, 1);
  // The Y labels: more than three, all different, in the exponent form.
  std::vector<std::string> labels;
  for (const auto& t : TextsIn(15))
    if (t.right < L.x1) labels.push_back(t.text);
  ASSERT_GE(labels.size(), 4u);
  for (size_t i = 1; i < labels.size(); ++i) EXPECT_NE(labels[i], labels[i - 1]);
  for (const auto& l : labels) {
    if (l == " 0.0E+00") continue;
    EXPECT_NE(l.find("E+30"), std::string::npos) << l;
  }
}

TEST_F(DataGraph, AutomaticTimeMarksBeyond32767Points) {
  GraphSetup s;
  OpenFile(s, 1, 1);
  Column(s, 1, 1, std::vector<double>(40000, 1.0));  // constant: widened to 0.9 .. 1.1
  s.files[1].timeMarkColumn = -1;
  s.files[1].plotColumn[1] = 1;
  s.plotFormat = kSymbols;
  ComputeAxisRanges(s);
  DrawDataGraph(s);
  const Mapping m{L, 0, 40000, 0.9, 1.1};
  auto sym = Symbols(L, kFile1A, kFile1ASymbol);
  ASSERT_EQ(sym.size(), 40001u);
  EXPECT_NEAR(AnchorX(sym[1], gfx::kCenterText), m.X(39999), 1);
  EXPECT_NEAR(AnchorX(sym[20001], gfx::kCenterText), m.X(19999), 1);
  EXPECT_NEAR(AnchorX(sym.back(), gfx::kCenterText), m.X(0), 1);
  EXPECT_NEAR(AnchorY(sym.back(), gfx::kCenterText), m.Y(1.0), 1);
}

// One data line of one value: both axes are widened and the point is drawn.
TEST_F(DataGraph, ASingleDataLineIsDrawn) {
  GraphSetup s;
  OpenFile(s, 1, 2);
  s.files[1].timeMarkColumn = 1;
  Column(s, 1, 1, {3.0});
  Column(s, 1, 2, {-2.0});
  s.files[1].plotColumn[1] = 2;
  s.plotFormat = kSymbols;
  ComputeAxisRanges(s);
  DrawDataGraph(s);
  const Mapping m{L, 2.7, 3.3, -2.2, -1.8};
  auto sym = Symbols(L, kFile1A, kFile1ASymbol);
  ASSERT_EQ(sym.size(), 2u);
  EXPECT_NEAR(AnchorX(sym[1], gfx::kCenterText), m.X(3.0), 1);
  EXPECT_NEAR(AnchorY(sym[1], gfx::kCenterText), m.Y(-2.0), 1);
  EXPECT_EQ(Shown(L.x1, L.y1), 15);  // the frame
}

}  // namespace
}  // namespace graphing
