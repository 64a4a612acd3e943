// The filter roots to the precision of a double, against roots known in
// closed form: the refinement on matrices built from known eigenvalues, the
// whole computation on coupled models whose filter is a set of scalar filters
// in disguise (each root phi r / (P + r) from the scalar Riccati equation),
// and Bairstow's method on one thread and on many against polynomials built
// from known roots.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <random>
#include <vector>

#include "platform/headless.h"
#include "steady/eigen_solver.h"
#include "steady/parallel.h"
#include "steady/root_refine.h"
#include "steady/steady_state.h"

namespace steady {
namespace {

using LongComplex = std::complex<long double>;

struct ThreadLimit {
  explicit ThreadLimit(int limit) { SetThreadLimit(limit); }
  ~ThreadLimit() { SetThreadLimit(kMaxThreads); }
};

// The largest distance of a root of got[1..n] to the known root matched to
// it one to one (nearest first), relative to max(|known|, floor); INFINITY when
// the lists do not match.
double MatchedError(int n, const ComplexList& got, const std::vector<LongComplex>& known, double floor) {
  std::vector<bool> used(known.size(), false);
  double worst = 0;
  for (int i = 1; i <= n; ++i) {
    const LongComplex z(got[i].re, got[i].im);
    int best = -1;
    for (size_t k = 0; k < known.size(); ++k)
      if (!used[k] && (best < 0 || std::abs(known[k] - z) < std::abs(known[best] - z))) best = static_cast<int>(k);
    if (best < 0) return INFINITY;
    used[best] = true;
    worst = std::max(worst, static_cast<double>(std::abs(known[best] - z) /
                                                std::max(std::abs(known[best]), static_cast<long double>(floor))));
  }
  return worst;
}

// A real matrix with the given eigenvalues (real ones, and pairs a +- bi as
// 2 x 2 blocks [[a, b], [-b, a]]), mixed by a well-conditioned V (I plus a
// small random part) in extended precision.
LongMatrix WithEigenvalues(const std::vector<LongComplex>& values, unsigned seed) {
  const int n = static_cast<int>(values.size());
  LongMatrix d = LongMatrix::Zero(n, n);
  for (int k = 0; k < n; ++k) {
    if (values[k].imag() == 0) {
      d(k, k) = values[k].real();
    } else if (values[k].imag() > 0) {
      d(k, k) = d(k + 1, k + 1) = values[k].real();
      d(k, k + 1) = values[k].imag();
      d(k + 1, k) = -values[k].imag();
    }
  }
  std::mt19937 gen(seed);
  std::uniform_real_distribution<double> u(-0.2, 0.2);
  LongMatrix v = LongMatrix::Identity(n, n);
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) v(i, j) += u(gen);
  return v * d * v.inverse();
}

TEST(RefineRoots, StartsOffByAMillionthComeToTheKnownRoots) {
  // A pair a +- bi is listed as a + bi then a - bi.
  const std::vector<LongComplex> values = {
      -6.7653180803790e-5L, 0.93L, {0.5L, 0.3L}, {0.5L, -0.3L}, -0.25L, 1e-9L, {-0.7L, 1e-3L}, {-0.7L, -1e-3L}};
  const int n = static_cast<int>(values.size());
  const LongMatrix F = WithEigenvalues(values, 3);
  ComplexList roots;
  for (int k = 0; k < n; ++k) {
    const LongComplex off = values[k] * (1.0L + 1e-6L) + LongComplex(1e-9L, 0);
    roots[k + 1] = Complex{static_cast<double>(off.real()), static_cast<double>(values[k].imag() == 0 ? 0 : off.imag())};
  }
  // The pair's partners as exact conjugates, as the root lists hold them.
  roots[4] = Complex{roots[3].re, -roots[3].im};
  roots[8] = Complex{roots[7].re, -roots[7].im};
  ASSERT_GT(MatchedError(n, roots, values, 0), 1e-7);
  RefineRoots(n, F, roots);
  for (int k = 0; k < n; ++k) {
    SCOPED_TRACE(k + 1);
    EXPECT_LE(std::abs(LongComplex(roots[k + 1].re, roots[k + 1].im) - values[k]), 4e-16L * std::abs(values[k]) + 1e-19L);
  }
  EXPECT_EQ(roots[4].re, roots[3].re);
  EXPECT_EQ(roots[4].im, -roots[3].im);
  EXPECT_EQ(roots[1].im, 0.0);
}

TEST(RefineRoots, TheCloserOfTwoStartsIsKept) {
  const std::vector<LongComplex> values = {0.1L, 0.2L, 0.3L, -0.6L};
  const LongMatrix F = WithEigenvalues(values, 5);
  ComplexList roots, reference;
  // The own start of root 1 is off by 3e-2 (out of reach), the second start
  // is near: the refined root comes from the second.
  roots[1] = Complex{0.13, 0};
  reference[1] = Complex{0.1000001, 0};
  for (int k = 2; k <= 4; ++k) roots[k] = reference[k] = Complex{static_cast<double>(values[k - 1].real()), 0};
  RefineRoots(4, F, roots, &reference);
  EXPECT_NEAR(roots[1].re, 0.1, 1e-16);
  // Without it the start is kept.
  roots[1] = Complex{0.13, 0};
  RefineRoots(4, F, roots);
  EXPECT_EQ(roots[1].re, 0.13);
}

// A coupled model whose filter is n scalar filters: Phi = T diag(phi) T^-1,
// H = T^-1 (H = I in the decoupled states), Q = T diag(q) T', R = diag(r),
// with T = I + (ones above the diagonal) and dyadic phi and q, so that every
// element is exact in doubles. Each root is phi r / (P + r), with P the
// positive root of P^2 + (r - phi^2 r - q) P - q r = 0.
TEST(FilterRoots, CoupledScalarFiltersHaveTheirClosedFormRoots) {
  struct Mode { double phi, q, r; };
  const std::vector<std::vector<Mode>> models = {
      {{-0.5, 1, 1.35e-4}, {0.75, 0.5, 1}, {0.125, 2, 1e-8}, {-0.9375, 0.25, 3}},
      {{0.5, 1, 1}, {-0.25, 1, 2e-6}, {0.875, 0.125, 0.1}},
      {{0.96875, 1, 1e-3}, {0.9375, 1, 1e-3}, {-0.5, 1, 1e-12}, {0.25, 0.5, 7}, {-0.75, 2, 0.5}, {0.5, 1, 1}},
  };
  for (const auto& modes : models) {
    con::headless::Start();
    const int n = static_cast<int>(modes.size());
    // T = I + N (N: ones above the diagonal); T^-1 has (-1)^(j-i) above it.
    auto t = [](int i, int j) { return j >= i ? 1.0 : 0.0; };
    auto tInverse = [](int i, int j) { return j == i ? 1.0 : (j == i + 1 ? -1.0 : 0.0); };
    SteadySystem s;
    s.n = s.m = n;
    std::vector<LongComplex> known;
    for (int i = 1; i <= n; ++i) {
      for (int j = 1; j <= n; ++j) {
        double phi = 0, q = 0;
        for (int k = 1; k <= n; ++k) {
          phi += t(i, k) * modes[k - 1].phi * tInverse(k, j);
          q += t(i, k) * modes[k - 1].q * t(j, k);
        }
        s.Phi(i, j) = phi;
        if (j >= i) s.Q(i, j) = q;
        s.H(i, j) = tInverse(i, j);
      }
      s.R(i, i) = modes[i - 1].r;
      const long double phi = modes[i - 1].phi, q = modes[i - 1].q, r = modes[i - 1].r;
      const long double b = r - phi * phi * r - q;
      // The positive root without cancellation: P = 2 q r / (sqrt(b^2 + 4 q r) - b)
      // when b > 0, (sqrt(b^2 + 4 q r) - b) / 2 otherwise.
      const long double root = std::sqrt(b * b + 4 * q * r);
      const long double p = b > 0 ? 2 * q * r / (root + b) : (root - b) / 2;
      known.push_back(phi * r / (p + r));
    }
    SolveSteadyState(s);
    ASSERT_FALSE(s.noSteadyState);
    ComputeGainAndUpdate(s);
    ComplexList roots;
    ComputeFilterRoots(s, roots);
    // A root far below the size of the closed loop's elements (about 1) is
    // measured against 1e-5: rounding the loop itself to extended precision
    // moves it by about 1e-19.
    EXPECT_LE(MatchedError(n, roots, known, 1e-5), 1e-14) << "n=" << n;
    for (int i = 1; i <= n; ++i) EXPECT_EQ(roots[i].im, 0.0);
  }
}

// Bairstow's method spreads the attempts at a factor over the threads from
// degree 20 on. Against polynomials built from known roots (pairs on circles
// of several radii and real roots), on one thread and on eight: every root
// found is a known root to the accuracy the method's step bound gives, and
// both runs find them in the same order.
TEST(PolynomialRoots, ThreadedBairstowFindsTheKnownRoots) {
  for (int degree : {20, 27, 40}) {
    std::vector<LongComplex> known;
    std::mt19937 gen(static_cast<unsigned>(degree));
    std::uniform_real_distribution<double> radius(0.3, 0.95), angle(0.2, 2.9), real(-0.9, 0.9);
    while (static_cast<int>(known.size()) + 2 <= degree - degree / 5) {
      const std::complex<long double> z = std::polar<long double>(radius(gen), angle(gen));
      known.push_back(z);
      known.push_back(std::conj(z));
    }
    while (static_cast<int>(known.size()) < degree) known.push_back(real(gen));
    // Coefficients of the product of (x - root), in extended precision.
    std::vector<LongComplex> c = {1};
    for (const LongComplex& z : known) {
      c.push_back(0);
      for (size_t k = c.size() - 1; k > 0; --k) c[k] -= z * c[k - 1];
    }
    Polynomial p;
    for (int k = 0; k <= degree; ++k) p[k] = static_cast<double>(c[k].real());
    ComplexList one, many;
    PolynomialRootStats oneStats, manyStats;
    bool oneFound = false, manyFound = false;
    {
      ThreadLimit limit(1);
      con::headless::Start();
      oneFound = PolynomialRoots(degree, p, one, degree / 2, &oneStats);
    }
    {
      ThreadLimit limit(kMaxThreads);
      con::headless::Start();
      manyFound = PolynomialRoots(degree, p, many, degree / 2, &manyStats);
    }
    ASSERT_TRUE(oneFound) << degree;
    ASSERT_TRUE(manyFound) << degree;
    EXPECT_LE(MatchedError(degree, many, known, 1), 1e-6) << degree;
    EXPECT_EQ(manyStats.factors, oneStats.factors);
    EXPECT_EQ(manyStats.retries, oneStats.retries);
    for (int k = 1; k <= degree; ++k) {
      EXPECT_EQ(many[k].re, one[k].re) << degree << " root " << k;
      EXPECT_EQ(many[k].im, one[k].im) << degree << " root " << k;
    }
  }
}

}  // namespace
}  // namespace steady
