/*
 * Turns data points into viewport pixels and hands the moves and lines to the Dual calls.
 * graph.area must be filled before SetPlotTransform, and that must run before MoveToData or
 * LineToData, which read the factors it leaves in graph.transform. The unrounded pen in graph.penX
 * and graph.penY links the calls: each line starts where the previous call ended, even when that
 * point lay far outside. Lines with both ends inside the guard box are drawn directly, the others
 * are clipped first.
 */
#include "graphing/transform.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "graphing/layer.h"
#include "graphing/rounding.h"

namespace graphing {

namespace {

struct Box {
  double left, top, right, bottom;
};

Box GuardBox() {
  return {-double(kPixelGuard), -double(kPixelGuard), double(graph.area.W) + kPixelGuard,
          double(graph.area.H) + kPixelGuard};
}

// A NaN coordinate fails every comparison and so counts as outside.
bool Inside(const Box& b, double x, double y) {
  return x >= b.left && x <= b.right && y >= b.top && y <= b.bottom;
}

double Clamp(double v, double lo, double hi) {
  if (std::isnan(v)) return 0.0;
  return std::clamp(v, lo, hi);
}

// Liang-Barsky: cuts the segment (x0, y0)-(x1, y1) to the box; false when
// nothing of it lies inside.
bool ClipToBox(const Box& b, double& x0, double& y0, double& x1, double& y1) {
  double dx = x1 - x0, dy = y1 - y0;
  double t0 = 0.0, t1 = 1.0;
  // For each edge, the point at parameter t is inside while p * t <= q; a negative p means the
  // segment is entering there, a positive one leaving. With left = -16384, x0 = -32768 and dx =
  // 32768, r is 0.5, so t0 cuts away the first half.
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {x0 - b.left, b.right - x0, y0 - b.top, b.bottom - y0};
  for (int i = 0; i < 4; ++i) {
    if (p[i] == 0.0) {
      if (q[i] < 0.0) return false;
      continue;
    }
    double r = q[i] / p[i];
    if (p[i] < 0.0) t0 = std::max(t0, r);
    else t1 = std::min(t1, r);
    if (t0 > t1) return false;
  }
  double sx = x0, sy = y0;
  x0 = sx + t0 * dx;
  y0 = sy + t0 * dy;
  x1 = sx + t1 * dx;
  y1 = sy + t1 * dy;
  // An overflowed dx or dy gives infinities or NaN here, which must not reach the rounding.
  return std::isfinite(x0) && std::isfinite(y0) && std::isfinite(x1) && std::isfinite(y1);
}

void MoveToPixel(const Box& b, double px, double py) {
  DualMoveTo(RoundToInt(Clamp(px, b.left, b.right)), RoundToInt(Clamp(py, b.top, b.bottom)));
}

// A line with an end beyond the guard: cut it there first.
[[gnu::noinline]] void LineToFarPixel(const Box& b, double x0, double y0, double x1, double y1) {
  bool startInside = Inside(b, x0, y0), endInside = Inside(b, x1, y1);
  if (ClipToBox(b, x0, y0, x1, y1)) {
    // The library's position is the clamped start, which need not lie on the line, so move to the
    // entry point first.
    if (!startInside) DualMoveTo(RoundToInt(x0), RoundToInt(y0));
    DualLineTo(RoundToInt(x1), RoundToInt(y1));
  }
  if (!endInside) MoveToPixel(b, graph.penX, graph.penY);
}

double PixelX(double x) { return graph.transform.xOrigin + x * graph.transform.xFactor; }
double PixelY(double y) { return graph.transform.yOrigin + y * graph.transform.yFactor; }

}  // namespace

// For maxX = 639 and maxY = 479 the margins are 45 and 34, giving corners (90, 34) and (594, 343),
// W = 504 and H = 309.
PlotArea ComputePlotArea(int maxX, int maxY) {
  int mx = RoundToInt(0.07 * maxX);
  int my = RoundToInt(0.07 * maxY);
  PlotArea a;
  a.x1 = 2 * mx;
  a.y1 = my;
  a.x2 = maxX - mx;
  a.y2 = maxY - 4 * my;
  a.W = a.x2 - a.x1;
  a.H = a.y2 - a.y1;
  return a;
}

void SoundAxis(double& low, double& high) {
  constexpr double kLargest = std::numeric_limits<double>::max();
  // An end beyond the largest double (a range widened past it) is held there.
  low = std::clamp(low, -kLargest, kLargest);
  high = std::clamp(high, -kLargest, kLargest);
  // A NaN end leaves the axis unwidened.
  if (std::isnan(low) || std::isnan(high)) return;
  if (high < low) std::swap(low, high);
  if (high > low) return;
  double v = low;
  double d = v == 0.0 ? 1.0 : 0.1 * std::fabs(v);
  if (!(v + d > v - d)) d = 1.0;  // 10 % of a subnormal value vanishes
  low = std::max(v - d, -kLargest);
  high = std::min(v + d, kLargest);
}

PlotRange SoundRange(PlotRange r) {
  SoundAxis(r.xLow, r.xHigh);
  SoundAxis(r.yLow, r.yHigh);
  return r;
}

namespace {

// pixels / (high - low), also when the width lies beyond the largest double.
double Factor(double pixels, double low, double high) {
  // From -1.7E+308 to 1.7E+308 the width is infinite and the factor would become 0; halving both
  // pixels and width keeps the quotient.
  const double width = high - low;
  if (std::isfinite(width)) return pixels / width;
  return (pixels / 2) / (high / 2 - low / 2);
}

}  // namespace

void SetPlotTransform(const PlotRange& range) {
  PlotRange r = SoundRange(range);
  PlotTransform& t = graph.transform;
  const double W = graph.area.W, H = graph.area.H;
  t.xFactor = Factor(W, r.xLow, r.xHigh);
  t.xOrigin = -r.xLow * t.xFactor;
  // Negative because pixel rows grow downward: for 0 to 10 with H = 309 the factor is -30.9, so 10
  // lands on row 0.
  t.yFactor = -Factor(H, r.yLow, r.yHigh);
  t.yOrigin = H - r.yLow * t.yFactor;
  DualRectangle(0, 0, graph.area.W, graph.area.H);
}

void MoveToData(double x, double y) {
  graph.penX = PixelX(x);
  graph.penY = PixelY(y);
  MoveToPixel(GuardBox(), graph.penX, graph.penY);
}

void LineToData(double x, double y) {
  const Box b = GuardBox();
  const double x0 = graph.penX, y0 = graph.penY;
  const double x1 = PixelX(x), y1 = PixelY(y);
  // Stored before drawing, because LineToFarPixel reads the pen as the new end point; the old one
  // is already in x0 and y0.
  graph.penX = x1;
  graph.penY = y1;
  if (Inside(b, x0, y0) && Inside(b, x1, y1)) DualLineTo(RoundToInt(x1), RoundToInt(y1));
  else LineToFarPixel(b, x0, y0, x1, y1);
}

}  // namespace graphing
