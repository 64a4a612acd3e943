// A headless graphics screen for the pixel tests of the graphs, and the
// layout of the plot area worked out from its rules (margins of 7 % of the
// largest coordinates; the area from (2 mx, my) to (MX - mx, MY - 4 my)),
// independently of the code under test.
#pragma once

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "graphing/graphics.h"
#include "graphing/layer.h"
#include "graphing/plot.h"
#include "graphing/ranges.h"
#include "graphing/state.h"
#include "platform/graph.h"
#include "platform/headless.h"
#include "support/temp_dir.h"

namespace graphing::testing_frame {

inline int Round(double v) { return static_cast<int>(std::lround(v)); }

struct Layout {
  int MX = 639, MY = 479;
  int mx = Round(0.07 * 639), my = Round(0.07 * 479);
  int x1 = 2 * mx, y1 = my, x2 = MX - mx, y2 = MY - 4 * my;
  int W = x2 - x1, H = y2 - y1;
};

// The data-to-pixel rule for a range, in absolute frame coordinates.
struct Mapping {
  Layout L;
  double xLow, xHigh, yLow, yHigh;
  int X(double x) const {
    double f = L.W / (xHigh - xLow);
    return L.x1 + Round(-xLow * f + x * f);
  }
  int Y(double y) const {
    double f = -L.H / (yHigh - yLow);
    return L.y1 + Round(L.H - yLow * f + y * f);
  }
};

// The point a text was anchored at, read back from its box with the given
// justification (left: its left edge; right: one past its right edge;
// centre: the middle; top: its top; bottom: one past its bottom).
inline int AnchorX(const gfx::TextItem& t, int horiz) {
  if (horiz == gfx::kLeftText) return t.left;
  if (horiz == gfx::kRightText) return t.right + 1;
  return (t.left + t.right + 1) / 2;
}
inline int AnchorY(const gfx::TextItem& t, int vert) {
  if (vert == gfx::kTopText) return t.top;
  if (vert == gfx::kBottomText) return t.bottom + 1;
  return (t.top + t.bottom + 1) / 2;
}

// The texts drawn so far in one colour, in the order they were drawn.
inline std::vector<gfx::TextItem> TextsIn(int colour) {
  std::vector<gfx::TextItem> out;
  for (const gfx::TextItem& t : gfx::TextItems())
    if (t.colour == colour) out.push_back(t);
  return out;
}

inline int Shown(int x, int y) { return gfx::ShownColour(x, y); }

// Pixels of a colour outside the plot area (frame edges included in the area).
inline int CountOutsideArea(const Layout& L, int colour) {
  int n = 0;
  for (int y = 0; y <= L.MY; ++y)
    for (int x = 0; x <= L.MX; ++x) {
      bool inside = x >= L.x1 && x <= L.x2 && y >= L.y1 && y <= L.y2;
      if (!inside && Shown(x, y) == colour) ++n;
    }
  return n;
}

// Fills column c of file p with values and the 5 % widened range a reading
// of the file leaves.
inline void Column(GraphSetup& s, int p, int c, std::vector<double> v) {
  GraphFile& f = s.files[p];
  double lo = 1e25, hi = -1e25;
  for (double x : v) {
    lo = std::min(lo, x);
    hi = std::max(hi, x);
  }
  f.low[c] = lo - 0.05 * (hi - lo);
  f.high[c] = hi + 0.05 * (hi - lo);
  f.lineCount = std::max(f.lineCount, static_cast<int>(v.size()));
  f.series[c] = std::move(v);
}

inline void OpenFile(GraphSetup& s, int p, int columns) {
  s.files[p].isOpen = true;
  PrepareColumns(s.files[p], columns);
  s.openFiles = std::max(s.openFiles, p);
}

inline void Manual(GraphSetup& s, double xl, double xh, double yl, double yh) {
  s.xAuto = s.yAuto = false;
  s.manualXLow = xl;
  s.manualXHigh = xh;
  s.manualYLow = yl;
  s.manualYHigh = yh;
}

// Clears the whole frame and selects the plot area again, for a test that
// draws one graph after another.
inline void ClearFrame(const Layout& L) {
  gfx::SetViewPort(0, 0, L.MX, L.MY, true);
  gfx::ClearViewPort();
  gfx::SetViewPort(L.x1, L.y1, L.x2, L.y2, true);
}

// Draws curve A of one file, the values y at x = 0, 1, ..., in a format, on
// axes from 0 to 10 both ways.
inline void DrawOneCurve(const std::vector<double>& y, PlotFormat format) {
  GraphSetup s;
  OpenFile(s, 1, 1);
  Column(s, 1, 1, y);
  s.files[1].plotColumn[1] = 1;
  s.plotFormat = format;
  Manual(s, 0, 10, 0, 10);
  ComputeAxisRanges(s);
  DrawDataGraph(s);
}

class GraphFrame : public ::testing::Test {
 protected:
  void SetUp() override {
    con::headless::Start();
    ResetDrawingLayer();
    bool print = false;
    OpenGraphics(print);
  }
  void TearDown() override { CloseGraphics(); }
  Layout L;
};

// A headless console with the printer files in a folder of the test's own,
// current while the test runs (so that a FILE destination of no folder lands
// there): DEFFONT.GLF as shipped and the PRINTER.CFG given.
class PrinterFolder : public ::testing::Test {
 protected:
  explicit PrinterFolder(std::string config) : config_(std::move(config)) {}
  void SetUp() override {
    dir.Put("DEFFONT.GLF", testsupport::ReadFile(std::string(ESTIMO_SOURCE_DIR) + "/share/DEFFONT.GLF"));
    dir.Put("PRINTER.CFG", config_);
    SetPrinterFilesDirectory(dir.Host());
    con::headless::Start();
    ResetDrawingLayer();
  }
  void TearDown() override {
    CloseGraphics();
    SetPrinterFilesDirectory("");
  }
  testsupport::TempDir dir;
  Layout L;

 private:
  std::string config_;
};

}  // namespace graphing::testing_frame
