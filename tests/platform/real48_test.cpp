// The 6-byte real: 40-bit rounding with ties to even, the range limits, and a
// comparison with an integer rounding of the 64-bit mantissa.
#include "platform/real48.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>

namespace {

long double P2(int e) { return std::ldexp(1.0L, e); }

TEST(Real48, ConstantsAreTheFormatLimits) {
  EXPECT_EQ(num::kReal48Max, std::ldexp(2.0 - std::ldexp(1.0, -39), 126));
  EXPECT_EQ(num::kReal48Min, std::ldexp(1.0, -128));
  EXPECT_NEAR(num::kReal48Max, 1.7014118346031449e38, 1e23);
  EXPECT_NEAR(num::kReal48Min, 2.9387358770557188e-39, 1e-54);
}

TEST(Real48, RoundsToFortyBitsTiesToEven) {
  struct Case {
    long double in;
    long double out;
  };
  const Case cases[] = {
      {1.0L + P2(-39), 1.0L + P2(-39)},             // the last stored bit survives
      {1.0L + P2(-41), 1.0L},                       // a quarter unit is dropped
      {1.0L + P2(-40), 1.0L},                       // tie, 1 is even
      {1.0L + 3 * P2(-40), 1.0L + P2(-38)},         // tie, rounds up to even
      {1.0L + P2(-40) + P2(-62), 1.0L + P2(-39)},   // just above the tie
      {2.0L - P2(-41), 2.0L},                       // carry into the exponent
      {-(1.0L + 3 * P2(-40)), -(1.0L + P2(-38))},   // sign is kept
      {12345.0L, 12345.0L},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(num::RoundToReal48(c.in), static_cast<double>(c.out)) << static_cast<double>(c.in);
  }
}

TEST(Real48, OneTenthIsItsFortyBitValue) {
  // 0.1 = 1.6 * 2^-4; 1.6 * 2^39 = 2^42 / 5 = q + r/5, rounded by hand.
  int64_t q = (int64_t{1} << 42) / 5;
  const int64_t r = (int64_t{1} << 42) % 5;
  if (2 * r > 5) ++q;
  const double expected = std::ldexp(static_cast<double>(q), -43);
  EXPECT_EQ(num::RoundToReal48(0.1L), expected);
  EXPECT_EQ(num::RoundToReal48(0.1), expected);
  EXPECT_NE(expected, 0.1);
}

TEST(Real48, SmallMagnitudesBecomePositiveZero) {
  EXPECT_EQ(num::RoundToReal48(P2(-128)), num::kReal48Min);
  EXPECT_EQ(num::RoundToReal48(-P2(-128)), -num::kReal48Min);
  // Rounds up onto the smallest value: kept.
  EXPECT_EQ(num::RoundToReal48(P2(-128) - P2(-170)), num::kReal48Min);
  for (long double v : {P2(-129), -P2(-129), P2(-128) - P2(-160), -0.0L, 1e-300L, -1e-4000L}) {
    const double r = num::RoundToReal48(v);
    EXPECT_EQ(r, 0.0);
    EXPECT_FALSE(std::signbit(r));
    EXPECT_FALSE(num::Real48Overflows(v));
  }
}

TEST(Real48, LargeMagnitudesClampToTheLargest) {
  const long double max = num::kReal48Max;
  EXPECT_EQ(num::RoundToReal48(max), num::kReal48Max);
  EXPECT_FALSE(num::Real48Overflows(max));
  EXPECT_FALSE(num::Real48Overflows(max + P2(85)));  // rounds down to max
  EXPECT_EQ(num::RoundToReal48(max + P2(85)), num::kReal48Max);
  struct Case {
    long double in;
    double out;
  };
  const Case cases[] = {
      {max + P2(86), num::kReal48Max},  // tie: rounds to even 2^127, beyond
      {P2(127), num::kReal48Max},
      {-1e39L, -num::kReal48Max},
      {1e4000L, num::kReal48Max},
      {std::numeric_limits<long double>::infinity(), num::kReal48Max},
      {-std::numeric_limits<long double>::infinity(), -num::kReal48Max},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(num::RoundToReal48(c.in), c.out);
    EXPECT_TRUE(num::Real48Overflows(c.in));
  }
}

TEST(Real48, NaNStaysNaN) {
  const long double nan = std::numeric_limits<long double>::quiet_NaN();
  EXPECT_TRUE(std::isnan(num::RoundToReal48(nan)));
  EXPECT_FALSE(num::Real48Overflows(nan));
}

// Reference: the 64-bit mantissa of a long double as an integer, rounded to
// 40 bits with integer arithmetic.
long double ReferenceRound(long double v) {
  int e = 0;
  const long double m = std::frexp(std::fabs(v), &e);
  const uint64_t bits = static_cast<uint64_t>(std::ldexp(m, 64));
  uint64_t top = bits >> 24;
  const uint64_t low = bits & 0xFFFFFF;
  if (low > 0x800000 || (low == 0x800000 && (top & 1) != 0)) ++top;
  const long double r = std::ldexp(static_cast<long double>(top), e - 40);
  return v < 0 ? -r : r;
}

TEST(Real48, AgreesWithIntegerRounding) {
  std::mt19937_64 gen(12345);
  std::uniform_int_distribution<int> exponent(-120, 120);
  for (int i = 0; i < 20000; ++i) {
    const uint64_t bits = gen() | (uint64_t{1} << 63);
    long double v = std::ldexp(static_cast<long double>(bits), exponent(gen) - 64);
    if (i % 3 == 0) {
      // Exact ties and near-ties in the dropped bits.
      const uint64_t tie = (bits & ~uint64_t{0xFFFFFF}) | 0x800000 | (gen() & 1);
      v = std::ldexp(static_cast<long double>(tie), exponent(gen) - 64);
    }
    if (i % 2 == 0) v = -v;
    ASSERT_EQ(num::RoundToReal48(v), static_cast<double>(ReferenceRound(v))) << i;
  }
}

TEST(Real48, StoresRound) {
  num::Real48 x = 1.0L + P2(-41);
  EXPECT_EQ(x.v, 1.0);
  x += P2(-39);
  EXPECT_EQ(static_cast<double>(x), 1.0 + std::ldexp(1.0, -39));
  x += 1e39L;
  EXPECT_EQ(x.v, num::kReal48Max);
}

}  // namespace
