#include "graphing/plot_scene.h"

#include <algorithm>
#include <cmath>

#include "graphing/axes.h"
#include "graphing/rounding.h"
#include "graphing/ticks.h"
#include "graphing/transform.h"
#include "platform/graph.h"

namespace graphing {

namespace {

// The classic axes' rules (axes.cpp): ticks may stand this far beyond the
// right or top edge of the screen's plot area, none at a value above the
// high end.
constexpr int kOvershoot = 10;

// pixels / (high - low), also when the width lies beyond the largest double.
double Factor(double pixels, double low, double high) {
  const double width = high - low;
  if (std::isfinite(width)) return pixels / width;
  return (pixels / 2) / (high / 2 - low / 2);
}

PlotTransform TransformFor(const PlotRange& r, double W, double H) {
  PlotTransform t;
  t.xFactor = Factor(W, r.xLow, r.xHigh);
  t.xOrigin = -r.xLow * t.xFactor;
  t.yFactor = -Factor(H, r.yLow, r.yHigh);
  t.yOrigin = H - r.yLow * t.yFactor;
  return t;
}

bool NotAboveHigh(double value, double high, double unit) { return value <= high + 1.0E-9 * unit; }

// The multiples of step from low to high that the classic axis keeps: those
// whose pixel on the 640 x 480 screen lies within the area (or up to the
// overshoot beyond its high end), and not above the high end.
std::vector<double> Multiples(double low, double high, double step, double unit, bool xAxis) {
  const PlotArea a = ComputePlotArea(gfx::kWidth - 1, gfx::kHeight - 1);
  const PlotRange r{low, high, low, high};
  const PlotTransform t = TransformFor(r, a.W, a.H);
  std::vector<double> out;
  const double k0 = std::round(low / step), k1 = std::round(high / step);
  if (!std::isfinite(k0) || !std::isfinite(k1) || k1 < k0) return out;
  const double span = std::min(k1 - k0, static_cast<double>(kMaxTicksPerAxis));
  for (int i = 0; i <= static_cast<int>(span); ++i) {
    const double v = step * (k0 + i);
    bool inside;
    if (xAxis) {
      const int px = RoundToInt(t.xOrigin + v * t.xFactor);
      inside = px >= 0 && px <= a.W + kOvershoot;
    } else {
      const int py = RoundToInt(t.yOrigin + v * t.yFactor);
      inside = py >= -kOvershoot && py <= a.H;
    }
    if (inside && NotAboveHigh(v, high, unit)) out.push_back(v);
  }
  return out;
}

SceneAxis AxisOf(double low, double high, bool xAxis) {
  SceneAxis axis;
  const TickStep s = ChooseTickStepOfRange(low, high);
  axis.ticks = Multiples(low, high, s.unit, s.unit, xAxis);
  const std::vector<double> values = Multiples(low, high, s.step, s.unit, xAxis);
  const LabelFormat f = DistinctLabelFormat(ChooseLabelFormat(s.step), values);
  for (double v : values) {
    std::string text = FormatTickLabel(v, f.exponentForm, f.decimals);
    if (!text.empty() && text.front() == ' ') text.erase(0, 1);
    axis.labels.push_back({v, text});
  }
  return axis;
}

void SetAxes(PlotScene& scene, const PlotRange& range) {
  scene.range = SoundRange(range);
  scene.x = AxisOf(scene.range.xLow, scene.range.xHigh, true);
  scene.y = AxisOf(scene.range.yLow, scene.range.yHigh, false);
}

const std::vector<double>* Column(const GraphFile& f, int c) {
  if (c < 1 || c > f.columnCount || static_cast<size_t>(c) >= f.series.size()) return nullptr;
  return &f.series[c];
}

// The points of one curve as DrawCurves takes them: X from the counter or the
// time mark, the shorter series ending the curve, gaps breaking its lines;
// symbols at the first point and then strictly inside the Y range.
SceneCurve CurveOf(const GraphSetup& setup, const GraphFile& f, int p, int j) {
  SceneCurve c;
  c.file = p;
  c.curve = j;
  const std::vector<double>* ys = Column(f, f.plotColumn[j]);
  if (!ys || ys->empty()) return c;
  const std::vector<double>* xs = nullptr;
  size_t points = ys->size();
  if (f.timeMarkColumn > 0) {
    xs = Column(f, f.timeMarkColumn);
    if (!xs) return c;
    points = std::min(points, xs->size());
  }
  const double start = f.timeMarkColumn < 0 ? f.lineCount - 1.0 : 0.0;
  const double stepX = f.timeMarkColumn < 0 ? -1.0 : 1.0;
  auto xAt = [&](size_t i) { return xs ? (*xs)[i] : start + stepX * static_cast<double>(i); };
  const bool lines = setup.plotFormat != kSymbols, symbols = setup.plotFormat != kLines;
  const double yLow = setup.plotRange.yLow, yHigh = setup.plotRange.yHigh;
  bool first = true, broken = true;
  for (size_t i = 0; i < points; ++i) {
    const double x = xAt(i), y = (*ys)[i];
    if (std::isnan(x) || std::isnan(y)) {
      broken = true;
      continue;
    }
    if (lines) {
      if (broken) c.runs.emplace_back();
      c.runs.back().push_back({x, y});
    }
    broken = false;
    if (symbols && (first || (yLow < y && y < yHigh))) c.marks.push_back({x, y});
    first = false;
  }
  return c;
}

}  // namespace

PlotScene BuildDataScene(const GraphSetup& setup) {
  PlotScene scene;
  scene.format = setup.plotFormat;
  if (!setup.anyCurve) return scene;
  SetAxes(scene, setup.plotRange);
  scene.title1 = setup.titleLine1;
  scene.title2 = setup.titleLine2;
  scene.xLabel = setup.xAxisLabel;
  scene.yLabel = setup.yAxisLabel;
  for (int p = 1; p <= setup.openFiles && p <= kMaxGraphFiles; ++p) {
    const GraphFile& f = setup.files[p];
    if (!f.isOpen) continue;
    for (int j = 1; j <= kCurvesPerFile; ++j) {
      if (f.plotColumn[j] > 0) scene.curves.push_back(CurveOf(setup, f, p, j));
      if (!f.plotLabel[j].empty()) scene.legend.push_back({p, j, f.plotLabel[j]});
    }
  }
  return scene;
}

PlotScene BuildResultScene(int kind, int count, double yTop, const Samples& samples) {
  PlotScene scene;
  count = std::clamp(count, 0, kSampleCount);
  PlotRange r;
  if (kind == kAutocorrelationGraph) r = {0.0, count + 1.0, -1.0, 1.0};
  else r = {-1.0, static_cast<double>(count), 0.0, yTop};
  SetAxes(scene, r);
  scene.stemGraph = true;
  scene.zeroFrom = 0.0;
  scene.zeroTo = count + 1.0;
  for (int i = 0; i < count; ++i) scene.stems.push_back({static_cast<double>(i), samples[i]});
  return scene;
}

ScenePlacement PlaceScene(const PlotScene& scene, double width, double height) {
  ScenePlacement p;
  p.area = ComputePlotArea(RoundToInt(width) - 1, RoundToInt(height) - 1);
  p.t = TransformFor(scene.range, p.area.W, p.area.H);
  return p;
}

}  // namespace graphing
