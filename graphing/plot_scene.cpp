#include "graphing/plot_scene.h"

#include <algorithm>
#include <cmath>

#include "graphing/axes_scale.h"
#include "graphing/modern_look.h"
#include "graphing/rounding.h"
#include "graphing/ticks_plan.h"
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

// The axes planned as the classic look plans them (PlanClassicAxes), on the
// plot area of the 640 x 480 screen and its 8 x 8 font, so that the scene
// holds the classic look's ticks and labels; its own font is narrower, so
// labels that stand apart there stand apart in the modern look too.
constexpr int kCharWidth = 8, kLabelGap = 10, kXLabelSpace = 8, kYLabelSpace = 2;

SceneAxis SceneAxisOf(const AxisTicks& plan) {
  SceneAxis axis;
  axis.ticks = plan.minor;
  for (const AxisLabel& l : plan.labels) {
    std::string text = l.text;
    if (!text.empty() && text.front() == ' ') text.erase(0, 1);
    axis.labels.push_back({l.at, text});
  }
  axis.common = plan.common;
  return axis;
}

void SetAxes(PlotScene& scene, const PlotRange& range, const AxisOptions& options) {
  scene.range = SoundRange(range);
  scene.grid = options.grid;
  const PlotRange& r = scene.range;
  const PlotArea a = ComputePlotArea(gfx::kWidth - 1, gfx::kHeight - 1);
  const PlotTransform t = TransformFor(r, a.W, a.H);
  LabelRoom x;
  x.along = [t](double at) { return static_cast<double>(RoundToInt(t.xOrigin + at * t.xFactor)); };
  x.width = [](const std::string& text) { return kCharWidth * static_cast<int>(text.size()); };
  x.length = a.W;
  x.overshoot = kOvershoot;
  x.stacked = false;
  x.first = -a.x1;
  x.last = gfx::kWidth - 1 - a.x1;
  x.gap = kXLabelSpace;
  LabelRoom y = x;
  y.along = [t, a](double at) { return a.H - static_cast<double>(RoundToInt(t.yOrigin + at * t.yFactor)); };
  y.length = a.H;
  y.stacked = true;
  y.last = a.x1 - kLabelGap;
  y.gap = kYLabelSpace;
  scene.x = SceneAxisOf(PlanAxis(options.xScale, r.xLow, r.xHigh, x));
  scene.y = SceneAxisOf(PlanAxis(options.yScale, r.yLow, r.yHigh, y));
}

const std::vector<double>* Column(const GraphFile& f, int c) {
  if (c < 1 || c > f.columnCount || static_cast<size_t>(c) >= f.series.size()) return nullptr;
  return &f.series[c];
}

// The points of one curve as DrawCurves takes them: X from the counter or the
// time mark, the shorter series ending the curve, gaps and the frequency
// axis's turn from the positive to the negative half breaking its lines;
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
  const AxisOptions& o = setup.axes;
  auto rawX = [&](size_t i) { return xs ? (*xs)[i] : start + stepX * static_cast<double>(i); };
  auto xAt = [&](size_t i) { return XOnAxis(o, f, rawX(i)); };
  // On a frequency axis a line does not join the two halves of the indices.
  const double n = static_cast<double>(f.lineCount);
  auto wraps = [&](size_t i) {
    return o.sampleInterval > 0.0 && i > 0 && UpperHalf(rawX(i), n) != UpperHalf(rawX(i - 1), n);
  };
  const bool lines = setup.plotFormat != kSymbols, symbols = setup.plotFormat != kLines;
  const double yLow = setup.plotRange.yLow, yHigh = setup.plotRange.yHigh;
  bool first = true, broken = true;
  for (size_t i = 0; i < points; ++i) {
    const double x = xAt(i), y = ToAxis(o.yScale, (*ys)[i]);
    if (std::isnan(x) || std::isnan(y)) {
      broken = true;
      continue;
    }
    if (lines) {
      if (broken || wraps(i)) c.runs.emplace_back();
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
  SetAxes(scene, setup.plotRange, setup.axes);
  scene.title1 = setup.titleLine1;
  scene.title2 = setup.titleLine2;
  scene.xLabel = setup.xAxisLabel;
  scene.yLabel = setup.yAxisLabel;
  if (setup.axes.sampleInterval > 0.0 && scene.xLabel.empty()) scene.xLabel = kFrequencyLabel;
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
  const AxisOptions& o = graph.resultAxes;
  bool frequency = false;
  const PlotRange r = ResultGraphRange(kind, count, yTop, samples, frequency);
  SetAxes(scene, r, o);
  if (frequency) scene.xLabel = kFrequencyLabel;
  scene.stemGraph = true;
  const bool plain = !frequency && o.xScale == AxisScale::kLinear && o.yScale == AxisScale::kLinear;
  const bool logY = o.yScale == AxisScale::kLogarithmic;
  // The zero line where the value axis has a 0; stems from it, or from the
  // bottom of a logarithmic axis.
  scene.zeroLine = !logY;
  scene.zeroFrom = plain ? 0.0 : scene.range.xLow;
  scene.zeroTo = plain ? count + 1.0 : scene.range.xHigh;
  scene.stemBase = logY ? scene.range.yLow : 0.0;
  for (int i = 0; i < count; ++i) {
    const double x = ResultStemX(frequency, count, i), y = ToAxis(o.yScale, samples[i]);
    if (!std::isnan(x) && !std::isnan(y)) scene.stems.push_back({x, y});
  }
  return scene;
}

ScenePlacement PlaceClassic(const PlotScene& scene) {
  ScenePlacement p;
  p.area = ComputePlotArea(gfx::kWidth - 1, gfx::kHeight - 1);
  p.t = TransformFor(scene.range, p.area.W, p.area.H);
  return p;
}

ScenePlacement PlaceScene(const PlotScene& scene, double width, double height) {
  const ScenePlacement classic = PlaceClassic(scene);
  ScenePlacement p;
  p.area = ModernPlotArea(scene, width, height);
  // The affine map from the classic plot area onto this one.
  const double sx = static_cast<double>(p.area.W) / classic.area.W, sy = static_cast<double>(p.area.H) / classic.area.H;
  p.t.xFactor = classic.t.xFactor * sx;
  p.t.xOrigin = classic.t.xOrigin * sx;
  p.t.yFactor = classic.t.yFactor * sy;
  p.t.yOrigin = classic.t.yOrigin * sy;
  return p;
}

}  // namespace graphing
