/*
 * Merges the lows and highs already stored per column into one x and one y range shared by the
 * open files, without rescanning their data. Results go back into the setup passed in.
 */
#include "graphing/ranges.h"

#include <algorithm>

#include "graphing/transform.h"

namespace graphing {

namespace {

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

}  // namespace

void ComputeAxisRanges(GraphSetup& setup) {
  // Starts inverted so the first range merged replaces both ends; with no open file it stays
  // inverted.
  double lo = 1.0E25, hi = -1.0E25;
  for (int p = 1; p <= setup.openFiles && p <= kMaxGraphFiles; ++p) {
    const GraphFile& f = setup.files[p];
    if (!f.isOpen) continue;
    // Zero and negative both span 0 to the line count: files of 50 and 80 lines give 0 to 80.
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

  // Works on a copy, so autoRange keeps the automatic ends under manual scaling.
  PlotRange r = setup.autoRange;
  if (!setup.xAuto) {
    r.xLow = setup.manualXLow;
    r.xHigh = setup.manualXHigh;
  }
  if (!setup.yAuto) {
    r.yLow = setup.manualYLow;
    r.yHigh = setup.manualYHigh;
  }
  setup.plotRange = SoundRange(r);
}

}  // namespace graphing
