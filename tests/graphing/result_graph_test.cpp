// The plot area, the frame, the ticks and labels and the stems of the result
// graphs, read back from the headless frame.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "frame_fixture.h"
#include "graphing/axes.h"
#include "graphing/plot.h"
#include "graphing/ticks.h"
#include "graphing/transform.h"

namespace graphing {
namespace {

using namespace testing_frame;

constexpr int kBlue = 1, kWhite = 15, kLightRed = 12;

std::vector<std::string> Texts(const std::vector<gfx::TextItem>& items) {
  std::vector<std::string> out;
  for (const auto& t : items) out.push_back(t.text);
  return out;
}

// Label items below the area (X labels) or left of it (Y labels).
std::vector<gfx::TextItem> XLabels(const Layout& L) {
  std::vector<gfx::TextItem> out;
  for (const auto& t : TextsIn(kWhite))
    if (t.top > L.y2) out.push_back(t);
  return out;
}
std::vector<gfx::TextItem> YLabels(const Layout& L) {
  std::vector<gfx::TextItem> out;
  for (const auto& t : TextsIn(kWhite))
    if (t.right < L.x1) out.push_back(t);
  return out;
}

using ResultGraph = GraphFrame;

TEST_F(ResultGraph, PlotAreaAndFrameOfA640x480Screen) {
  EXPECT_EQ(gfx::GetMaxX(), L.MX);
  EXPECT_EQ(gfx::GetMaxY(), L.MY);
  EXPECT_EQ(graph.area.x1, 90);  // round(0.07 * 639) = 45 twice
  EXPECT_EQ(graph.area.y1, 34);  // round(0.07 * 479) = 34
  EXPECT_EQ(graph.area.x2, L.x2);
  EXPECT_EQ(graph.area.y2, L.y2);
  SetPlotTransform({0, 10, 0, 10});
  for (int x = L.x1; x <= L.x2; ++x) {
    ASSERT_EQ(Shown(x, L.y1), kWhite) << x;
    ASSERT_EQ(Shown(x, L.y2), kWhite) << x;
  }
  for (int y = L.y1; y <= L.y2; ++y) {
    ASSERT_EQ(Shown(L.x1, y), kWhite) << y;
    ASSERT_EQ(Shown(L.x2, y), kWhite) << y;
  }
  EXPECT_EQ(Shown(L.x1 + 1, L.y1 + 1), kBlue);
  EXPECT_EQ(Shown(L.x2 - 1, L.y2 - 1), kBlue);
  EXPECT_EQ(Shown(L.x1 - 1, L.y1 + 50), kBlue);
  EXPECT_EQ(Shown(L.x2 + 1, L.y2), kBlue);
  EXPECT_EQ(Shown(0, 0), kBlue);  // the background of the whole screen
}

// A DFT of 8 values with yTop 2.1: X from -1 to 8 (unit 1, labels every 2),
// Y from 0 to 2.1 (unit 0.1, labels every 0.5 with one decimal).
TEST_F(ResultGraph, DftStemsTicksAndLabels) {
  Samples s{};
  const double values[8] = {2.0, 0.5, 1.0, 0.0, 1.5, 0.25, 1.9, 0.75};
  for (int i = 0; i < 8; ++i) s[i] = values[i];
  DrawResultGraph(kDftGraph, 8, 2.1, s);
  const Mapping m{L, -1, 8, 0, 2.1};

  // X ticks at every unit: 5 pixels below the bottom edge.
  for (int k = -1; k <= 8; ++k) {
    SCOPED_TRACE(k);
    int px = m.X(k);
    for (int y = L.y2 + 1; y <= L.y2 + 5; ++y) EXPECT_EQ(Shown(px, y), kWhite);
    EXPECT_EQ(Shown(px, L.y2 + 6), kBlue);
    if (k < 8) {
      EXPECT_EQ(Shown(px + 20, L.y2 + 3), kBlue);
    }
  }
  // X labels at multiples of 2 inside the range, centred, 10 pixels below.
  auto xl = XLabels(L);
  EXPECT_EQ(Texts(xl), (std::vector<std::string>{"0", "2", "4", "6", "8"}));
  for (size_t i = 0; i < xl.size(); ++i) {
    EXPECT_NEAR(AnchorX(xl[i], gfx::kCenterText), m.X(2.0 * static_cast<double>(i)), 1);
    EXPECT_EQ(AnchorY(xl[i], gfx::kTopText), L.y2 + 10);
  }
  // Y ticks at every 0.1 up to 2.1: 5 pixels left of the left edge.
  for (int k = 0; k <= 21; ++k) {
    SCOPED_TRACE(k);
    int py = m.Y(0.1 * k);
    for (int x = L.x1 - 5; x <= L.x1 - 1; ++x) EXPECT_EQ(Shown(x, py), kWhite);
    EXPECT_EQ(Shown(L.x1 - 6, py), kBlue);
  }
  // Y labels right-justified 10 pixels left of the edge, centred on their row.
  auto yl = YLabels(L);
  EXPECT_EQ(Texts(yl), (std::vector<std::string>{"0.0", "0.5", "1.0", "1.5", "2.0"}));
  for (size_t i = 0; i < yl.size(); ++i) {
    EXPECT_EQ(AnchorX(yl[i], gfx::kRightText), L.x1 - 10);
    EXPECT_NEAR(AnchorY(yl[i], gfx::kCenterText), m.Y(0.5 * static_cast<double>(i)), 1);
  }

  // One light red stem per value with its marker centred on the top.
  auto markers = TextsIn(kLightRed);
  ASSERT_EQ(markers.size(), 8u);
  for (int i = 0; i < 8; ++i) {
    SCOPED_TRACE(i);
    int px = m.X(i), top = m.Y(values[i]);
    EXPECT_EQ(markers[i].text, "\x1F");
    EXPECT_NEAR(AnchorX(markers[i], gfx::kCenterText), px, 1);
    EXPECT_NEAR(AnchorY(markers[i], gfx::kCenterText), top, 1);
    if (top < L.y2 - 12) {
      EXPECT_EQ(Shown(px, (top + L.y2) / 2 + 5), kLightRed);
    }
    EXPECT_EQ(Shown(px + 10, (top + L.y2) / 2 + 5), kBlue);
  }
  // The zero line runs from x = 9 back to 0 and is cut at the right edge.
  EXPECT_GT(m.X(9), L.x2);
  EXPECT_EQ(Shown(L.x2 + 3, L.y2), kBlue);
  EXPECT_EQ(CountOutsideArea(L, kLightRed), 0);
}

// An autocorrelation of 11 lags (count 12): X from 0 to 13, Y from -1 to 1.
TEST_F(ResultGraph, AutocorrelationOfElevenLags) {
  Samples s{};
  const double r[12] = {1.0, 0.6, 0.2, -0.1, -0.4, -0.6, -0.3, 0.0, 0.3, 0.1, -0.2, 0.05};
  for (int i = 0; i < 12; ++i) s[i] = r[i];
  DrawResultGraph(kAutocorrelationGraph, 12, 1.0, s);
  const Mapping m{L, 0, 13, -1, 1};

  EXPECT_EQ(Texts(XLabels(L)),
            (std::vector<std::string>{"0", "2", "4", "6", "8", "10", "12"}));
  EXPECT_EQ(Texts(YLabels(L)), (std::vector<std::string>{"-1.0", "-0.5", "0.0", "0.5", "1.0"}));
  // The zero line across the middle, white between the stems.
  const int zero = m.Y(0);
  for (int i = 0; i < 12; ++i) EXPECT_EQ(Shown((m.X(i) + m.X(i + 1)) / 2, zero), kWhite) << i;
  // The stem of lag 0 covers the left edge up to the top; negative stems go down.
  for (int y = m.Y(1.0) + 6; y < zero; ++y) ASSERT_EQ(Shown(L.x1, y), kLightRed) << y;
  EXPECT_EQ(Shown(m.X(5), (zero + m.Y(-0.6)) / 2), kLightRed);
  EXPECT_EQ(Shown(m.X(5), zero - 10), kBlue);
  auto markers = TextsIn(kLightRed);
  ASSERT_EQ(markers.size(), 12u);
  for (int i = 0; i < 12; ++i) EXPECT_NEAR(AnchorY(markers[i], gfx::kCenterText), m.Y(r[i]), 1) << i;
}

// A transform of zeros (yTop 0), no values, or more values than the arrays
// hold still give a framed graph.
TEST_F(ResultGraph, DegenerateResultsStillDrawAFramedGraph) {
  struct Case {
    int kind, count;
    double yTop;
  };
  const Case cases[] = {{kDftGraph, 8, 0.0}, {kInverseDftGraph, 0, 1.0},
                        {kDftGraph, 5000, 2.0}, {kAutocorrelationGraph, -3, 1.0},
                        {kDftGraph, 4, -2.0}};
  Samples s{};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.kind << " " << c.count << " " << c.yTop);
    gfx::SetViewPort(0, 0, L.MX, L.MY, true);
    gfx::ClearViewPort();
    gfx::SetViewPort(L.x1, L.y1, L.x2, L.y2, true);
    gfx::SetColor(kWhite);  // as OpenGraphics leaves it for every graph
    DrawResultGraph(c.kind, c.count, c.yTop, s);
    EXPECT_EQ(Shown(L.x1, L.y1), kWhite);
    EXPECT_EQ(Shown(L.x2, L.y1), kWhite);  // the bottom edge may carry markers
    EXPECT_FALSE(YLabels(L).empty());
  }
}

TEST_F(ResultGraph, NothingIsDrawnWithBothOutputsOff) {
  const std::vector<uint8_t> before = gfx::Frame();
  const size_t texts = gfx::TextItems().size();
  ResetDrawingLayer();
  Samples s{};
  s[0] = 1.0;
  DrawResultGraph(kDftGraph, 8, 2.1, s);
  DrawResultGraph(kAutocorrelationGraph, 12, 1.0, s);
  GraphSetup setup;
  setup.files[1].isOpen = true;
  PrepareColumns(setup.files[1], 1);
  setup.files[1].series[1] = {1, 2, 3};
  setup.files[1].plotColumn[1] = 1;
  setup.files[1].plotLabel[1] = "A";
  setup.files[1].lineCount = 3;
  setup.titleLine1 = "T";
  setup.anyCurve = true;
  setup.plotRange = {0, 3, 0, 4};
  DrawDataGraph(setup);
  EXPECT_TRUE(gfx::Frame() == before);
  EXPECT_EQ(gfx::TextItems().size(), texts);
}

// Tick indices far beyond 16 bits label right; an axis without a usable
// step still draws a bounded number of ticks.
// Labels that would read the same get the digits that tell them apart: the
// label values are the multiples of the step (worked out here), written with
// the fewest digits after the point for which neighbours differ; axes whose
// labels differ already keep the forms of the axis rules.
TEST_F(ResultGraph, NeighbouringLabelsNeverReadTheSame) {
  struct Case {
    double low, high;
    std::vector<std::string> labels;
    std::string common;  // written once beside each axis
  };
  const Case cases[] = {
      {1e6, 1.3e6, {" 1.00E+06", " 1.05E+06", " 1.10E+06", " 1.15E+06", " 1.20E+06", " 1.25E+06", " 1.30E+06"}, ""},
      {-1.3e6, -1e6, {"-1.30E+06", "-1.25E+06", "-1.20E+06", "-1.15E+06", "-1.10E+06", "-1.05E+06", "-1.00E+06"}, ""},
      // Width 3E-09: the step is 5E-10, and only six decimals would tell
      // 1.000000E-04 from 1.000005E-04; 13 characters are more than the
      // room left of the frame, so the labels are written in millionths,
      // the factor once.
      {1.0e-4, 1.00003e-4, {"100.0000", "100.0005", "100.0010", "100.0015", "100.0020", "100.0025", "100.0030"},
       "x1E-06"},
      {0, 10000, {" 0.0E+00", " 2.0E+03", " 4.0E+03", " 6.0E+03", " 8.0E+03", " 1.0E+04"}, ""},
      {0, 10, {"0", "2", "4", "6", "8", "10"}, ""},
      {2.5e6, 2.9e6, {" 2.5E+06", " 2.6E+06", " 2.7E+06", " 2.8E+06", " 2.9E+06"}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.low << " .. " << c.high);
    ClearFrame(L);
    const size_t before = gfx::TextItems().size();
    const PlotRange r{c.low, c.high, c.low, c.high};
    SetPlotTransform(r);
    DrawAxes(r);
    std::vector<std::string> x, y, common;
    for (size_t i = before; i < gfx::TextItems().size(); ++i) {
      const gfx::TextItem& t = gfx::TextItems()[i];
      if (t.top == L.y2 + 10) x.push_back(t.text);
      else if (t.right < L.x1 && t.bottom >= L.y1 - 14) y.push_back(t.text);
      else common.push_back(t.text);
    }
    EXPECT_EQ(x, c.labels);
    EXPECT_EQ(y, c.labels);
    const std::vector<std::string> commons =
        c.common.empty() ? std::vector<std::string>() : std::vector<std::string>(2, c.common);
    EXPECT_EQ(common, commons);
  }
}

TEST(DistinctLabelFormat, TheFewestDigitsThatTellNeighboursApart) {
  const LabelFormat exponent{true, 0}, fixed{false, 1};
  EXPECT_EQ(DistinctLabelFormat(exponent, {1e6, 1.05e6, 1.1e6}).decimals, 2);
  EXPECT_EQ(DistinctLabelFormat(exponent, {1e6, 2e6}).decimals, 1);
  EXPECT_EQ(DistinctLabelFormat(exponent, {1e6, 1e6 + 1}).decimals, 6);
  EXPECT_EQ(DistinctLabelFormat(fixed, {0.1, 0.2, 0.3}).decimals, 1);
  EXPECT_EQ(DistinctLabelFormat(fixed, {1.0, 1.01}).decimals, 2);
  EXPECT_EQ(DistinctLabelFormat(fixed, {}).decimals, 1);
  // Values no digits tell apart end at the most digits there are.
  EXPECT_EQ(DistinctLabelFormat(fixed, {1.0, 1.0}).decimals, 17);
}

TEST_F(ResultGraph, AxesBeyondSixteenBitIndices) {
  PlotRange r{100000, 100010, -1.0E6, 1.0E6};
  SetPlotTransform(r);
  DrawAxes(r);
  EXPECT_EQ(Texts(XLabels(L)), (std::vector<std::string>{"100000", "100002", "100004", "100006",
                                                         "100008", "100010"}));
  // Y: width 2.0E6, unit 1.0E5, step 5.0E5: exponent labels.
  EXPECT_EQ(Texts(YLabels(L)), (std::vector<std::string>{"-1.0E+06", "-5.0E+05", " 0.0E+00",
                                                         " 5.0E+05", " 1.0E+06"}));

  gfx::SetViewPort(0, 0, L.MX, L.MY, true);
  gfx::ClearViewPort();
  gfx::SetViewPort(L.x1, L.y1, L.x2, L.y2, true);
  PlotRange wild{-1.0E308, 1.0E308, 0, 1};
  SetPlotTransform(wild);
  DrawAxes(wild);
  EXPECT_LE(XLabels(L).size(), static_cast<size_t>(kMaxTicksPerAxis) + 1);
}

}  // namespace
}  // namespace graphing
