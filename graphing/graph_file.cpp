#include "graphing/graph_file.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>
#include <vector>

#include "graphing/graph_stream.h"
#include "graphing/state.h"
#include "platform/dosfs.h"

namespace graphing {

namespace {

constexpr double kGap = std::numeric_limits<double>::quiet_NaN();

// One value as it is plotted: its square root when asked for; a gap where
// there is none, or where the number lies beyond double (read as NaN).
double PlotValue(double v, bool squareRoot) {
  if (!std::isfinite(v)) return kGap;
  if (!squareRoot) return v;
  return v >= 0.0 ? std::sqrt(v) : kGap;
}

// Appends v to a series; false when the series cannot grow.
bool Append(std::vector<double>& series, double v) {
  try {
    series.push_back(v);
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

}  // namespace

void ReadGraphFile(int fileNumber) {
  if (fileNumber < 1 || fileNumber > kMaxGraphFiles) return;
  GraphFile& f = graph.setup.files[fileNumber];
  PrepareColumns(f, f.columnCount);
  f.cut = false;
  f.stopLine = 0;
  const int columns = f.columnCount;
  if (columns <= 0) return;

  dos::TextFile file;
  if (dos::OpenRead(file, f.fullPath.empty() ? f.fileName : f.fullPath) != dos::kOk) return;
  const long skip = std::max(f.skipLines, 0);
  GraphStream s;
  StartGraphStream(s, file.f, 0);
  for (long i = 0; i < skip && !GraphStreamAtEnd(s); ++i) SkipGraphLine(s);

  const long limit = f.linesToRead < 0 ? kMaxDataLines : f.linesToRead;
  std::vector<double> line(static_cast<size_t>(columns) + 1);
  std::vector<bool> full(static_cast<size_t>(columns) + 1, false);
  while (f.lineCount < limit && !GraphStreamAtEnd(s)) {
    // The numbers of one data line first, so that a line cut short by the
    // end of the file or by a bad token leaves no values behind.
    bool whole = true;
    for (int c = 1; c <= columns && whole; ++c) {
      double read = 0.0;
      const GraphToken r = NextGraphNumber(s, read);
      if (r == GraphToken::kNotNumber) f.stopLine = s.line;
      whole = r == GraphToken::kNumber;
      if (whole) line[c] = PlotValue(read, f.squareRoot && c != f.timeMarkColumn);
    }
    if (!whole) break;
    for (int c = 1; c <= columns; ++c) {
      const double v = line[c];
      if (full[c] || !Append(f.series[c], v)) {
        full[c] = true;
        f.cut = true;
        continue;
      }
      if (v < f.low[c]) f.low[c] = v;   // a gap compares false both ways
      if (v > f.high[c]) f.high[c] = v;
    }
    SkipGraphLine(s);
    for (int i = 0; i < f.jumpLines; ++i) SkipGraphLine(s);
    ++f.lineCount;
  }
  dos::Close(file);

  for (int c = 1; c <= columns; ++c) {
    const double d = 0.05 * (f.high[c] - f.low[c]);
    f.low[c] -= d;
    f.high[c] += d;
  }
}

}  // namespace graphing
