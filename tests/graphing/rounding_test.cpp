// round(v) of the graphs: nearest integer, halves away from zero, always an int.
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "graphing/rounding.h"

namespace graphing {
namespace {

// Compares RoundToInt with std::lround over halves, signed zeros and an uneven sweep, then pins
// the results outside int: its ends for large values and infinities, 0 for NaN.
TEST(RoundToInt, AgreesWithTheLibraryRoundingInsideTheIntRange) {
  // The value 0.49999999999999994 lies just below 0.5. Adding 0.5 to it in double gives 1.0, so
  // rounding by floor(v + 0.5) would return 1 here instead of 0.
  const double cases[] = {0.0, -0.0, 0.4, 0.5, 0.6, 1.5, 2.5, 3.5, -0.5, -1.5, -2.5, -3.5,
                          0.49999999999999994, -0.49999999999999994, 44.73, 33.53, 4.5e6 + 0.5,
                          -77.68, 1e9 + 0.5, 2147483646.5, -2147483647.5};
  for (double v : cases) EXPECT_EQ(RoundToInt(v), std::lround(v)) << v;
  for (int i = -20000; i <= 20000; ++i) {
    double v = i * 0.25 + 0.001 * (i % 7);
    ASSERT_EQ(RoundToInt(v), std::lround(v)) << v;
  }
}

TEST(RoundToInt, ValuesBeyondTheIntRangeAreHeldAtItsEnds) {
  constexpr int kMax = std::numeric_limits<int>::max(), kMin = std::numeric_limits<int>::min();
  EXPECT_EQ(RoundToInt(1e300), kMax);
  // Rounds to 2147483648, one past kMax.
  EXPECT_EQ(RoundToInt(2147483647.5), kMax);
  EXPECT_EQ(RoundToInt(-1e300), kMin);
  EXPECT_EQ(RoundToInt(std::numeric_limits<double>::infinity()), kMax);
  EXPECT_EQ(RoundToInt(-std::numeric_limits<double>::infinity()), kMin);
  EXPECT_EQ(RoundToInt(std::numeric_limits<double>::quiet_NaN()), 0);
}

}  // namespace
}  // namespace graphing
