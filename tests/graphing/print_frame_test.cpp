// Every printer family at every resolution and in both orientations prints
// the whole frame of a graph: a stem graph drawn through OpenGraphics has
// its four frame edges on the page, each a line of black dots from corner to
// corner, at the dots where the plot area's edges land on a page of the
// configured size and density. The page sizes and densities come from the
// printer table of the system, written out here; the plot area from its
// margins of 7 % of the screen's largest coordinates.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>

#include "graphing/graphics.h"
#include "graphing/layer.h"
#include "graphing/plot.h"
#include "graphing/state.h"
#include "platform/headless.h"
#include "platform/printkit.h"
#include "support/temp_dir.h"

namespace graphing {
namespace {

namespace hl = con::headless;

struct Family {
  const char* keyword;
  // Dots per inch across x along the paper feed, for low, medium, high.
  int across[3], along[3];
};
constexpr Family kFamilies[] = {
    {"EPSON9", {60, 120, 240}, {72, 72, 72}},      {"EPSONMX", {60, 120, 0}, {72, 72, 0}},
    {"EPSONRX", {60, 120, 240}, {72, 72, 72}},     {"EPSONFX", {60, 120, 240}, {72, 72, 72}},
    {"EPSONLX", {60, 120, 240}, {72, 72, 72}},     {"EPSONLQ", {60, 120, 180}, {60, 60, 180}},
    {"IBMPRO", {60, 120, 240}, {72, 72, 72}},      {"IBMQUIET", {60, 120, 240}, {60, 120, 240}},
    {"NEC24", {60, 120, 360}, {60, 60, 180}},      {"TOSHIBA24", {180, 180, 360}, {180, 180, 180}},
    {"HPLASERJET", {75, 150, 300}, {75, 150, 300}}, {"HPDESKJET", {75, 150, 300}, {75, 150, 300}},
    {"PDF", {300, 300, 300}, {300, 300, 300}},     {"PNG", {75, 150, 300}, {75, 150, 300}},
};
const char* const kResolutions[] = {"LOW RESOLUTION", "MEDIUM RESOLUTION", "HIGH RESOLUTION"};
const char* const kOrientations[] = {"PORTRAIT", "LANDSCAPE"};

int Round(double v) { return static_cast<int>(std::lround(v)); }

// The dots of a line from (x, y0) down to (x, y1) that are not black.
int MissingDown(const prn::PageImage& p, int x, int y0, int y1) {
  int n = 0;
  for (int y = y0; y <= y1; ++y) n += !p.Dot(x, y);
  return n;
}
int MissingAcross(const prn::PageImage& p, int y, int x0, int x1) {
  int n = 0;
  for (int x = x0; x <= x1; ++x) n += !p.Dot(x, y);
  return n;
}

TEST(PrintedFrame, AllFourEdgesOnEveryFamilyResolutionAndOrientation) {
  testsupport::TempDir dir;
  dir.Put("DEFFONT.GLF", testsupport::ReadFile(std::string(ESTIMO_SOURCE_DIR) + "/share/DEFFONT.GLF"));
  SetPrinterFilesDirectory(dir.Host());
  std::array<double, kSampleCount> samples{};
  for (int i = 0; i < 8; ++i) samples[i] = 0.25 * (i + 1);
  // The plot area of a 640 x 480 screen.
  const int mx = Round(0.07 * 639), my = Round(0.07 * 479);
  const int x1 = 2 * mx, y1 = my, x2 = 639 - mx, y2 = 479 - 4 * my;
  int printed = 0;
  for (const Family& f : kFamilies) {
    for (int r = 0; r < 3; ++r) {
      for (int o = 0; o < 2; ++o) {
        SCOPED_TRACE(testing::Message() << f.keyword << " / " << kResolutions[r] << " / "
                                        << kOrientations[o]);
        dir.Put("PRINTER.CFG", std::string(f.keyword) + "\n" + kResolutions[r] + "\n" +
                                   kOrientations[o] + "\nFILE page.out\n");
        hl::Start();
        ResetDrawingLayer();
        bool print = true;
        OpenGraphics(print);
        if (f.across[r] == 0) {  // the one mode the kit refuses
          EXPECT_FALSE(print);
          CloseGraphics();
          continue;
        }
        ASSERT_TRUE(print);
        DrawResultGraph(kDftGraph, 8, 2.1, samples);
        const prn::PageImage& page = prn::Page();
        // Portrait: the graph's width runs across the paper; landscape: along it.
        const double inchesW = o == 0 ? 7.0 : 9.0, inchesH = o == 0 ? 6.0 : 7.0;
        const int dpiW = o == 0 ? f.across[r] : f.along[r];
        const int dpiH = o == 0 ? f.along[r] : f.across[r];
        ASSERT_EQ(page.width, Round(inchesW * dpiW));
        ASSERT_EQ(page.height, Round(inchesH * dpiH));
        const double xs = (page.width - 1) / 639.0, ys = (page.height - 1) / 479.0;
        const int left = Round(x1 * xs), right = Round(x2 * xs);
        const int top = Round(y1 * ys), bottom = Round(y2 * ys);
        EXPECT_EQ(MissingDown(page, left, top, bottom), 0) << "left edge at " << left;
        EXPECT_EQ(MissingDown(page, right, top, bottom), 0) << "right edge at " << right;
        EXPECT_EQ(MissingAcross(page, top, left, right), 0) << "top edge at " << top;
        EXPECT_EQ(MissingAcross(page, bottom, left, right), 0) << "bottom edge at " << bottom;
        // Nothing of the frame stands outside it: the dot beyond each edge,
        // half way along it, is white (the pen is at most 2 dots wide at
        // these densities, drawn right and down of its line).
        const int midX = (left + right) / 2, midY = (top + bottom) / 2;
        EXPECT_FALSE(page.Dot(left - 1, midY));
        EXPECT_FALSE(page.Dot(midX, top - 1));
        PrintAndClosePage();
        EXPECT_TRUE(prn::PageLastPrint().printed) << prn::PageLastPrint().reason;
        CloseGraphics();
        ++printed;
      }
    }
  }
  EXPECT_EQ(printed, 82);  // 14 families x 3 resolutions x 2 orientations, less the refused mode
  SetPrinterFilesDirectory("");
}

}  // namespace
}  // namespace graphing
