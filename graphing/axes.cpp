#include "graphing/axes.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "graphing/curve_tables.h"
#include "graphing/layer.h"
#include "graphing/rounding.h"
#include "graphing/transform.h"
#include "platform/graph.h"
#include "platform/printkit.h"

namespace graphing {

namespace {

constexpr int kTickLength = 5;
constexpr int kLabelGap = 10;
constexpr int kOvershoot = 10;  // ticks may stand this far beyond the right or top edge
constexpr int kCharWidth = 8;   // the 8 x 8 font
constexpr int kXLabelSpace = kCharWidth;  // pixels between neighbouring X labels
constexpr int kYLabelSpace = 2;           // between neighbouring Y labels
// The common part of the X labels: its top this far below the bottom edge
// (a row under the labels); of the Y labels: its bottom this far above the
// top edge, over the highest label that may stand 10 pixels above it.
constexpr int kXCommonRow = kLabelGap + 12;
constexpr int kYCommonRow = 16;
constexpr int kYCommonLeft = 8;  // from the picture's left edge
constexpr int kDotSpacing = 4;   // pixels from one grid dot to the next

int TextPixels(const std::string& text) { return kCharWidth * static_cast<int>(text.size()); }

int PixelX(double at) { return RoundToInt(graph.transform.xOrigin + at * graph.transform.xFactor); }
int PixelY(double at) { return RoundToInt(graph.transform.yOrigin + at * graph.transform.yFactor); }

// A dotted line from (x0, y0) to (x1, y1), horizontal or vertical: dots on
// the screen, a dotted line on the page.
void DottedLine(int x0, int y0, int x1, int y1) {
  {
    OneTarget screen(true);
    const int n = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
    for (int i = 0; i <= n; i += kDotSpacing) {
      const int x = x0 + (x1 - x0) * i / std::max(1, n), y = y0 + (y1 - y0) * i / std::max(1, n);
      DualMoveTo(x, y);
      DualLineTo(x, y);
    }
  }
  OneTarget page(false);
  DualSetLinePattern(kGridPattern);
  DualMoveTo(x0, y0);
  DualLineTo(x1, y1);
  DualSetLinePattern(prn::kSolidPattern);
}

void DrawGrid(const AxesPlan& plan) {
  const PlotArea& a = graph.area;
  DualSetColor(kGridColour);
  for (const AxisLabel& l : plan.x.labels) {
    const int px = PixelX(l.at);
    if (px > 0 && px < a.W) DottedLine(px, 1, px, a.H - 1);
  }
  for (const AxisLabel& l : plan.y.labels) {
    const int py = PixelY(l.at);
    if (py > 0 && py < a.H) DottedLine(1, py, a.W - 1, py);
  }
  DualSetColor(kDrawingColour);
}

}  // namespace

AxesPlan PlanClassicAxes(const PlotRange& range, const AxisOptions& options) {
  const PlotRange r = SoundRange(range);
  const PlotArea& a = graph.area;
  LabelRoom x;
  x.along = [](double at) { return static_cast<double>(PixelX(at)); };
  x.width = TextPixels;
  x.length = a.W;
  x.overshoot = kOvershoot;
  x.stacked = false;
  x.first = -a.x1;                 // the picture's left edge
  x.last = gfx::GetMaxX() - a.x1;  // its right edge
  x.gap = kXLabelSpace;
  LabelRoom y = x;
  const int H = a.H;
  // In doubles: a pixel far off the screen is held at the ends of int.
  y.along = [H](double at) { return static_cast<double>(H) - static_cast<double>(PixelY(at)); };
  y.length = a.H;
  y.stacked = true;
  y.last = a.x1 - kLabelGap;  // the room left of the frame
  y.gap = kYLabelSpace;
  return {PlanAxis(options.xScale, r.xLow, r.xHigh, x), PlanAxis(options.yScale, r.yLow, r.yHigh, y)};
}

void DrawAxes(const PlotRange& range, const AxisOptions& options) {
  const PlotArea& a = graph.area;
  const AxesPlan plan = PlanClassicAxes(range, options);
  if (options.grid) DrawGrid(plan);
  DualSetViewPort(a.x1, a.y1, a.x2, a.y2, false);

  for (double at : plan.x.minor) {
    const int px = PixelX(at);
    DualMoveTo(px, a.H);
    DualLineTo(px, a.H + kTickLength);
  }
  DualSetTextJustify(gfx::kCenterText, gfx::kTopText);
  for (const AxisLabel& l : plan.x.labels) DualOutTextXY(PixelX(l.at), a.H + kLabelGap, l.text);
  DualSetTextJustify(gfx::kRightText, gfx::kTopText);
  DualOutTextXY(a.W, a.H + kXCommonRow, plan.x.common);

  for (double at : plan.y.minor) {
    const int py = PixelY(at);
    DualMoveTo(0, py);
    DualLineTo(-kTickLength, py);
  }
  DualSetTextJustify(gfx::kRightText, gfx::kCenterText);
  for (const AxisLabel& l : plan.y.labels) DualOutTextXY(-kLabelGap, PixelY(l.at), l.text);
  DualSetTextJustify(gfx::kLeftText, gfx::kBottomText);
  DualOutTextXY(kYCommonLeft - a.x1, -kYCommonRow, plan.y.common);

  DualSetViewPort(a.x1, a.y1, a.x2, a.y2, true);
}

}  // namespace graphing
