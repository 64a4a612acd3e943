// The transform's arithmetic is that of the 6-byte real, checked from the
// outside: against the definition summed in extended precision (__float128,
// angles reduced to one period), every value is a 6-byte real (a 40-bit
// significand: the low 12 bits of the double's are zero), it lies within the
// error bound of a sum done in 6-byte steps, and it is not the sum of double
// arithmetic, which would be some thousand times closer.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "analysis/fourier.h"
#include "analyx_run.h"

namespace analysis::testing {
namespace {

using Q = __float128;

struct Point {
  Q re = 0, im = 0;
};

// F[q] = (1/N) sum z_j e^{-2 pi i q j / N} (the inverse: + and no 1/N), the
// angle taken as 2 pi ((q j) mod N) / N, cosines and sines from long double
// (their error, about 1e-19, is far below what is measured here).
Point Definition(const std::vector<double>& x, const std::vector<double>& y, int q, bool inverse) {
  const int n = static_cast<int>(x.size());
  const long double pi = 3.141592653589793238462643383279502884L;
  Point s;
  for (int j = 0; j < n; ++j) {
    const long double a = (inverse ? 2 : -2) * pi * static_cast<long double>((static_cast<long>(q) * j) % n) / n;
    const Q c = cosl(a), si = sinl(a);
    s.re += static_cast<Q>(x[j]) * c - static_cast<Q>(y[j]) * si;
    s.im += static_cast<Q>(y[j]) * c + static_cast<Q>(x[j]) * si;
  }
  if (!inverse) {
    s.re /= n;
    s.im /= n;
  }
  return s;
}

// A 6-byte real has 40 significant bits: the double's last 12 are zero.
bool HasForty(double v) {
  std::uint64_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  return (bits & 0xFFFu) == 0;
}

double Abs(Q v) { return static_cast<double>(v < 0 ? -v : v); }

TEST(TransformArithmetic, SixByteSumsAgainstTheDefinition) {
  for (const int n : {37, 256, 1024}) {
    for (const bool inverse : {false, true}) {
      std::mt19937 gen(static_cast<unsigned>(n * 2 + inverse));
      std::uniform_real_distribution<double> d(-3.0, 3.0);
      ResetAnalyx();
      ax.n = n;
      std::vector<double> x(n), y(n);
      double total = 0;  // sum of |z_j|
      for (int j = 0; j < n; ++j) {
        // Samples as the reader stores them: 6-byte reals.
        ax.x[j] = x[j] = num::RoundToReal48(d(gen));
        ax.y[j] = y[j] = num::RoundToReal48(d(gen));
        total += std::hypot(x[j], y[j]);
      }
      hl::Start();
      ComputeTransform(inverse);
      // Each of the N terms and partial sums is rounded once to 40 bits
      // (a relative 2^-40), the angles and cosines too: (N + 4) roundings of
      // at most the sum of the magnitudes, scaled as the result is.
      const double scale = inverse ? 1.0 : 1.0 / n;
      const double bound48 = (n + 4) * std::ldexp(1.0, -40) * total * scale;
      const double bound64 = (n + 4) * std::ldexp(1.0, -52) * total * scale;
      double largest = 0;
      for (int q = 0; q <= n; ++q) {
        const double re = ax.fRe[q].v, im = ax.fIm[q].v;
        ASSERT_TRUE(HasForty(re) && HasForty(im)) << "N " << n << " q " << q;
        const Point ref = Definition(x, y, q, inverse);
        const double err = std::max(Abs(static_cast<Q>(re) - ref.re), Abs(static_cast<Q>(im) - ref.im));
        ASSERT_LE(err, bound48) << "N " << n << " q " << q << (inverse ? " inverse" : "");
        largest = std::max(largest, err);
      }
      // Sums kept in doubles would stay within bound64 everywhere.
      EXPECT_GT(largest, bound64) << "N " << n << (inverse ? " inverse" : "");
    }
  }
}

}  // namespace
}  // namespace analysis::testing
