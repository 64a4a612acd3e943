// The modern look: its palette against WCAG's contrast, its dashes, the
// scene's numbers against the classic drawing on the headless frame, the
// data's positions in a modern picture against the classic frame's mapped
// onto the modern plot area, the legend's place and rows, the thinning of long lines, and
// the choice of the look.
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

// WCAG 2 relative luminance of an sRGB colour, and the contrast of two.
double Luminance(uint32_t rgb) {
  auto lin = [](double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
  return 0.2126 * lin(((rgb >> 16) & 0xFF) / 255.0) + 0.7152 * lin(((rgb >> 8) & 0xFF) / 255.0) +
         0.0722 * lin((rgb & 0xFF) / 255.0);
}
double Contrast(uint32_t a, uint32_t b) {
  const double la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

TEST(ModernPalette, EveryColourReadsOnWhiteAndEveryCurveHasItsOwnDashes) {
  EXPECT_NEAR(Contrast(0x000000, 0xFFFFFF), 21.0, 1e-9);  // the formula's own end
  std::set<uint32_t> colours;
  for (uint32_t c : kModernPalette) {
    EXPECT_GE(Contrast(c, 0xFFFFFF), 4.5) << std::hex << c;
    colours.insert(c);
  }
  EXPECT_EQ(colours.size(), kModernPalette.size());
  std::set<std::vector<double>> patterns;
  for (const DashPattern& d : kModernDashes) {
    double period = 0;
    for (int i = 0; i < d.count; ++i) period += d.lengths[i];
    EXPECT_LE(period, kLongestDashPeriod);
    EXPECT_EQ(d.count % 2, 0);
    patterns.insert(std::vector<double>(d.lengths, d.lengths + d.count));
  }
  EXPECT_EQ(patterns.size(), kModernDashes.size());
  // Twelve curves, twelve indices.
  std::set<int> indices;
  for (int p = 1; p <= 4; ++p)
    for (int j = 1; j <= 3; ++j) indices.insert(ModernCurveIndex(p, j));
  EXPECT_EQ(indices.size(), 12u);
}

using ModernScene = GraphFrame;

// The scene's labels are the classic axes' labels: the same texts at the
// same pixels of the 640 x 480 screen, for automatic and manual axes.
TEST_F(ModernScene, LabelsAreTheClassicAxesLabels) {
  struct Case {
    std::vector<double> x, y;
    bool manual;
    double xl, xh, yl, yh;
  };
  const Case cases[] = {
      {{0, 1, 2, 3}, {0.1, 0.4, 0.2, 0.3}, false, 0, 0, 0, 0},
      {{-5e6, 5e6}, {2e-5, 7e-5}, false, 0, 0, 0, 0},
      {{0, 1}, {0, 1}, true, 1e6, 1.3e6, -3, 17},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x.back());
    CloseGraphics();  // a fresh screen: no texts of the case before
    bool print = false;
    OpenGraphics(print);
    GraphSetup s = OneCurve(c.x, c.y);
    if (c.manual) Manual(s, c.xl, c.xh, c.yl, c.yh);
    ComputeAxisRanges(s);
    DrawDataGraph(s);
    const PlotScene scene = BuildDataScene(s);
    const ScenePlacement p = PlaceClassic(scene);
    EXPECT_EQ(p.area.x1, L.x1);
    EXPECT_EQ(p.area.y2, L.y2);
    std::vector<gfx::TextItem> xs, ys;  // the classic labels, white, clipping off
    for (const auto& t : gfx::TextItems()) {
      if (t.colour != 15 || t.clipped) continue;
      if (t.top == L.y2 + 10) xs.push_back(t);
      else if (t.right + 1 == L.x1 - 10) ys.push_back(t);
    }
    ASSERT_EQ(xs.size(), scene.x.labels.size());
    ASSERT_EQ(ys.size(), scene.y.labels.size());
    ASSERT_GE(xs.size(), 2u);
    for (size_t i = 0; i < xs.size(); ++i) {
      std::string text = xs[i].text;
      if (text.front() == ' ') text.erase(0, 1);
      EXPECT_EQ(scene.x.labels[i].text, text);
      EXPECT_EQ(AnchorX(xs[i], gfx::kCenterText), Round(p.X(scene.x.labels[i].value)));
    }
    for (size_t i = 0; i < ys.size(); ++i) {
      std::string text = ys[i].text;
      if (text.front() == ' ') text.erase(0, 1);
      EXPECT_EQ(scene.y.labels[i].text, text);
      EXPECT_EQ(AnchorY(ys[i], gfx::kCenterText), Round(p.Y(scene.y.labels[i].value)));
    }
  }
}

// The data's positions in a modern picture of 1280 x 960 are the classic
// frame's, carried over by the affine map from the classic plot area onto
// the modern one; that one takes the picture but the room of the texts: the
// frame's bottom edge stands below 80 % of the height (the classic keeps the
// bottom 28 % for its legend), the X label and the bottom row under it
// inside the picture, nothing drawn in the last rows but the bottom row.
TEST_F(ModernScene, DataPositionsAreTheClassicOnesMappedOntoTheModernArea) {
  // A horizontal run at y = 2 from x = 0 to 3, then a vertical one at x = 3.
  GraphSetup s = OneCurve({0, 3, 3}, {2, 2, 10});
  Manual(s, 0, 10, 0, 10);
  s.titleLine1 = "Error inside its band";
  s.xAxisLabel = "time (s)";
  s.yAxisLabel = "error (m)";
  ComputeAxisRanges(s);
  DrawDataGraph(s);
  const Mapping m{L, 0, 10, 0, 10};
  // Classic: the line's pixels in the frame, in the curve's colour 7.
  int classicRow = -1, classicColumn = -1;
  for (int y = L.y1 + 1; y < L.y2; ++y)
    if (Shown(m.X(1.5), y) == 7) classicRow = y;
  for (int x = L.x1 + 1; x < L.x2; ++x)
    if (Shown(x, m.Y(6)) == 7) classicColumn = x;
  ASSERT_EQ(classicRow, m.Y(2));
  ASSERT_EQ(classicColumn, m.X(3));

  constexpr int kW = 1280, kH = 960;
  const PlotScene scene = BuildDataScene(s);
  const ScenePlacement p = PlaceScene(scene, kW, kH);
  const PlotArea& a = p.area;
  EXPECT_EQ(PlaceClassic(scene).area.y2, L.y2);
  EXPECT_GT(a.y2, 0.8 * kH);
  EXPECT_GT(a.W, 0.8 * kW);
  EXPECT_GT(a.y1, 0.04 * kH);  // room for the title
  EXPECT_GT(a.x1, 0.06 * kW);  // for the Y label and the tick labels

  // The picture is read in the child: only the line's middles and the
  // lowest dark rows come back (a picture's worth of freed memory would
  // stay in the test program's heap).
  const int midColumn = a.x1 + Round(0.15 * a.W), midRow = a.y1 + Round(0.4 * a.H);
  const std::string seen = InChild([&] {
    const std::vector<uint8_t> rgba = RenderModernRgba(scene, kW, kH, "20 values left out");
    if (rgba.size() != static_cast<size_t>(kW) * kH * 4) return std::string("no picture");
    // The lowest row with ink above the bottom row's band, and the lowest of all.
    auto lowestInk = [&](int from, int to) {
      int lowest = -1;
      for (int y = from; y < to; ++y)
        for (int x = 0; x < kW; ++x) {
          const uint8_t* px = &rgba[(static_cast<size_t>(y) * kW + x) * 4];
          if (px[0] + px[1] + px[2] < 600) lowest = y;
        }
      return lowest;
    };
    char text[128];
    std::snprintf(text, sizeof text, "%.6f %.6f %d %d", DarkMiddle(rgba, kW, true, midColumn, a.y1 + 3, a.y2 - 3),
                  DarkMiddle(rgba, kW, false, midRow, a.x1 + 3, a.x2 - 3), lowestInk(a.y2 + 2, kH - 30),
                  lowestInk(0, kH));
    return std::string(text);
  });
  double row = -1, column = -1;
  int labelBottom = -1, inkBottom = -1;
  ASSERT_EQ(std::sscanf(seen.c_str(), "%lf %lf %d %d", &row, &column, &labelBottom, &inkBottom), 4) << seen;
  // The classic placement is the frame's pixel before rounding; carried
  // over by the map from L onto the modern area it is the modern line's
  // middle, to a third of a pixel.
  const ScenePlacement c = PlaceClassic(scene);
  EXPECT_EQ(Round(c.Y(2)), classicRow);
  EXPECT_EQ(Round(c.X(3)), classicColumn);
  const double sx = double(a.W) / L.W, sy = double(a.H) / L.H;
  EXPECT_NEAR(row, a.y1 + (c.Y(2) - L.y1) * sy, 0.3);
  EXPECT_NEAR(column, a.x1 + (c.X(3) - L.x1) * sx, 0.3);
  // And exactly where the mapping puts it, to a tenth of a pixel.
  EXPECT_NEAR(row, p.Y(2), 0.1);
  EXPECT_NEAR(column, p.X(3), 0.1);
  // The X label under the tick labels, clear of the bottom row's band and
  // not far above it; the bottom row itself inside the picture.
  EXPECT_GT(labelBottom, a.y2 + 40);
  EXPECT_GT(labelBottom, kH - 80);
  EXPECT_GT(inkBottom, kH - 30);
  EXPECT_LT(inkBottom, kH - 1);
}

// The modern placement is the classic one mapped: at every size, each
// position's share of the modern area is its share of the classic area.
TEST(ModernPlacement, EveryPositionIsTheClassicOneMappedAffinely) {
  GraphSetup s = OneCurve({-3, 7}, {1e-3, 5e4});
  ComputeAxisRanges(s);
  const PlotScene scene = BuildDataScene(s);
  const ScenePlacement c = PlaceClassic(scene);
  for (const auto& [w, h] : {std::pair{640.0, 480.0}, {1280.0, 960.0}, {648.0, 486.0}, {1600.0, 600.0}, {320.0, 240.0}}) {
    SCOPED_TRACE(w);
    const ScenePlacement p = PlaceScene(scene, w, h);
    ASSERT_GT(p.area.W, 0);
    ASSERT_GT(p.area.H, 0);
    EXPECT_LT(p.area.x2, w);
    EXPECT_LT(p.area.y2, h);
    for (double v : {-3.0, 0.0, 2.5, 7.0})
      EXPECT_NEAR((p.X(v) - p.area.x1) / p.area.W, (c.X(v) - c.area.x1) / c.area.W, 1e-12) << v;
    for (double v : {1e-3, 1.7e4, 5e4})
      EXPECT_NEAR((p.Y(v) - p.area.y1) / p.area.H, (c.Y(v) - c.area.y1) / c.area.H, 1e-12) << v;
    // The range's ends at the area's edges.
    EXPECT_NEAR(p.X(scene.range.xLow), p.area.x1, 1e-9);
    EXPECT_NEAR(p.X(scene.range.xHigh), p.area.x2, 1e-9);
    EXPECT_NEAR(p.Y(scene.range.yLow), p.area.y2, 1e-9);
    EXPECT_NEAR(p.Y(scene.range.yHigh), p.area.y1, 1e-9);
  }
}

// The legend stands inside the plot, in the first of its places that covers
// fewest points of the curves.
TEST(ModernLegend, StandsWhereItCoversFewestPoints) {
  struct Case {
    std::vector<double> x, y;
    bool left, top;  // where the box should stand
  };
  const Case cases[] = {
      {{0, 10}, {0, 10}, true, true},     // the rising diagonal leaves the top left free
      {{0, 10}, {9.5, 9.5}, true, false}, // a line along the top: the bottom left
      {{0, 10}, {0.5, 0.5}, false, true}, // a line along the bottom: the top right
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.y[0]);
    GraphSetup s = OneCurve(c.x, c.y, "error");
    Manual(s, 0, 10, 0, 10);
    ComputeAxisRanges(s);
    const PlotScene scene = BuildDataScene(s);
    ASSERT_EQ(scene.legend.size(), 1u);
    const std::string placed = InChild([&] {
      cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 640, 480);
      cairo_t* cr = cairo_create(surface);
      const LegendBox box = PlaceLegend(cr, scene, 640, 480);
      cairo_destroy(cr);
      cairo_surface_destroy(surface);
      char text[128];
      std::snprintf(text, sizeof text, "%.6f %.6f %.6f %.6f", box.left, box.top, box.right, box.bottom);
      return std::string(text);
    });
    LegendBox b;
    ASSERT_EQ(std::sscanf(placed.c_str(), "%lf %lf %lf %lf", &b.left, &b.top, &b.right, &b.bottom), 4) << placed;
    const PlotArea a = PlaceScene(scene, 640, 480).area;
    EXPECT_GE(b.left, a.x1);
    EXPECT_LE(b.right, a.x2);
    EXPECT_GE(b.top, a.y1);
    EXPECT_LE(b.bottom, a.y2);
    EXPECT_EQ(b.left < (a.x1 + a.x2) / 2.0 && b.right < (a.x1 + a.x2) / 2.0, c.left);
    EXPECT_EQ(b.bottom < (a.y1 + a.y2) / 2.0, c.top);
  }
}

// The legend's rows stand apart: each name adds one row of at least the
// legend's letter size, and the box grows by as many rows as it has names.
TEST(ModernLegend, RowsStandApart) {
  auto height = [](int names) {
    GraphSetup s;
    OpenFile(s, 1, 3);
    for (int c = 1; c <= 3; ++c) {
      Column(s, 1, c, {0, 1});
      s.files[1].plotColumn[c] = c;
      if (c <= names) s.files[1].plotLabel[c] = "name " + std::to_string(c);
    }
    Manual(s, 0, 10, 0, 10);
    ComputeAxisRanges(s);
    const PlotScene scene = BuildDataScene(s);
    const std::string placed = InChild([&] {
      cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 1280, 960);
      cairo_t* cr = cairo_create(surface);
      const LegendBox box = PlaceLegend(cr, scene, 1280, 960);
      cairo_destroy(cr);
      cairo_surface_destroy(surface);
      return std::to_string(box.bottom - box.top);
    });
    return std::atof(placed.c_str());
  };
  const double one = height(1), two = height(2), three = height(3);
  const double row = two - one;
  EXPECT_NEAR(three - two, row, 1e-9);
  EXPECT_GE(row, 11.5 * 2);  // the legend's letters at the scale of 1280 x 960
  EXPECT_LE(row, 2 * 11.5 * 2);
  EXPECT_GT(one, row);  // one row and the box's margins
}

// A line of many more points than the picture has columns is thinned to
// what the columns show, never losing its extremes: one spike among 100,000
// points reaches its height, one dip its depth.
TEST(ModernThinning, ALongLineKeepsItsSpikes) {
  constexpr int kPoints = 100000, kSpike = 31234, kDip = 77777;
  std::vector<double> x(kPoints), y(kPoints);
  for (int i = 0; i < kPoints; ++i) {
    x[i] = i;
    y[i] = 5.0 + 0.01 * std::sin(0.01 * i);
  }
  y[kSpike] = 9.0;
  y[kDip] = 1.0;
  GraphSetup s = OneCurve(x, y);
  Manual(s, 0, kPoints, 0, 10);
  ComputeAxisRanges(s);
  const PlotScene scene = BuildDataScene(s);
  const ScenePlacement p = PlaceScene(scene, 640, 480);
  const std::string seen = InChild([&] {
    const std::vector<uint8_t> rgba = RenderModernRgba(scene, 640, 480);
    // The highest and the lowest dark pixel near each extreme's column.
    auto reach = [&](double at, bool up) {
      const int column = static_cast<int>(std::lround(p.X(at)));
      int found = -1;
      for (int yy = p.area.y1 + 2; yy < p.area.y2 - 1; ++yy)
        for (int xx = column - 2; xx <= column + 2; ++xx) {
          const uint8_t* px = &rgba[(static_cast<size_t>(yy) * 640 + xx) * 4];
          if (px[0] + px[1] + px[2] < 400 && (found < 0 || (up ? yy < found : yy > found))) found = yy;
        }
      return found;
    };
    return std::to_string(reach(kSpike, true)) + " " + std::to_string(reach(kDip, false));
  });
  int top = -1, bottom = -1;
  ASSERT_EQ(std::sscanf(seen.c_str(), "%d %d", &top, &bottom), 2) << seen;
  EXPECT_NEAR(top, p.Y(9.0), 2.0);
  EXPECT_NEAR(bottom, p.Y(1.0), 2.0);
}

TEST(GraphLookChoice, ByNameAndByEnvironment) {
  GraphLook look = GraphLook::kClassic;
  EXPECT_TRUE(ParseLook("Modern", look));
  EXPECT_EQ(look, GraphLook::kModern);
  EXPECT_TRUE(ParseLook("classic", look));
  EXPECT_EQ(look, GraphLook::kClassic);
  EXPECT_FALSE(ParseLook("fancy", look));
  EXPECT_EQ(look, GraphLook::kClassic);
  setenv("ESTIMO_GRAPH_LOOK", "modern", 1);
  EXPECT_EQ(LookFromEnvironment(), GraphLook::kModern);
  setenv("ESTIMO_GRAPH_LOOK", "nonsense", 1);
  EXPECT_EQ(LookFromEnvironment(), GraphLook::kClassic);
  unsetenv("ESTIMO_GRAPH_LOOK");
  EXPECT_EQ(LookFromEnvironment(), GraphLook::kClassic);
}

}  // namespace
}  // namespace graphing
