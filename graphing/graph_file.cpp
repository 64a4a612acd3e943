#include "graphing/graph_file.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>
#include <vector>

#include "analysis/sample_stream.h"
#include "graphing/state.h"
#include "platform/dosfs.h"

namespace graphing {

namespace {

constexpr double kGap = std::numeric_limits<double>::quiet_NaN();

// One value as it is plotted: its square root when asked for; a gap where
// there is none, or where the number lies beyond double.
double PlotValue(long double read, bool squareRoot) {
  const double v = static_cast<double>(read);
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
  for (long i = 0; i < skip && !dos::Eof(file); ++i) dos::SkipLine(file);
  analysis::SampleStream s;
  analysis::StartStream(s, file, skip);

  const long limit = f.linesToRead < 0 ? kMaxDataLines : f.linesToRead;
  std::vector<double> line(static_cast<size_t>(columns) + 1);
  std::vector<bool> full(static_cast<size_t>(columns) + 1, false);
  while (f.lineCount < limit && !dos::Eof(file)) {
    // The numbers of one data line first, so that a line cut short by the
    // end of the file or by a bad token leaves no values behind.
    bool whole = true;
    for (int c = 1; c <= columns && whole; ++c) {
      long double read = 0.0L;
      const analysis::ReadResult r = analysis::NextNumber(s, read);
      if (r == analysis::ReadResult::kNotNumber) f.stopLine = s.lineNumber;
      whole = r == analysis::ReadResult::kNumber;
      if (whole) line[c] = PlotValue(read, f.squareRoot);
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
    analysis::NextLine(s);
    for (int i = 0; i < f.jumpLines; ++i) analysis::NextLine(s);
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
