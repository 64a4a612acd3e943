#include "graphing/ranges.h"

#include <algorithm>
#include <cmath>

#include "graphing/axes_scale.h"
#include "graphing/transform.h"

namespace graphing {

namespace {

constexpr double kWiden = 0.05;  // of the extent, at each end

// Widens (lo, hi) by the stored range of column c of the file; a column the
// file does not have is left out.
bool TakeColumnRange(const GraphFile& f, int c, double& lo, double& hi) {
  // Columns count from 1, so each vector needs more than c entries.
  if (c < 1 || c > f.columnCount || static_cast<size_t>(c) >= f.low.size() ||
      static_cast<size_t>(c) >= f.high.size())
    return false;
  lo = std::min(lo, f.low[c]);
  hi = std::max(hi, f.high[c]);
  return true;
}

const std::vector<double>* Series(const GraphFile& f, int c) {
  if (c < 1 || c > f.columnCount || static_cast<size_t>(c) >= f.series.size()) return nullptr;
  return &f.series[c];
}

// The X value of point i of a file: its counter or its time mark.
double XValue(const GraphFile& f, const std::vector<double>* marks, size_t i) {
  if (marks) return (*marks)[i];
  return f.timeMarkColumn < 0 ? f.lineCount - 1.0 - static_cast<double>(i) : static_cast<double>(i);
}

struct Extent {
  double lo = 1.0E25, hi = -1.0E25;
  void Take(double v) {
    if (!std::isfinite(v)) return;
    lo = std::min(lo, v);
    hi = std::max(hi, v);
  }
  void Widen() {
    if (lo > hi) return;
    const double d = kWiden * (hi - lo);
    lo -= d;
    hi += d;
  }
};

// The positions of the points of every plotted curve, on the axes of the
// options: the extents of X and Y and the number of gaps.
void MeasurePoints(GraphSetup& setup, Extent& x, Extent& y) {
  const AxisOptions& o = setup.axes;
  setup.gaps = 0;
  for (int p = 1; p <= setup.openFiles && p <= kMaxGraphFiles; ++p) {
    const GraphFile& f = setup.files[p];
    if (!f.isOpen) continue;
    const std::vector<double>* marks = f.timeMarkColumn > 0 ? Series(f, f.timeMarkColumn) : nullptr;
    if (f.timeMarkColumn > 0 && !marks) continue;
    for (int j = 1; j <= kCurvesPerFile; ++j) {
      const std::vector<double>* ys = f.plotColumn[j] != 0 ? Series(f, f.plotColumn[j]) : nullptr;
      if (!ys) continue;
      const size_t points = marks ? std::min(ys->size(), marks->size()) : ys->size();
      for (size_t i = 0; i < points; ++i) {
        const double raw = XValue(f, marks, i);
        const double px = XOnAxis(o, f, raw), py = ToAxis(o.yScale, (*ys)[i]);
        const bool gap = GapOnAxis(o.xScale, XShown(o, f, raw)) || GapOnAxis(o.yScale, (*ys)[i]);
        if (gap) {
          ++setup.gaps;
          continue;
        }
        if (std::isnan(px) || std::isnan(py)) continue;
        x.Take(px);
        y.Take(py);
      }
    }
  }
  x.Widen();
  y.Widen();
}

// A manual end on the axis's scale; one that has no place there keeps the
// automatic end.
double ManualEnd(AxisScale scale, double manual, double automatic) {
  const double v = ToAxis(scale, manual);
  return std::isnan(v) ? automatic : v;
}

}  // namespace

void ComputeAxisRanges(GraphSetup& setup) {
  double lo = 1.0E25, hi = -1.0E25;
  for (int p = 1; p <= setup.openFiles && p <= kMaxGraphFiles; ++p) {
    const GraphFile& f = setup.files[p];
    if (!f.isOpen) continue;
    if (f.timeMarkColumn <= 0) {
      lo = std::min(lo, 0.0);
      hi = std::max(hi, static_cast<double>(f.lineCount));
    } else {
      TakeColumnRange(f, f.timeMarkColumn, lo, hi);
    }
  }
  setup.autoRange.xLow = lo;
  setup.autoRange.xHigh = hi;

  lo = 1.0E25;
  hi = -1.0E25;
  setup.anyCurve = false;
  for (int p = 1; p <= setup.openFiles && p <= kMaxGraphFiles; ++p) {
    const GraphFile& f = setup.files[p];
    if (!f.isOpen) continue;
    for (int j = 1; j <= kCurvesPerFile; ++j)
      if (f.plotColumn[j] != 0 && TakeColumnRange(f, f.plotColumn[j], lo, hi)) setup.anyCurve = true;
  }
  setup.autoRange.yLow = lo;
  setup.autoRange.yHigh = hi;

  const AxisOptions& o = setup.axes;
  const bool xPoints = o.xScale != AxisScale::kLinear || o.sampleInterval > 0.0;
  const bool yPoints = o.yScale != AxisScale::kLinear;
  setup.gaps = 0;
  if (xPoints || yPoints) {
    Extent x, y;
    MeasurePoints(setup, x, y);
    // No point with a place on the axis: one decade, or one unit, of axis.
    if (xPoints) {
      setup.autoRange.xLow = x.lo <= x.hi ? x.lo : 0.0;
      setup.autoRange.xHigh = x.lo <= x.hi ? x.hi : 1.0;
    }
    if (yPoints) {
      setup.autoRange.yLow = y.lo <= y.hi ? y.lo : 0.0;
      setup.autoRange.yHigh = y.lo <= y.hi ? y.hi : 1.0;
    }
  }

  PlotRange r = setup.autoRange;
  if (!setup.xAuto) {
    r.xLow = ManualEnd(o.xScale, setup.manualXLow, r.xLow);
    r.xHigh = ManualEnd(o.xScale, setup.manualXHigh, r.xHigh);
  }
  if (!setup.yAuto) {
    r.yLow = ManualEnd(o.yScale, setup.manualYLow, r.yLow);
    r.yHigh = ManualEnd(o.yScale, setup.manualYHigh, r.yHigh);
  }
  setup.plotRange = SoundRange(r);
}

}  // namespace graphing
