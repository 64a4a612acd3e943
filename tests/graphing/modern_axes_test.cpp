// The modern look's axes: logarithmic positions with their gaps, the grid
// at the labels, the stems and the table's line against frequency, and
// values near the largest double.
#include <cairo.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "graphing/modern_look.h"
#include "graphing/plot_scene.h"
#include "modern_fixture.h"

namespace graphing {
namespace {

using namespace testing_modern;

// A logarithmic Y axis: the scene holds the values' logarithms, values of 0
// or less break the line as gaps, and the labels stand at the decades.
TEST(ModernAxes, LogarithmicAxisInDecadesWithGaps) {
  GraphSetup s = OneCurve({0, 1, 2, 3, 4, 5, 6}, {0.001, 0.1, 0, 10, 1000, -5, 100});
  s.axes.yScale = AxisScale::kLogarithmic;
  Manual(s, 0, 6, -3, 3);  // decades 1E-03 .. 1E+03
  ComputeAxisRanges(s);
  const PlotScene scene = BuildDataScene(s);
  ASSERT_EQ(scene.curves.size(), 1u);
  const auto& runs = scene.curves[0].runs;
  ASSERT_EQ(runs.size(), 3u);  // broken at the 0 and at the -5
  ASSERT_EQ(runs[0].size(), 2u);
  ASSERT_EQ(runs[1].size(), 2u);
  ASSERT_EQ(runs[2].size(), 1u);
  EXPECT_DOUBLE_EQ(runs[0][0].y, -3.0);
  EXPECT_DOUBLE_EQ(runs[0][1].y, -1.0);
  EXPECT_DOUBLE_EQ(runs[1][0].x, 3.0);
  EXPECT_DOUBLE_EQ(runs[1][1].y, 3.0);
  EXPECT_DOUBLE_EQ(runs[2][0].y, 2.0);
  ASSERT_GE(scene.y.labels.size(), 3u);
  for (const SceneLabel& l : scene.y.labels) EXPECT_NEAR(l.value, std::round(l.value), 1e-12) << l.text;
}

// The grid: dotted lines across the plot at every X label, lighter than the
// curves, and nothing between the labels but the rows of the Y labels' lines.
TEST(ModernAxes, GridLinesStandAtTheLabels) {
  GraphSetup s = OneCurve({0, 10}, {-100, -100});  // a curve out of sight
  s.axes.grid = true;
  Manual(s, 0, 10, 0, 10);
  ComputeAxisRanges(s);
  const PlotScene scene = BuildDataScene(s);
  ASSERT_TRUE(scene.grid);
  ASSERT_GE(scene.x.labels.size(), 3u);
  const ScenePlacement p = PlaceScene(scene, 640, 480);
  // Per label column (and per column halfway to the next), the grey pixels
  // down the plot's inside, counted in the child.
  const std::string counts = InChild([&] {
    const std::vector<uint8_t> rgba = RenderModernRgba(scene, 640, 480);
    auto grey = [&](int x, int y) {
      const uint8_t* px = &rgba[(static_cast<size_t>(y) * 640 + x) * 4];
      return px[0] < 250 && px[0] > 120 && px[0] == px[1] && px[1] == px[2];
    };
    std::string out;
    for (size_t i = 1; i + 1 < scene.x.labels.size(); ++i) {
      const double at = scene.x.labels[i].value, next = scene.x.labels[i + 1].value;
      int on = 0, between = 0;
      for (int y = p.area.y1 + 2; y < p.area.y2 - 2; ++y) {
        on += grey(static_cast<int>(std::floor(p.X(at))), y) || grey(static_cast<int>(std::ceil(p.X(at))), y);
        bool across = false;  // a row of a horizontal grid line
        for (const SceneLabel& l : scene.y.labels) across = across || std::fabs(y + 0.5 - p.Y(l.value)) < 2.0;
        if (!across) between += grey(static_cast<int>(std::lround(p.X((at + next) / 2))), y);
      }
      out += std::to_string(on) + " " + std::to_string(between) + "\n";
    }
    return out;
  });
  const int inside = p.area.y2 - p.area.y1 - 4;
  int lines = 0;
  for (size_t at = 0; at < counts.size(); at = counts.find('\n', at) + 1, ++lines) {
    int on = 0, between = 0;
    ASSERT_EQ(std::sscanf(counts.c_str() + at, "%d %d", &on, &between), 2);
    EXPECT_GT(on, inside / 5) << lines;  // dotted: a fair share of the rows
    EXPECT_LT(on, inside) << lines;      // but not all of them
    EXPECT_EQ(between, 0) << lines;
  }
  EXPECT_EQ(static_cast<size_t>(lines), scene.x.labels.size() - 2);
}

// A transform's graph with a sample interval: its stems stand at the
// frequencies k / (N dt), the upper half of the indices below 0, for an
// even and an odd N; without one at the indices.
TEST(ModernAxes, TransformStemsStandAtTheirFrequencies) {
  Samples samples{};
  for (int i = 0; i < 5; ++i) samples[i] = 1.0 + i;
  struct Case {
    int n;
    double dt;
    std::vector<double> x;
  };
  const Case cases[] = {
      {4, 0.5, {0.0, 0.5, 1.0, -0.5}},          // N/2 = 2 is the positive 1 / (2 dt)
      {5, 0.5, {0.0, 0.4, 0.8, -0.8, -0.4}},
      {5, 0.0, {0.0, 1.0, 2.0, 3.0, 4.0}},      // no interval: the index
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.n * 10 + c.dt);
    graph.resultAxes = AxisOptions{};
    graph.resultAxes.sampleInterval = c.dt;
    const PlotScene scene = BuildResultScene(kDftGraph, c.n, 6.0, samples);
    ASSERT_EQ(scene.stems.size(), c.x.size());
    for (size_t i = 0; i < c.x.size(); ++i) {
      EXPECT_NEAR(scene.stems[i].x, c.x[i], 1e-12) << i;
      EXPECT_EQ(scene.stems[i].y, samples[i]);
    }
    EXPECT_EQ(scene.xLabel, c.dt > 0 ? "Frequency" : "");
    // Every stem inside the X range.
    for (const ScenePoint& s : scene.stems) {
      EXPECT_GT(s.x, scene.range.xLow);
      EXPECT_LT(s.x, scene.range.xHigh);
    }
  }
  graph.resultAxes = AxisOptions{};
}

// A graph of a transform's table against frequency: the line stops where
// the indices pass N / 2 (from the highest frequency to the lowest) and
// starts again, as the classic curve does.
TEST(ModernAxes, TheTablesLineStopsBetweenTheTwoHalves) {
  GraphSetup s;
  OpenFile(s, 1, 1);
  Column(s, 1, 1, {1, 2, 3, 4, 5, 6});
  s.files[1].plotColumn[1] = 1;
  s.axes.sampleInterval = 0.5;  // N = 6: 0, 1/3, 2/3, 1 (k = 3), then -2/3, -1/3
  ComputeAxisRanges(s);
  const PlotScene scene = BuildDataScene(s);
  ASSERT_EQ(scene.curves.size(), 1u);
  const auto& runs = scene.curves[0].runs;
  ASSERT_EQ(runs.size(), 2u);
  ASSERT_EQ(runs[0].size(), 4u);
  ASSERT_EQ(runs[1].size(), 2u);
  EXPECT_NEAR(runs[0][3].x, 1.0, 1e-12);
  EXPECT_NEAR(runs[1][0].x, -2.0 / 3.0, 1e-12);
  EXPECT_EQ(scene.xLabel, "Frequency");
}

// Values near the largest double: the scene keeps its axes and its points,
// and the picture is drawn (positions far beyond it are held, not wrapped).
TEST(ModernAxes, ValuesNearTheLargestDouble) {
  GraphSetup s = OneCurve({0, 1, 2}, {-1.7e308, 0, 1.7e308});
  ComputeAxisRanges(s);
  const PlotScene scene = BuildDataScene(s);
  EXPECT_GE(scene.y.labels.size(), 2u);
  ASSERT_EQ(scene.curves.size(), 1u);
  ASSERT_EQ(scene.curves[0].runs.size(), 1u);
  EXPECT_EQ(scene.curves[0].runs[0].size(), 3u);
  const ScenePlacement p = PlaceScene(scene, 640, 480);
  EXPECT_TRUE(std::isfinite(p.Y(1.7e308)));
  EXPECT_NEAR(p.Y(0), (p.area.y1 + p.area.y2) / 2.0, 40.0);
  EXPECT_EQ(InChild([&] { return std::to_string(RenderModernRgba(scene, 320, 240).size()); }),
            std::to_string(320 * 240 * 4));
}

}  // namespace
}  // namespace graphing
