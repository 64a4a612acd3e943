#include "graphing/plot.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "graphing/axes.h"
#include "graphing/axes_scale.h"
#include "graphing/curve_tables.h"
#include "graphing/curves.h"
#include "graphing/layer.h"
#include "graphing/legend.h"
#include "graphing/rounding.h"
#include "graphing/transform.h"
#include "platform/graph.h"

namespace graphing {

namespace {

constexpr double kWiden = 0.05;  // of a logarithmic extent, at each end

// The words under the X axis of a frequency axis without a label of its own,
// where the X-axis label stands.
void LabelFrequencyAxis() {
  const PlotArea& a = graph.area;
  const double MX = gfx::GetMaxX(), MY = gfx::GetMaxY();
  DualSetColor(kTitleColour);
  DualSetViewPort(a.x1, a.y1, a.x2, a.y2, false);
  DualSetTextJustify(gfx::kRightText, gfx::kBottomText);
  DualMoveTo(RoundToInt(0.8 * MX), RoundToInt(0.73 * MY));
  DualOutText(kFrequencyLabel);
  DualSetViewPort(a.x1, a.y1, a.x2, a.y2, true);
  DualSetColor(kDrawingColour);
}

// The view's bottom row, when points had no place on a logarithmic axis.
void TellGaps(long gaps) {
  if (gaps > 0) gfx::WriteStatusLine(GapsLine(gaps));
}

// Where stem i of a result graph stands on the X axis.
double StemX(const AxisOptions& o, bool frequency, int count, int i) {
  const double x = frequency ? FrequencyOf(i, count, o.sampleInterval) : i;
  return ToAxis(o.xScale, x);
}

struct Extent {
  double lo = HUGE_VAL, hi = -HUGE_VAL;
  void Take(double v) {
    if (!std::isfinite(v)) return;
    lo = std::min(lo, v);
    hi = std::max(hi, v);
  }
  bool Any() const { return lo <= hi; }
};

// The range of a result graph: on the index axis and linear values as the
// axis rules have it; a frequency axis from one frequency step below the
// lowest to one above the highest; a logarithmic axis over the positions
// of its stems (their values), widened by 5 %, the top of the value axis
// at yTop at least.
PlotRange ResultRange(int kind, int count, double yTop, const Samples& samples, const AxisOptions& o,
                      bool frequency) {
  PlotRange r;
  if (kind == kAutocorrelationGraph) r = {0.0, count + 1.0, -1.0, 1.0};
  else r = {-1.0, static_cast<double>(count), 0.0, yTop};
  if (frequency) {
    const double df = 1.0 / (count * o.sampleInterval);
    Extent f;
    for (int i = 0; i < count; ++i) f.Take(FrequencyOf(i, count, o.sampleInterval));
    r.xLow = f.lo - df;
    r.xHigh = f.hi + df;
  }
  if (o.xScale == AxisScale::kLogarithmic) {
    Extent x;
    for (int i = 0; i < count; ++i) x.Take(StemX(o, frequency, count, i));
    const double d = kWiden * (x.hi - x.lo);
    r.xLow = x.Any() ? x.lo - d : 0.0;
    r.xHigh = x.Any() ? x.hi + d : 1.0;
  }
  if (o.yScale == AxisScale::kLogarithmic) {
    Extent y;
    for (int i = 0; i < count; ++i) y.Take(ToAxis(o.yScale, samples[i]));
    if (kind != kAutocorrelationGraph) y.Take(ToAxis(o.yScale, yTop));
    const double d = kWiden * (y.hi - y.lo);
    r.yLow = y.Any() ? y.lo - d : 0.0;
    r.yHigh = y.Any() ? y.hi + d : 1.0;
  }
  return SoundRange(r);
}

}  // namespace

std::string GapsLine(long gaps) {
  return std::to_string(gaps) + (gaps == 1 ? " value" : " values") +
         " of 0 or less left out: no place on a logarithmic axis";
}

void DrawDataGraph(const GraphSetup& setup) {
  if (!setup.anyCurve) return;
  DrawTitlesAndLegend(setup);
  if (setup.axes.sampleInterval > 0.0 && setup.xAxisLabel.empty()) LabelFrequencyAxis();
  SetPlotTransform(setup.plotRange);
  DrawAxes(setup.plotRange, setup.axes);
  DualSetTextJustify(gfx::kCenterText, gfx::kCenterText);
  DrawCurves(setup);
  TellGaps(setup.gaps);
}

void DrawResultGraph(int kind, int count, double yTop, const Samples& samples) {
  count = std::clamp(count, 0, kSampleCount);
  const AxisOptions& o = graph.resultAxes;
  const bool frequency = kind == kDftGraph && o.sampleInterval > 0.0 && count > 0;
  const bool plain = !frequency && o.xScale == AxisScale::kLinear && o.yScale == AxisScale::kLinear;
  const PlotRange r = ResultRange(kind, count, yTop, samples, o, frequency);
  if (frequency) LabelFrequencyAxis();
  SetPlotTransform(r);
  DrawAxes(r, o);
  DualSetTextJustify(gfx::kCenterText, gfx::kCenterText);
  if (plain) {
    DrawStemPlot(count, samples);
    return;
  }
  // The zero line where the value axis has a 0, then each stem from it (or
  // from the bottom of a logarithmic axis) to its value.
  const bool logY = o.yScale == AxisScale::kLogarithmic;
  if (!logY) {
    MoveToData(r.xHigh, 0.0);
    LineToData(r.xLow, 0.0);
  }
  DualSetColor(kStemColour);
  const std::string marker(1, kStemMarker);
  long gaps = 0;
  for (int i = 0; i < count; ++i) {
    const double x = StemX(o, frequency, count, i), y = ToAxis(o.yScale, samples[i]);
    if (std::isnan(x) || std::isnan(y)) {
      gaps += !std::isnan(samples[i]);
      continue;
    }
    MoveToData(x, logY ? r.yLow : 0.0);
    LineToData(x, y);
    DualOutText(marker);
  }
  TellGaps(gaps);
}

void DrawStemPlot(int count, const Samples& samples) {
  count = std::clamp(count, 0, kSampleCount);
  MoveToData(count + 1.0, 0.0);
  LineToData(0.0, 0.0);
  DualSetColor(kStemColour);
  const std::string marker(1, kStemMarker);
  for (int i = 0; i < count; ++i) {
    MoveToData(i, 0.0);
    LineToData(i, samples[i]);
    // Written at the current position, which LineToData has just left at the stem's end.
    DualOutText(marker);
  }
}

}  // namespace graphing

namespace graphing {

PlotRange ResultGraphRange(int kind, int count, double yTop, const Samples& samples, bool& frequency) {
  count = std::clamp(count, 0, kSampleCount);
  const AxisOptions& o = graph.resultAxes;
  frequency = kind == kDftGraph && o.sampleInterval > 0.0 && count > 0;
  return ResultRange(kind, count, yTop, samples, o, frequency);
}

double ResultStemX(bool frequency, int count, int i) { return StemX(graph.resultAxes, frequency, count, i); }

}  // namespace graphing
