/*
 * Maps raw values to axis positions: an index becomes a frequency first, when a sample interval is
 * set, and the logarithm is taken last.
 */
#include "graphing/axes_scale.h"

#include <cmath>
#include <limits>

namespace graphing {

double ToAxis(AxisScale scale, double v) {
  if (scale == AxisScale::kLinear) return v;
  return v > 0.0 ? std::log10(v) : std::numeric_limits<double>::quiet_NaN();
}

bool GapOnAxis(AxisScale scale, double v) { return !std::isnan(v) && std::isnan(ToAxis(scale, v)); }

bool UpperHalf(double k, double n) { return 2.0 * k > n; }

double FrequencyOf(double k, double n, double dt) {
  // With n = 8 and dt = 0.5, k = 4 gives 1 and k = 5 gives (5 - 8) / 4 = -0.75.
  return (UpperHalf(k, n) ? k - n : k) / (n * dt);
}

double XShown(const AxisOptions& options, const GraphFile& f, double x) {
  if (options.sampleInterval > 0.0 && f.lineCount > 0)
    return FrequencyOf(x, static_cast<double>(f.lineCount), options.sampleInterval);
  return x;
}

double XOnAxis(const AxisOptions& options, const GraphFile& f, double x) {
  return ToAxis(options.xScale, XShown(options, f, x));
}

}  // namespace graphing
