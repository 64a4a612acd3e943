#include "graphing/axes.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "graphing/layer.h"
#include "graphing/rounding.h"
#include "graphing/ticks.h"
#include "graphing/transform.h"
#include "platform/graph.h"

namespace graphing {

namespace {

constexpr int kTickLength = 5;
constexpr int kLabelGap = 10;
constexpr int kOvershoot = 10;  // ticks may stand this far beyond the right or top edge

// Calls f(k) for k = round(low / step) .. round(high / step), ascending, at
// most kMaxTicksPerAxis + 1 times. The indices are reals, so no width of
// integer limits them.
template <typename F>
void ForEachMultiple(double low, double high, double step, F f) {
  double k0 = std::round(low / step), k1 = std::round(high / step);
  if (!std::isfinite(k0) || !std::isfinite(k1) || k1 < k0) return;
  double span = std::min(k1 - k0, static_cast<double>(kMaxTicksPerAxis));
  for (int i = 0; i <= static_cast<int>(span); ++i) f(k0 + i);
}

// u k <= high, with room for the rounding of u k: a tick exactly on the high
// end is drawn.
bool NotAboveHigh(double value, double high, double unit) { return value <= high + 1.0E-9 * unit; }

}  // namespace

void DrawAxes(const PlotRange& range) {
  const PlotRange r = SoundRange(range);
  const PlotArea& a = graph.area;
  const PlotTransform& t = graph.transform;
  DualSetViewPort(a.x1, a.y1, a.x2, a.y2, false);

  const TickStep xs = ChooseTickStepOfRange(r.xLow, r.xHigh);
  const TickStep ys = ChooseTickStepOfRange(r.yLow, r.yHigh);

  // The values that get a label, so that no two neighbours read the same.
  std::vector<double> xValues, yValues;
  ForEachMultiple(r.xLow, r.xHigh, xs.step, [&](double k) {
    int px = RoundToInt(t.xOrigin + xs.step * k * t.xFactor);
    if (px >= 0 && px <= a.W + kOvershoot && NotAboveHigh(xs.step * k, r.xHigh, xs.unit))
      xValues.push_back(xs.step * k);
  });
  ForEachMultiple(r.yLow, r.yHigh, ys.step, [&](double k) {
    int py = RoundToInt(t.yOrigin + ys.step * k * t.yFactor);
    if (py >= -kOvershoot && py <= a.H && NotAboveHigh(ys.step * k, r.yHigh, ys.unit))
      yValues.push_back(ys.step * k);
  });
  const LabelFormat xf = DistinctLabelFormat(ChooseLabelFormat(xs.step), xValues);
  const LabelFormat yf = DistinctLabelFormat(ChooseLabelFormat(ys.step), yValues);

  DualSetTextJustify(gfx::kCenterText, gfx::kTopText);
  ForEachMultiple(r.xLow, r.xHigh, xs.unit, [&](double k) {
    int px = RoundToInt(t.xOrigin + xs.unit * k * t.xFactor);
    if (px >= 0 && px <= a.W + kOvershoot && NotAboveHigh(xs.unit * k, r.xHigh, xs.unit)) {
      DualMoveTo(px, a.H);
      DualLineTo(px, a.H + kTickLength);
    }
  });
  ForEachMultiple(r.xLow, r.xHigh, xs.step, [&](double k) {
    int px = RoundToInt(t.xOrigin + xs.step * k * t.xFactor);
    if (px >= 0 && px <= a.W + kOvershoot && NotAboveHigh(xs.step * k, r.xHigh, xs.unit))
      DualOutTextXY(px, a.H + kLabelGap, FormatTickLabel(xs.step * k, xf.exponentForm, xf.decimals));
  });

  DualSetTextJustify(gfx::kRightText, gfx::kCenterText);
  ForEachMultiple(r.yLow, r.yHigh, ys.unit, [&](double k) {
    int py = RoundToInt(t.yOrigin + ys.unit * k * t.yFactor);
    if (py >= -kOvershoot && py <= a.H && NotAboveHigh(ys.unit * k, r.yHigh, ys.unit)) {
      DualMoveTo(0, py);
      DualLineTo(-kTickLength, py);
    }
  });
  ForEachMultiple(r.yLow, r.yHigh, ys.step, [&](double k) {
    int py = RoundToInt(t.yOrigin + ys.step * k * t.yFactor);
    if (py >= -kOvershoot && py <= a.H && NotAboveHigh(ys.step * k, r.yHigh, ys.unit))
      DualOutTextXY(-kLabelGap, py, FormatTickLabel(ys.step * k, yf.exponentForm, yf.decimals));
  });

  DualSetViewPort(a.x1, a.y1, a.x2, a.y2, true);
}

}  // namespace graphing
