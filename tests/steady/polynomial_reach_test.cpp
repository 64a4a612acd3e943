// The eigenvector method's shortcut past a polynomial that cannot hold the
// roots: on the doubled matrices of random models, wherever
// PolynomialOutOfReach says so, the whole Faddeev-LeVerrier recursion and
// Bairstow's method fail, nearly always at their first factor, and then the
// progress line that the shortcut writes is the one that failure leaves;
// where it does not say so, the method still runs and finds its factors. The steady-state solution
// of such a model is the pencil's, byte for byte.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "platform/headless.h"
#include "steady/eigen_solver.h"
#include "steady/robust_riccati.h"
#include "steady/steady_state.h"
#include "tests/steady/models.h"

namespace steady {
namespace {

// The model with R filled in both triangles, as SolveSteadyState leaves it.
SteadySystem FullR(SteadySystem s) {
  for (int i = 1; i <= s.m; ++i)
    for (int j = 1; j < i; ++j) s.R(i, j) = s.R(j, i);
  return s;
}

// The screen after the progress line of the recursion and Bairstow's method.
std::string PolynomialScreen(int N, const Matrix& M, int stateDim, bool& found, PolynomialRootStats& stats) {
  con::headless::Start();
  ComplexList root;
  found = CharacteristicPolynomial(N, M, root, stateDim, nullptr, &stats);
  return con::headless::Dump();
}

std::string ShortcutScreen(int N, int stateDim) {
  con::headless::Start();
  FirstFactorFailedProgress(N, stateDim);
  return con::headless::Dump();
}

struct Family {
  const char* name;
  double rho;        // spectral radius of Phi
  bool weakCoupling; // off-diagonal Phi scaled by 0.01
};

TEST(PolynomialReach, OutOfReachMeansTheFirstFactorFails) {
  const Family families[] = {{"stable", 0.8, false},        {"unstable", 1.2, false},  {"slow", 0.3, false},
                             {"weakly coupled", 0.95, true}, {"fast growing", 2.0, true}};
  int outOfReach = 0, firstFactorFailed = 0, inReach = 0, inReachConverged = 0;
  for (const Family& f : families)
    for (int n = 2; n <= common::kMaxDimension; n += 3)
      for (int m : {1, (n + 1) / 2, n})
        for (uint64_t seed = 0; seed < 3; ++seed) {
          SCOPED_TRACE(testing::Message() << f.name << " n " << n << " m " << m << " seed " << seed);
          SteadySystem s = FullR(steadymodels::RandomSystem(n, m, f.rho, 500u + 97u * n + 13u * m + seed));
          if (f.weakCoupling)
            for (int i = 1; i <= n; ++i)
              for (int j = 1; j <= n; ++j)
                if (i != j) s.Phi(i, j) *= 0.01;
          con::headless::Start();
          Matrix M;
          EigenvectorMethodMatrix(s, M);
          bool found = false;
          PolynomialRootStats stats;
          const std::string screen = PolynomialScreen(2 * n, M, n, found, stats);
          if (PolynomialOutOfReach(2 * n, M)) {
            ++outOfReach;
            EXPECT_FALSE(found);
            if (stats.factors == 0) {
              ++firstFactorFailed;
              EXPECT_EQ(screen, ShortcutScreen(2 * n, n));
            }
          } else {
            ++inReach;
            inReachConverged += found ? 1 : 0;
          }
        }
  // Both sides of the bound are met, and below it the method still works.
  // Beyond it the method never succeeds, and its progress line stops where
  // the shortcut's does but for a rare factor or two found before the
  // failure (a count that the eigenvector step's cleared window drops).
  EXPECT_GE(outOfReach, 150);
  EXPECT_GE(firstFactorFailed, outOfReach - outOfReach / 50);
  EXPECT_GE(inReach, 100);
  EXPECT_GE(inReachConverged, 80);
}

TEST(PolynomialReach, BoundAndNonFiniteMatrices) {
  // |A| = 1 exactly at every order: 0 decades, in reach; the same matrix
  // scaled so that N * log10 |A| passes the bound, out of reach; any
  // non-finite element, out of reach (its coefficients are not numbers).
  Matrix A;
  const int N = 40;
  for (int i = 1; i <= N; ++i) A(i, i == N ? 1 : i + 1) = 1.0;  // a cyclic shift
  EXPECT_FALSE(PolynomialOutOfReach(N, A));
  Matrix scaled = A;
  const double atBound = std::pow(10.0, kPolynomialReachDecades / N);
  for (int i = 1; i <= N; ++i) scaled(i, i == N ? 1 : i + 1) = atBound * 0.99;
  EXPECT_FALSE(PolynomialOutOfReach(N, scaled));
  for (int i = 1; i <= N; ++i) scaled(i, i == N ? 1 : i + 1) = atBound * 1.01;
  EXPECT_TRUE(PolynomialOutOfReach(N, scaled));
  // min of the two norms: one heavy row alone keeps the column norm small.
  Matrix heavyRow = A;
  for (int j = 1; j <= N; ++j) heavyRow(1, j) = 1.0;
  EXPECT_FALSE(PolynomialOutOfReach(N, heavyRow));
  // Order 2 has no factor to fail: the quadratic formula takes any size.
  Matrix huge;
  huge(1, 1) = huge(2, 2) = 1e200;
  EXPECT_FALSE(PolynomialOutOfReach(2, huge));
  huge(1, 2) = std::numeric_limits<double>::infinity();
  EXPECT_FALSE(PolynomialOutOfReach(2, huge));
  EXPECT_TRUE(PolynomialOutOfReach(3, huge));
  for (double bad : {std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()}) {
    Matrix B = A;
    B(7, 3) = bad;
    EXPECT_TRUE(PolynomialOutOfReach(N, B));
    bool found = true;
    PolynomialRootStats stats;
    EXPECT_EQ(PolynomialScreen(N, B, N / 2, found, stats), ShortcutScreen(N, N / 2));
    EXPECT_FALSE(found);
    EXPECT_EQ(stats.factors, 0);
  }
}

bool SameBits(double a, double b) { return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b); }

TEST(PolynomialReach, ModelsOutOfReachGetThePencilSolution) {
  for (const int n : {10, 20})
    for (const double rho : {0.8, 1.2}) {
      SCOPED_TRACE(testing::Message() << "n " << n << " rho " << rho);
      const SteadySystem model = steadymodels::RandomSystem(n, n / 2, rho, 1234u + static_cast<uint64_t>(n));
      Matrix M;
      con::headless::Start();
      EigenvectorMethodMatrix(FullR(model), M);
      ASSERT_TRUE(PolynomialOutOfReach(2 * n, M));
      SteadySystem s = model;
      SteadyStateStats stats;
      con::headless::Start();
      SolveSteadyState(s, &stats);
      ASSERT_FALSE(s.noSteadyState);
      EXPECT_EQ(stats.method, SolutionMethod::kSchur);
      EXPECT_FALSE(stats.eigenvectorMethodGaveCandidate);
      EXPECT_EQ(stats.eigenvaluesInside, n + 1);  // the 2n roots left 0
      // The pencil's solution refined by Newton steps, formed here from the
      // robust routines alone, is the one kept, to every bit of the tail.
      RiccatiModel rm;
      rm.Phi.resize(n, n);
      rm.Q.resize(n, n);
      rm.H.resize(n / 2, n);
      rm.R.resize(n / 2, n / 2);
      for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= n; ++j) {
          rm.Phi(i - 1, j - 1) = model.Phi(i, j);
          rm.Q(i - 1, j - 1) = SymmetricElement(model.Q, i, j);
        }
      for (int i = 1; i <= n / 2; ++i) {
        for (int j = 1; j <= n; ++j) rm.H(i - 1, j - 1) = model.H(i, j);
        for (int j = 1; j <= n / 2; ++j) rm.R(i - 1, j - 1) = SymmetricElement(model.R, i, j);
      }
      LongMatrix P;
      ASSERT_TRUE(SolveRiccatiBySchur(rm, P));
      RefineRiccatiByNewton(rm, P);
      for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= i; ++j) {
          const long double exact = (P(i - 1, j - 1) + P(j - 1, i - 1)) / 2;
          EXPECT_TRUE(SameBits(s.Pminus(i, j), static_cast<double>(exact))) << i << "," << j;
          EXPECT_TRUE(SameBits(s.PminusTail(i, j), static_cast<double>(exact - static_cast<double>(exact))));
        }
    }
}

}  // namespace
}  // namespace steady
