// The fast arithmetic of the transform gives exactly the numbers of the sum
// as written with the platform's 6-byte rounding and the long double cosine
// and sine: the rounding on edge and random values, the cosine and sine on
// the angles of the sum, and whole output points of N = 37 and N = 1024.
#include "analysis/transform_math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

#include "analysis/fourier.h"
#include "analysis/state.h"

namespace analysis {
namespace {

TEST(Round48, SameAsThePlatformRounding) {
  const long double tie = 1.0L + std::ldexp(1.0L, -40);        // halfway: to even (down)
  const long double tieUp = 1.0L + 3 * std::ldexp(1.0L, -40);  // halfway: to even (up)
  const long double edge[] = {0.0L, -0.0L, 1.0L, -1.0L, tie, tieUp, -tie, 2.0L - std::ldexp(1.0L, -50),
                              std::ldexp(1.0L, -126), std::ldexp(1.0L, -127), std::ldexp(1.0L, -129),
                              std::ldexp(1.0L, 125), std::ldexp(1.0L, 126), 1.7e38L, 1.8e38L, 1e-4000L,
                              std::numeric_limits<long double>::infinity(), 6.283185307179586L};
  for (long double v : edge) {
    EXPECT_EQ(Round48(v), num::RoundToReal48(v)) << static_cast<double>(v);
    const double d = static_cast<double>(v);  // the form for doubles
    EXPECT_EQ(Round48(d), num::RoundToReal48(d)) << d;
  }
  EXPECT_TRUE(std::isnan(Round48(std::numeric_limits<long double>::quiet_NaN())));
  std::mt19937_64 gen(3);
  std::uniform_real_distribution<long double> mant(1.0L, 2.0L);
  std::uniform_int_distribution<int> ex(-140, 140);
  for (int i = 0; i < 200000; ++i) {
    long double v = std::ldexp(mant(gen), ex(gen)) * (i % 2 ? -1 : 1);
    if (i % 5 == 0) v = std::ldexp(std::round(std::ldexp(v, 45)) , -45);  // near ties
    ASSERT_EQ(Round48(v), num::RoundToReal48(v)) << static_cast<double>(v);
    const double d = static_cast<double>(v);
    ASSERT_EQ(Round48(d), num::RoundToReal48(d)) << d;
  }
}

TEST(CosSin48, SameAsTheLongDoubleFunctions) {
  const long double c = -6.283185307179586L;
  int slow = 0;
  for (int n : {37, 1000, 1024}) {
    for (int q = 0; q <= n; q += (n > 100 ? 3 : 1)) {
      for (int j = 0; j < n; ++j) {
        const double a = num::RoundToReal48(static_cast<long double>(q) * (c * j) / n);
        double cs, sn;
        CosSin48(a, cs, sn);
        ASSERT_EQ(cs, num::RoundToReal48(std::cos(static_cast<long double>(a)))) << q << " " << j;
        ASSERT_EQ(sn, num::RoundToReal48(std::sin(static_cast<long double>(a)))) << q << " " << j;
        slow += !ClearOfMidpoint(std::cos(a)) || !ClearOfMidpoint(std::sin(a));
      }
    }
  }
  EXPECT_GT(slow, 0) << "the long double path was taken too";
}

// The output point as the sum is written: every stored value a num::Real48.
void PlainPoint(bool inverse, int q, long double& re, long double& im) {
  const long double c = inverse ? 6.283185307179586L : -6.283185307179586L;
  const int n = ax.n;
  num::Real48 sumRe = 0.0L, sumIm = 0.0L;
  for (int j = 0; j < n; ++j) {
    const num::Real48 angle = static_cast<long double>(q) * (c * j) / n;
    const num::Real48 u = std::cos(static_cast<long double>(angle));
    const num::Real48 v = std::sin(static_cast<long double>(angle));
    const long double x = ax.x[j], y = ax.y[j];
    const num::Real48 termRe = x * u - y * v;
    const num::Real48 termIm = y * u + x * v;
    sumRe = static_cast<long double>(sumRe) + termRe;
    sumIm = static_cast<long double>(sumIm) + termIm;
  }
  if (!inverse) {
    sumRe = static_cast<long double>(sumRe) / n;
    sumIm = static_cast<long double>(sumIm) / n;
  }
  re = sumRe;
  im = sumIm;
}

TEST(TransformPoint, BitForBitTheSumAsWritten) {
  std::mt19937 gen(9);
  std::uniform_real_distribution<double> u(-50.0, 50.0);
  for (int n : {37, 1024}) {
    ResetAnalyx();
    ax.n = n;
    for (int j = 0; j < n; ++j) {
      ax.x[j] = u(gen);
      ax.y[j] = u(gen);
    }
    for (bool inverse : {false, true}) {
      for (int q = 0; q <= n; q += (n > 100 ? 97 : 1)) {
        long double re, im;
        PlainPoint(inverse, q, re, im);
        TransformPoint(inverse, q);
        EXPECT_EQ(ax.fRe[q].v, static_cast<double>(re)) << n << " " << q;
        EXPECT_EQ(ax.fIm[q].v, static_cast<double>(im)) << n << " " << q;
      }
    }
  }
}

}  // namespace
}  // namespace analysis
