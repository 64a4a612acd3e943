// The axis options of the graphs, read back from the headless frame: the
// grid at the labelled ticks behind the curves, logarithmic axes with their
// ticks at the decades and the points that have no place on them counted,
// and the frequency axis of a transform for an even and an odd count.
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "frame_fixture.h"
#include "graphing/axes.h"
#include "graphing/axes_scale.h"
#include "graphing/transform.h"
#include "platform/printkit.h"

namespace graphing {
namespace {

using namespace testing_frame;

constexpr int kBlue = 1, kWhite = 15, kLightRed = 12, kFile1A = 7;

std::vector<gfx::TextItem> XLabels(const Layout& L) {
  std::vector<gfx::TextItem> out;
  for (const gfx::TextItem& t : TextsIn(kWhite))
    if (!t.clipped && t.top == L.y2 + 10) out.push_back(t);
  return out;
}
std::vector<gfx::TextItem> YLabels(const Layout& L) {
  std::vector<gfx::TextItem> out;
  for (const gfx::TextItem& t : TextsIn(kWhite))
    if (!t.clipped && t.right < L.x1 && t.top >= L.y1 - 14 && t.bottom <= L.y2 + 4) out.push_back(t);
  return out;
}
std::vector<std::string> Texts(const std::vector<gfx::TextItem>& items) {
  std::vector<std::string> out;
  for (const gfx::TextItem& t : items) out.push_back(t.text);
  return out;
}

int CountInColumn(const Layout& L, int x, int colour) {
  int n = 0;
  for (int y = L.y1 + 1; y < L.y2; ++y) n += Shown(x, y) == colour;
  return n;
}

class AxisOptionsTest : public GraphFrame {
 protected:
  void TearDown() override {
    graph.resultAxes = AxisOptions{};
    GraphFrame::TearDown();
  }
};

// The grid: a dotted line in dark grey at each labelled tick inside the
// frame (X 2, 4, 6, 8; Y 2, 4, 6, 8 on axes from 0 to 10), nowhere else,
// and the curve drawn over it.
TEST_F(AxisOptionsTest, GridLinesStandAtTheLabelledTicksBehindTheCurves) {
  GraphSetup s;
  OpenFile(s, 1, 1);
  Column(s, 1, 1, {5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5});
  s.files[1].plotColumn[1] = 1;
  s.axes.grid = true;
  Manual(s, 0, 10, 0, 10);
  ComputeAxisRanges(s);
  DrawDataGraph(s);
  const Mapping m{L, 0, 10, 0, 10};
  std::vector<bool> gridColumn(640, false), gridRow(480, false);
  for (int v = 2; v <= 8; v += 2) gridColumn[m.X(v)] = gridRow[m.Y(v)] = true;
  for (int v = 2; v <= 8; v += 2) {
    SCOPED_TRACE(v);
    // Dots every 4 pixels from the frame's inner edge on (the crossings of
    // the other direction's lines, and the curve's row, left out).
    int down = 0, across = 0, dotsDown = 0, dotsAcross = 0;
    for (int y = L.y1 + 1; y < L.y2; ++y) {
      if (gridRow[y] || y == m.Y(5)) continue;
      down += Shown(m.X(v), y) == kGridColour;
      dotsDown += (y - L.y1 - 1) % 4 == 0;
    }
    for (int x = L.x1 + 1; x < L.x2; ++x) {
      if (gridColumn[x]) continue;
      across += Shown(x, m.Y(v)) == kGridColour;
      dotsAcross += (x - L.x1 - 1) % 4 == 0;
    }
    EXPECT_EQ(down, dotsDown);
    EXPECT_EQ(across, dotsAcross);
    EXPECT_GT(down, L.H / 5);
  }
  int elsewhere = 0;
  for (int x = L.x1 + 1; x < L.x2; ++x)
    for (int y = L.y1 + 1; y < L.y2; ++y)
      if (!gridColumn[x] && !gridRow[y]) elsewhere += Shown(x, y) == kGridColour;
  EXPECT_EQ(elsewhere, 0);
  // The curve at y = 5 crosses the grid columns in its own colour.
  for (int v = 2; v <= 8; v += 2) EXPECT_EQ(Shown(m.X(v), m.Y(5)), kFile1A);
  // Without the grid there is none.
  ClearFrame(L);
  s.axes.grid = false;
  DrawDataGraph(s);
  EXPECT_EQ(CountInColumn(L, m.X(4), kGridColour), 0);
}

// A logarithmic Y axis over four decades: labels at the powers of ten,
// each on the row of its logarithm; values of 0 or less are gaps, counted
// on the bottom row, and the curve has no pixel for them.
TEST_F(AxisOptionsTest, LogarithmicTicksAtTheDecadesAndGapsCounted) {
  GraphSetup s;
  OpenFile(s, 1, 1);
  std::vector<double> y;
  for (int k = 0; k <= 8; ++k) y.push_back(std::pow(10.0, k / 2.0));  // 1 .. 1E+04
  y.push_back(0.0);
  y.push_back(-3.0);
  Column(s, 1, 1, y);
  s.files[1].plotColumn[1] = 1;
  s.axes.yScale = AxisScale::kLogarithmic;
  ComputeAxisRanges(s);
  EXPECT_EQ(s.gaps, 2);
  // The range holds the decades 0 .. 4 and 5 % of them more at each end.
  EXPECT_NEAR(s.plotRange.yLow, -0.2, 1e-12);
  EXPECT_NEAR(s.plotRange.yHigh, 4.2, 1e-12);
  DrawDataGraph(s);
  const auto yl = YLabels(L);
  EXPECT_EQ(Texts(yl), (std::vector<std::string>{"1E+00", "1E+01", "1E+02", "1E+03", "1E+04"}));
  const Mapping m{L, s.plotRange.xLow, s.plotRange.xHigh, -0.2, 4.2};
  for (size_t i = 0; i < yl.size(); ++i) {
    const double value = std::strtod(yl[i].text.c_str(), nullptr);
    EXPECT_NEAR(AnchorY(yl[i], gfx::kCenterText), m.Y(std::log10(value)), 1);
  }
  // Minor ticks at 2..9 times each power: 2E+01 stands at log10(20).
  EXPECT_EQ(Shown(L.x1 - 3, m.Y(std::log10(20.0))), kWhite);
  EXPECT_EQ(Shown(L.x1 - 3, m.Y(std::log10(15.0))), kBlue);
  // The last two points have no place: nothing of the curve right of x = 8.
  for (int x = m.X(8) + 2; x < L.x2; ++x)
    for (int yy = L.y1 + 1; yy < L.y2; ++yy) ASSERT_NE(Shown(x, yy), kFile1A) << x << "," << yy;
  EXPECT_EQ(GapsLine(2), "2 values of 0 or less left out: no place on a logarithmic axis");
  bool told = false;
  for (const gfx::TextItem& t : gfx::TextItems()) told = told || t.text == GapsLine(2);
  EXPECT_TRUE(told);
}

// Fewer than three decades: labels at 1, 2 and 5 times the powers of ten;
// a logarithmic X axis as well; less than a decade: at every multiple, and
// between two multiples the labels of a linear axis over the values.
TEST_F(AxisOptionsTest, FewDecadesAreLabelledAtOneTwoAndFive) {
  struct Case {
    double low, high;  // values
    std::vector<std::string> labels;
  };
  const Case cases[] = {
      {1.0, 50.0, {"1E+00", "2E+00", "5E+00", "1E+01", "2E+01", "5E+01"}},
      {0.02, 0.3, {"2E-02", "5E-02", "1E-01", "2E-01"}},
      {1.0, 1.0e6, {"1E+00", "1E+01", "1E+02", "1E+03", "1E+04", "1E+05", "1E+06"}},
      {2.0, 4.0, {"2E+00", "3E+00", "4E+00"}},
      {2.2, 2.9, {"2.2", "2.3", "2.4", "2.5", "2.6", "2.7", "2.8", "2.9"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.labels.front());
    ClearFrame(L);
    const PlotRange r{std::log10(c.low), std::log10(c.high), std::log10(c.low), std::log10(c.high)};
    AxisOptions o;
    o.xScale = o.yScale = AxisScale::kLogarithmic;
    SetPlotTransform(r);
    DrawAxes(r, o);
    const auto xl = XLabels(L), yl = YLabels(L);
    EXPECT_EQ(Texts(xl), c.labels);
    EXPECT_EQ(Texts(yl), c.labels);
    const Mapping m{L, r.xLow, r.xHigh, r.yLow, r.yHigh};
    for (const gfx::TextItem& t : xl)
      EXPECT_NEAR(AnchorX(t, gfx::kCenterText), m.X(std::log10(std::strtod(t.text.c_str(), nullptr))), 1);
  }
}

// The frequency axis of a transform of n values taken dt apart: stem k
// stands at k / (n dt), or (k - n) / (n dt) above n / 2, read back through
// the X labels (the value of each labelled pixel).
TEST_F(AxisOptionsTest, FrequencyAxisOfAnEvenAndAnOddCount) {
  struct Case {
    int n;
    double dt;
  };
  for (const Case c : {Case{8, 0.5}, Case{7, 0.1}}) {
    SCOPED_TRACE(c.n);
    ClearFrame(L);
    graph.resultAxes.sampleInterval = c.dt;
    Samples s{};
    for (int k = 0; k < c.n; ++k) s[k] = 1.0 + k;
    DrawResultGraph(kDftGraph, c.n, 1.05 * c.n, s);
    // The pixel of a frequency, from two labels far apart.
    const auto xl = XLabels(L);
    ASSERT_GE(xl.size(), 2u);
    const double v0 = std::strtod(xl.front().text.c_str(), nullptr);
    const double v1 = std::strtod(xl.back().text.c_str(), nullptr);
    const double p0 = AnchorX(xl.front(), gfx::kCenterText), p1 = AnchorX(xl.back(), gfx::kCenterText);
    auto pixelOf = [&](double f) { return p0 + (f - v0) * (p1 - p0) / (v1 - v0); };
    const auto markers = TextsIn(kLightRed);
    ASSERT_EQ(markers.size(), static_cast<size_t>(c.n));
    for (int k = 0; k < c.n; ++k) {
      SCOPED_TRACE(k);
      // Independently: the n frequencies of a transform, the upper half negative.
      const double f = (k <= c.n / 2 ? k : k - c.n) / (c.n * c.dt);
      EXPECT_NEAR(AnchorX(markers[k], gfx::kCenterText), pixelOf(f), 1.5);
      EXPECT_DOUBLE_EQ(FrequencyOf(k, c.n, c.dt), f);
    }
    // Both halves either side of 0: the lowest stem left of 0, the highest right.
    EXPECT_LT(AnchorX(markers[c.n / 2 + 1], gfx::kCenterText), pixelOf(0.0));
    EXPECT_GT(AnchorX(markers[c.n / 2], gfx::kCenterText), pixelOf(0.0));
    bool labelled = false;
    for (const gfx::TextItem& t : TextsIn(14)) labelled = labelled || t.text == kFrequencyLabel;
    EXPECT_TRUE(labelled);
  }
  // Without a sample interval, the index as before: stem k at x = k.
  ClearFrame(L);
  graph.resultAxes.sampleInterval = 0.0;
  Samples s{};
  s[0] = 1.0;
  DrawResultGraph(kDftGraph, 8, 2.1, s);
  const Mapping m{L, -1, 8, 0, 2.1};
  EXPECT_NEAR(AnchorX(TextsIn(kLightRed).front(), gfx::kCenterText), m.X(0), 1);
}

// A graph of a transform's table with a sample interval: the X values (the
// index column as time marks) become frequencies, and the line does not join
// the two halves across the graph.
TEST_F(AxisOptionsTest, TableOfATransformAgainstFrequency) {
  GraphSetup s;
  OpenFile(s, 1, 2);
  Column(s, 1, 1, {0, 1, 2, 3, 4, 5, 6, 7});
  Column(s, 1, 2, {8, 7, 6, 5, 4, 3, 2, 1});
  s.files[1].timeMarkColumn = 1;
  s.files[1].plotColumn[1] = 2;
  s.axes.sampleInterval = 0.5;
  ComputeAxisRanges(s);
  // Frequencies -0.75 .. 1.0, widened by 5 % of their extent.
  EXPECT_NEAR(s.plotRange.xLow, -0.75 - 0.0875, 1e-12);
  EXPECT_NEAR(s.plotRange.xHigh, 1.0 + 0.0875, 1e-12);
  DrawDataGraph(s);
  const Mapping m{L, s.plotRange.xLow, s.plotRange.xHigh, s.plotRange.yLow, s.plotRange.yHigh};
  // Point k = 4 (1.0, value 4) and k = 5 (-0.75, value 3) are not joined:
  // half way between them, on the row between their values, no curve.
  const int midX = (m.X(1.0) + m.X(-0.75)) / 2, midY = (m.Y(4) + m.Y(3)) / 2;
  for (int dy = -2; dy <= 2; ++dy) EXPECT_NE(Shown(midX, midY + dy), kFile1A);
  // The halves are lines: between k = 0 and 1 the curve is drawn.
  EXPECT_EQ(Shown(m.X(0.125), m.Y(7.5)), kFile1A);
}

// On paper the grid is a dotted black line at each labelled tick: dots
// along its column with blanks between, none in a column between ticks.
class PrintedGrid : public PrinterFolder {
 protected:
  PrintedGrid() : PrinterFolder("PNG\nMEDIUM RESOLUTION\nPORTRAIT\nFILE page.out\n") {}
};

TEST_F(PrintedGrid, DottedLinesAtTheTicks) {
  bool print = true;
  OpenGraphics(print);
  ASSERT_TRUE(print);
  GraphSetup s;
  OpenFile(s, 1, 1);
  Column(s, 1, 1, {9.5, 9.5});
  s.files[1].plotColumn[1] = 1;
  s.axes.grid = true;
  Manual(s, 0, 10, 0, 10);
  ComputeAxisRanges(s);
  DrawDataGraph(s);
  const prn::PageImage& page = prn::Page();
  const double xs = (page.width - 1) / 639.0, ys = (page.height - 1) / 479.0;
  const Mapping m{L, 0, 10, 0, 10};
  auto column = [&](int screenX) {
    int black = 0, total = 0;
    const int x = static_cast<int>(std::lround(screenX * xs));
    for (int y = static_cast<int>((m.Y(8.5)) * ys); y <= static_cast<int>((L.y2 - 2) * ys); ++y) {
      black += page.Dot(x, y);
      ++total;
    }
    return std::pair{black, total};
  };
  for (int v = 2; v <= 8; v += 2) {
    SCOPED_TRACE(v);
    const auto [black, total] = column(m.X(v));
    EXPECT_GT(black, total / 10);  // dots all along
    EXPECT_LT(black, total / 2);   // with blanks between
  }
  EXPECT_EQ(column(m.X(3)).first, 0);
  PrintAndClosePage();
}

}  // namespace
}  // namespace graphing
