// The modern look: its palette against WCAG's contrast, its dashes, the
// scene's numbers against the classic drawing on the headless frame, the
// data's positions in a modern picture against the classic frame's mapped
// to its size, the legend's place, and the PDF and SVG files it writes
// (read back with poppler's tools and an XML parser).
#include <cairo.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "frame_fixture.h"
#include "pango_child.h"
#include "graphing/graph_export.h"
#include "graphing/modern_look.h"
#include "graphing/plot_scene.h"
#include "support/temp_dir.h"

namespace graphing {
namespace {

using namespace testing_frame;
using testing_pango::InChild;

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

// A setup of one file: curve A at y over x = 0, 1, ... with a legend name.
GraphSetup OneCurve(const std::vector<double>& x, const std::vector<double>& y, std::string name = "") {
  GraphSetup s;
  OpenFile(s, 1, 2);
  s.files[1].timeMarkColumn = 1;
  Column(s, 1, 1, x);
  Column(s, 1, 2, y);
  s.files[1].plotColumn[1] = 2;
  s.files[1].plotLabel[1] = name;
  return s;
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
    const ScenePlacement p = PlaceScene(scene, 640, 480);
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

// The rows of the frame (or the picture's columns) where a line crosses:
// the darkness-weighted middle of the run of dark pixels along one column
// (or row) between lo and hi.
double DarkMiddle(const std::vector<uint8_t>& rgba, int width, bool alongColumn, int at, int lo, int hi) {
  double sum = 0, weight = 0;
  for (int k = lo; k <= hi; ++k) {
    const int x = alongColumn ? at : k, y = alongColumn ? k : at;
    const uint8_t* px = &rgba[(static_cast<size_t>(y) * width + x) * 4];
    const double w = 765.0 - px[0] - px[1] - px[2];
    sum += w * (k + 0.5);
    weight += w;
  }
  return weight > 0 ? sum / weight : -1;
}

// The data's positions in a modern picture of 1280 x 960 are the classic
// frame's, mapped to its size: the same share of the plot area's width and
// height, the area laid out by the same rule at that size.
TEST_F(ModernScene, DataPositionsAreTheClassicOnesMappedToThePicture) {
  // A horizontal run at y = 2 from x = 0 to 3, then a vertical one at x = 3.
  GraphSetup s = OneCurve({0, 3, 3}, {2, 2, 10});
  Manual(s, 0, 10, 0, 10);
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
  const Layout big{kW - 1, kH - 1, Round(0.07 * (kW - 1)), Round(0.07 * (kH - 1)),
                   2 * Round(0.07 * (kW - 1)), Round(0.07 * (kH - 1)),
                   kW - 1 - Round(0.07 * (kW - 1)), kH - 1 - 4 * Round(0.07 * (kH - 1)), 0, 0};
  const int bigW = big.x2 - big.x1, bigH = big.y2 - big.y1;
  const PlotScene scene = BuildDataScene(s);
  const ScenePlacement p = PlaceScene(scene, kW, kH);
  EXPECT_EQ(p.area.x1, big.x1);
  EXPECT_EQ(p.area.y1, big.y1);
  EXPECT_EQ(p.area.x2, big.x2);
  EXPECT_EQ(p.area.y2, big.y2);

  // The picture is read in the child: only the line's middles come back (a
  // picture's worth of freed memory would stay in the test program's heap).
  const int midColumn = big.x1 + Round(0.15 * bigW), midRow = big.y1 + Round(0.4 * bigH);
  const std::string middles = InChild([&] {
    const std::vector<uint8_t> rgba = RenderModernRgba(scene, kW, kH);
    if (rgba.size() != static_cast<size_t>(kW) * kH * 4) return std::string("no picture");
    char text[96];
    std::snprintf(text, sizeof text, "%.6f %.6f", DarkMiddle(rgba, kW, true, midColumn, big.y1 + 3, big.y2 - 3),
                  DarkMiddle(rgba, kW, false, midRow, big.x1 + 3, big.x2 - 3));
    return std::string(text);
  });
  double row = -1, column = -1;
  ASSERT_EQ(std::sscanf(middles.c_str(), "%lf %lf", &row, &column), 2) << middles;
  // The same share of the area, to the classic frame's own pixel.
  EXPECT_NEAR((row - big.y1) / bigH, double(classicRow - L.y1) / L.H, 1.0 / L.H);
  EXPECT_NEAR((column - big.x1) / bigW, double(classicColumn - L.x1) / L.W, 1.0 / L.W);
  // And exactly where the mapping puts it, to a tenth of a pixel.
  EXPECT_NEAR(row, p.Y(2), 0.1);
  EXPECT_NEAR(column, p.X(3), 0.1);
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

// Writes the setup's picture in the modern look from a child: "ok" or why not.
std::string WriteInChild(GraphSetup& s, PictureFormat format, const std::string& path) {
  return InChild([&] {
    std::string reason;
    return WriteGraphPicture(s, GraphLook::kModern, format, path, {}, reason) ? std::string("ok") : reason;
  });
}

std::string Output(const std::string& command) {
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return out;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, pipe)) > 0) out.append(buf, n);
  pclose(pipe);
  return out;
}

GraphSetup TitledGraph() {
  std::vector<double> x, y;
  for (int i = 0; i <= 40; ++i) {
    x.push_back(i * 0.25);
    y.push_back(std::sin(i * 0.25));
  }
  GraphSetup s = OneCurve(x, y, "sine");
  s.titleLine1 = "Error inside its band";
  s.titleLine2 = "run 7";
  s.xAxisLabel = "time (s)";
  s.yAxisLabel = "error (m)";
  return s;
}

// The PDF: a page drawn as vectors (no image at all) whose texts are texts.
TEST(ModernExport, PdfHoldsPathsAndItsTextsAsText) {
  testsupport::TempDir dir;
  GraphSetup s = TitledGraph();
  const std::string path = dir.Host() + "/graph.pdf";
  ASSERT_EQ(WriteInChild(s, PictureFormat::kPdf, path), "ok");
  const std::string text = Output("pdftotext -layout '" + path + "' - 2>&1");
  for (const char* t : {"Error inside its band", "run 7", "time (s)", "sine"}) EXPECT_NE(text.find(t), std::string::npos) << t << "\n" << text;
  // pdfimages lists its two header lines and no image.
  const std::string images = Output("pdfimages -list '" + path + "' 2>&1");
  int lines = 0;
  for (char c : images) lines += c == '\n';
  EXPECT_EQ(lines, 2) << images;
  // The curve's 41 points are path operators of the page: its drawing
  // through poppler's SVG output is made of paths.
  const std::string svg = Output("pdftocairo -svg '" + path + "' - 2>/dev/null");
  EXPECT_NE(svg.find("<path"), std::string::npos);
  EXPECT_EQ(svg.find("<image"), std::string::npos);
  const std::string info = Output("pdfinfo '" + path + "' 2>&1");
  EXPECT_NE(info.find("Error inside its band run 7"), std::string::npos) << info;
  EXPECT_NE(info.find("648 x 486 pts"), std::string::npos) << info;
}

// The SVG parses as XML, is an svg document and names its title.
TEST(ModernExport, SvgParsesAndHoldsTheTitle) {
  testsupport::TempDir dir;
  GraphSetup s = TitledGraph();
  const std::string path = dir.Host() + "/graph.svg";
  ASSERT_EQ(WriteInChild(s, PictureFormat::kSvg, path), "ok");
  const std::string out = Output(
      "python3 -c \"import sys, xml.etree.ElementTree as E; r = E.parse(sys.argv[1]).getroot(); "
      "ns = '{http://www.w3.org/2000/svg}'; print(r.tag == ns + 'svg', r.find(ns + 'title').text, "
      "len(r.findall('.//' + ns + 'path')) > 10)\" '" + path + "' 2>&1");
  EXPECT_EQ(out, "True Error inside its band run 7 True\n");
}

// A PNG of the export's size; a data file of the graph is never replaced.
TEST(ModernExport, PngOfItsSizeAndNoDataFileReplaced) {
  testsupport::TempDir dir;
  GraphSetup s = TitledGraph();
  const std::string path = dir.Host() + "/graph.png";
  ASSERT_EQ(WriteInChild(s, PictureFormat::kPng, path), "ok");
  const std::string png = testsupport::ReadFile(path);
  ASSERT_GT(png.size(), 24u);
  auto be32 = [&](size_t at) {
    return (uint32_t(uint8_t(png[at])) << 24) | (uint32_t(uint8_t(png[at + 1])) << 16) |
           (uint32_t(uint8_t(png[at + 2])) << 8) | uint8_t(png[at + 3]);
  };
  EXPECT_EQ(be32(16), uint32_t(kExportWidth));
  EXPECT_EQ(be32(20), uint32_t(kExportHeight));

  dir.Put("DATA.DAT", "1 2\n");
  std::string reason;
  EXPECT_FALSE(WriteGraphPicture(s, GraphLook::kModern, PictureFormat::kPdf, dir.Host() + "/DATA.DAT",
                                 {dir.Host() + "/DATA.DAT"}, reason));
  EXPECT_EQ(reason, "it is a data file of this graph");
  EXPECT_EQ(testsupport::ReadFile(dir.Host() + "/DATA.DAT"), "1 2\n");
  // The classic look is the graphics screen's frame: without one, no file.
  EXPECT_FALSE(WriteGraphPicture(s, GraphLook::kClassic, PictureFormat::kPdf, path + ".pdf", {}, reason));
  PictureFormat f;
  EXPECT_TRUE(ParsePictureFormat("SVG", f));
  EXPECT_EQ(f, PictureFormat::kSvg);
  EXPECT_FALSE(ParsePictureFormat("jpeg", f));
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

namespace graphing {
namespace {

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

}  // namespace
}  // namespace graphing

namespace graphing {
namespace {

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

}  // namespace
}  // namespace graphing

namespace graphing {
namespace {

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

}  // namespace
}  // namespace graphing

namespace graphing {
namespace {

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

namespace graphing {
namespace {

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

}  // namespace
}  // namespace graphing

namespace graphing {
namespace {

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

}  // namespace
}  // namespace graphing
