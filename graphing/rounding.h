// round(v) of the graphs: to the nearest integer, halves away from zero, as
// an int that is always defined: values beyond the int range are held at its
// ends and a value that is not a number gives 0.
#pragma once

#include <cmath>
#include <limits>

namespace graphing {

inline int RoundToInt(double v) {
  if (std::isnan(v)) return 0;
  constexpr double kMax = static_cast<double>(std::numeric_limits<int>::max());
  constexpr double kMin = static_cast<double>(std::numeric_limits<int>::min());
  double r = std::round(v);
  if (r >= kMax) return std::numeric_limits<int>::max();
  if (r <= kMin) return std::numeric_limits<int>::min();
  return static_cast<int>(r);
}

}  // namespace graphing
