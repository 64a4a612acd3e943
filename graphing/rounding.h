// round(v) of the graphs: to the nearest integer, halves away from zero, as
// an int that is always defined: values beyond the int range are held at its
// ends and a value that is not a number gives 0.
#pragma once

#include <cmath>
#include <limits>

namespace graphing {

inline int RoundToInt(double v) {
  constexpr double kMax = static_cast<double>(std::numeric_limits<int>::max());
  constexpr double kMin = static_cast<double>(std::numeric_limits<int>::min());
  if (!(v > kMin)) return std::isnan(v) ? 0 : std::numeric_limits<int>::min();
  if (!(v < kMax)) return std::numeric_limits<int>::max();
  // Adding and taking away 1.5 * 2^52 rounds to the nearest integer, ties to
  // even, without a library call (the curves round two coordinates per
  // point); v minus that is exact, and a tie goes away from zero instead.
  constexpr double kShift = 6755399441055744.0;  // 1.5 * 2^52
  double r = (v + kShift) - kShift;
  if (std::fabs(v - r) == 0.5) r = v + std::copysign(0.5, v);
  return static_cast<int>(r);
}

}  // namespace graphing
