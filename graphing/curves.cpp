#include "graphing/curves.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "graphing/axes_scale.h"
#include "graphing/curve_tables.h"
#include "graphing/layer.h"
#include "graphing/transform.h"
#include "platform/printkit.h"

namespace graphing {

namespace {

const std::vector<double>* Column(const GraphFile& f, int c) {
  if (c < 1 || c > f.columnCount || static_cast<size_t>(c) >= f.series.size()) return nullptr;
  return &f.series[c];
}

// Whether the curve has no point to draw after its first.
template <typename Gap>
bool OnePoint(size_t points, size_t first, Gap gap) {
  for (size_t i = first + 1; i < points; ++i)
    if (!gap(i)) return false;
  return true;
}

void DrawOneCurve(const GraphSetup& setup, const GraphFile& f, int p, int j) {
  const std::vector<double>* ys = Column(f, f.plotColumn[j]);
  if (!ys || ys->empty()) return;
  const std::vector<double>* xs = nullptr;
  size_t points = ys->size();
  if (f.timeMarkColumn > 0) {
    xs = Column(f, f.timeMarkColumn);
    if (!xs) return;
    points = std::min(points, xs->size());
    if (points == 0) return;
  }
  // The counter is a real: lineCount may exceed every 16-bit count.
  const double start = f.timeMarkColumn < 0 ? f.lineCount - 1.0 : 0.0;
  const double stepX = f.timeMarkColumn < 0 ? -1.0 : 1.0;
  auto rawX = [&](size_t i) { return xs ? (*xs)[i] : start + stepX * static_cast<double>(i); };
  // Positions on the axes (their logarithms on a logarithmic axis, the
  // frequency of an index with a sample interval).
  const AxisOptions& o = setup.axes;
  auto xAt = [&](size_t i) { return XOnAxis(o, f, rawX(i)); };
  auto yAt = [&](size_t i) { return ToAxis(o.yScale, (*ys)[i]); };
  // On a frequency axis the line does not join the two halves of the
  // indices: it stops where the indices pass n / 2 and starts again.
  const double n = static_cast<double>(f.lineCount);
  auto wraps = [&](size_t i) {
    return o.sampleInterval > 0.0 && i > 0 && UpperHalf(rawX(i), n) != UpperHalf(rawX(i - 1), n);
  };

  const std::string symbol(1, kCurveSymbol[p][j]);
  const PlotFormat format = setup.plotFormat;
  const double yLow = setup.plotRange.yLow, yHigh = setup.plotRange.yHigh;
  DualSetColor(kCurveColour[p][j]);
  DualSetLinePattern(kCurvePattern[p][j]);

  // A gap (a value without a square root, or without a place on a
  // logarithmic axis) leaves its point out of the curve: the curve starts
  // at its first point that has both positions, and a line stops at a gap
  // and starts again after it, so that it never suggests values where
  // there are none.
  auto gap = [&](size_t i) { return std::isnan(yAt(i)) || std::isnan(xAt(i)); };
  size_t first = 0;
  while (first < points && gap(first)) ++first;
  if (first == points) return;

  MoveToData(xAt(first), yAt(first));
  if (format != kLines || OnePoint(points, first, gap)) {
    // Symbols start with a symbol; a line of a single point would be a
    // single pixel, so it is shown as its symbol.
    DualOutText(symbol);
    MoveToData(xAt(first), yAt(first));
  }
  // One loop per format, so that each point costs only its own drawing.
  bool broken = false;  // a gap came since the last point drawn
  switch (format) {
    case kLines:
      for (size_t i = first; i < points; ++i) {
        if (gap(i)) {
          broken = true;
        } else if (broken || wraps(i)) {
          MoveToData(xAt(i), yAt(i));
          broken = false;
        } else {
          LineToData(xAt(i), yAt(i));
        }
      }
      break;
    case kSymbols:
      for (size_t i = first; i < points; ++i) {
        if (gap(i)) continue;
        const double y = yAt(i);
        MoveToData(xAt(i), y);
        if (yLow < y && y < yHigh) DualOutText(symbol);
      }
      break;
    case kLinesAndSymbols:
      for (size_t i = first; i < points; ++i) {
        if (gap(i)) {
          broken = true;
          continue;
        }
        const double x = xAt(i), y = yAt(i);
        if (broken || wraps(i)) MoveToData(x, y);
        else LineToData(x, y);
        broken = false;
        if (yLow < y && y < yHigh) DualOutText(symbol);
        MoveToData(x, y);
      }
      break;
  }
}

}  // namespace

void DrawCurves(const GraphSetup& setup) {
  for (int p = 1; p <= setup.openFiles && p <= kMaxGraphFiles; ++p) {
    const GraphFile& f = setup.files[p];
    if (!f.isOpen) continue;
    for (int j = 1; j <= kCurvesPerFile; ++j)
      if (f.plotColumn[j] > 0) DrawOneCurve(setup, f, p, j);
  }
  DualSetLinePattern(prn::kSolidPattern);
}

}  // namespace graphing
