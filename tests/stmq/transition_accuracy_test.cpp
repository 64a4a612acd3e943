// The transition matrix to the precision of a double, element by element,
// small elements included: against closed forms (chains of integrators,
// Jordan blocks, Pascal's matrix, diagonal and rotation blocks, an integrated
// Gauss-Markov model), against the Taylor series summed in quadruple
// precision, and on badly scaled matrices against references formed in
// quadruple precision (Parlett's recurrence for a triangular matrix; scaling
// and squaring with a deep series for a dense one).
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/headless.h"
#include "platform/console.h"
#include "stmq/reference.h"
#include "stmq/transition.h"

namespace stmq {
namespace {

using testing::FromRows;
using testing::RandomMatrix;
using testing::WithRowSumNorm;

using Quad = __float128;
using QuadMatrix = std::vector<std::vector<Quad>>;

constexpr double kEps = 0x1p-52;

QuadMatrix QuadZero(int n) { return QuadMatrix(n, std::vector<Quad>(n, 0)); }

QuadMatrix QuadProduct(const QuadMatrix& a, const QuadMatrix& b) {
  const int n = static_cast<int>(a.size());
  QuadMatrix c = QuadZero(n);
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j)
      for (int l = 0; l < n; ++l) c[i][j] += a[i][l] * b[l][j];
  return c;
}

Quad QuadAbs(Quad x) { return x < 0 ? -x : x; }

// e^A in quadruple precision: A scaled by 2^-s to a norm below 2^-8, the
// Taylor series summed until a term is below 1e-40 of the sum, then s
// squarings of the whole matrix.
QuadMatrix QuadExponential(QuadMatrix a) {
  const int n = static_cast<int>(a.size());
  Quad norm = 0;
  for (int i = 0; i < n; ++i) {
    Quad row = 0;
    for (int j = 0; j < n; ++j) row += QuadAbs(a[i][j]);
    if (row > norm) norm = row;
  }
  int s = 0;
  while (norm > Quad(1) / 256) {
    norm /= 2;
    ++s;
  }
  for (auto& row : a)
    for (Quad& x : row) x = std::ldexp(1.0, -s) * x;
  QuadMatrix sum = QuadZero(n), term = QuadZero(n);
  for (int i = 0; i < n; ++i) sum[i][i] = term[i][i] = 1;
  for (int k = 1; k < 60; ++k) {
    term = QuadProduct(term, a);
    Quad largest = 0;
    for (auto& row : term)
      for (Quad& x : row) {
        x /= k;
        if (QuadAbs(x) > largest) largest = QuadAbs(x);
      }
    for (int i = 0; i < n; ++i)
      for (int j = 0; j < n; ++j) sum[i][j] += term[i][j];
    if (largest < Quad(1e-40)) break;
  }
  for (int q = 0; q < s; ++q) sum = QuadProduct(sum, sum);
  return sum;
}

Quad QuadExp(Quad x) { return QuadExponential(QuadMatrix{{x}})[0][0]; }

// e^T of an upper triangular T with distinct diagonal elements, by Parlett's
// recurrence in quadruple precision.
QuadMatrix ParlettExponential(const QuadMatrix& t) {
  const int n = static_cast<int>(t.size());
  QuadMatrix f = QuadZero(n);
  for (int i = 0; i < n; ++i) f[i][i] = QuadExp(t[i][i]);
  for (int d = 1; d < n; ++d) {
    for (int i = 0; i + d < n; ++i) {
      const int j = i + d;
      Quad sum = t[i][j] * (f[j][j] - f[i][i]);
      for (int k = i + 1; k < j; ++k) sum += t[i][k] * f[k][j] - f[i][k] * t[k][j];
      f[i][j] = sum / (t[j][j] - t[i][i]);
    }
  }
  return f;
}

QuadMatrix ToQuad(const Matrix& m, int n, double dt) {
  QuadMatrix q = QuadZero(n);
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) q[i][j] = Quad(m.a[i + 1][j + 1]) * dt;
  return q;
}

// The largest error of an element relative to the element itself; an element
// that is 0 must come out 0.
double ElementwiseError(const Matrix& got, const QuadMatrix& want) {
  const int n = static_cast<int>(want.size());
  double worst = 0;
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) {
      const Quad w = want[i][j];
      const Quad diff = QuadAbs(Quad(got.a[i + 1][j + 1]) - w);
      const double e = w == 0 ? (diff == 0 ? 0.0 : 1.0) : static_cast<double>(diff / QuadAbs(w));
      worst = std::max(worst, e);
    }
  }
  return worst;
}

// The largest error of an element relative to the largest element.
double NormwiseError(const Matrix& got, const QuadMatrix& want) {
  const int n = static_cast<int>(want.size());
  Quad largest = 0, worst = 0;
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) {
      largest = std::max(largest, QuadAbs(want[i][j]));
      worst = std::max(worst, QuadAbs(Quad(got.a[i + 1][j + 1]) - want[i][j]));
    }
  return static_cast<double>(worst / largest);
}

class TransitionAccuracyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    con::headless::Start();
    con::Window(6, 5, 79, 14);
  }
};

Quad QuadFactorial(int k) {
  Quad f = 1;
  for (int i = 2; i <= k; ++i) f *= i;
  return f;
}

// A chain of n integrators (F with ones above the diagonal): Phi[i, j] =
// dt^(j-i) / (j-i)!; the constant-jerk chain (n = 4) at dt = 1e-3 has
// Phi[1,4] = 1.667e-10. dt = 3 takes the scaled path.
TEST_F(TransitionAccuracyTest, ChainsOfIntegratorsKeepEveryPower) {
  for (int n : {2, 3, 4, 6}) {
    for (double dt : {1e-3, 1e-6, 0.37, 3.0}) {
      Matrix F;
      for (int i = 1; i < n; ++i) F.a[i][i + 1] = 1.0;
      QuadMatrix want = QuadZero(n);
      for (int i = 0; i < n; ++i) {
        Quad power = 1;
        for (int j = i; j < n; ++j) {
          want[i][j] = power / QuadFactorial(j - i);
          power *= dt;
        }
      }
      Matrix phi;
      ComputeTransitionMatrix(n, dt, F, phi);
      EXPECT_LE(ElementwiseError(phi, want), 4 * kEps) << "n=" << n << " dt=" << dt;
    }
  }
  Matrix jerk, phi;
  for (int i = 1; i < 4; ++i) jerk.a[i][i + 1] = 1.0;
  ComputeTransitionMatrix(4, 1e-3, jerk, phi);
  EXPECT_NEAR(phi.a[1][4], 1e-9 / 6, 1e-9 / 6 * 4 * kEps);
}

// A Jordan block of lambda: Phi[i, j] = e^(lambda dt) dt^(j-i) / (j-i)!.
TEST_F(TransitionAccuracyTest, JordanBlocks) {
  struct Case { int n; double lambda, dt; double tolerance; };
  const Case cases[] = {{3, -0.7, 0.5, 8 * kEps}, {4, 0.3, 1e-3, 8 * kEps},
                        {5, -2.0, 1.0, 64 * kEps}, {4, -20.0, 0.4, 256 * kEps}};
  for (const Case& c : cases) {
    Matrix F;
    for (int i = 1; i <= c.n; ++i) {
      F.a[i][i] = c.lambda;
      if (i < c.n) F.a[i][i + 1] = 1.0;
    }
    const Quad decay = QuadExp(Quad(c.lambda) * c.dt);
    QuadMatrix want = QuadZero(c.n);
    for (int i = 0; i < c.n; ++i) {
      Quad power = 1;
      for (int j = i; j < c.n; ++j) {
        want[i][j] = decay * power / QuadFactorial(j - i);
        power *= c.dt;
      }
    }
    Matrix phi;
    ComputeTransitionMatrix(c.n, c.dt, F, phi);
    EXPECT_LE(ElementwiseError(phi, want), c.tolerance) << "n=" << c.n << " lambda=" << c.lambda;
  }
}

// Pascal's matrix: F = diag(1, 2, ..., n-1) below the diagonal, times scale;
// Phi[i, j] = C(i, j) scale^(i-j) (0-based i >= j); at scale 1e-3 and n = 4,
// Phi[4,1] = 1e-9.
TEST_F(TransitionAccuracyTest, PascalMatrixAtSmallScales) {
  for (double scale : {1.0, 1e-3, 1e-6}) {
    for (int n : {4, 7, 10}) {
      Matrix F;
      for (int i = 2; i <= n; ++i) F.a[i][i - 1] = (i - 1) * scale;
      QuadMatrix want = QuadZero(n);
      for (int i = 0; i < n; ++i) {
        Quad binomial = 1, power = 1;  // C(i, i - d) scale^d for d = 0, 1, ...
        for (int d = 0; d <= i; ++d) {
          want[i][i - d] = binomial * power;
          binomial = binomial * (i - d) / (d + 1);
          power *= scale;
        }
      }
      Matrix phi;
      ComputeTransitionMatrix(n, 1.0, F, phi);
      EXPECT_LE(ElementwiseError(phi, want), 16 * kEps) << "n=" << n << " scale=" << scale;
      if (n == 4 && scale == 1e-3) {
        EXPECT_NEAR(phi.a[4][1], 1e-9, 1e-9 * 4 * kEps);
      }
    }
  }
}

// Diagonal and rotation blocks side by side: e^(sigma t) [[cos, sin], [-sin,
// cos]] for [[sigma, w], [-w, sigma]], and e^(d t) on the diagonal; the
// elements between blocks stay exactly 0.
TEST_F(TransitionAccuracyTest, DiagonalAndRotationBlocks) {
  struct Case { double sigma, w, d1, d2, dt; double tolerance; };
  const Case cases[] = {{0.0, 1.0, -0.1, 1e-6, 0.3, 4 * kEps},
                        {-0.05, 2.0, -50.0, 3.0, 1.0, 256 * kEps},
                        {0.1, 30.0, -1e-3, -7.0, 0.7, 1024 * kEps}};
  for (const Case& c : cases) {
    const Matrix F = FromRows({{c.sigma, c.w, 0, 0}, {-c.w, c.sigma, 0, 0}, {0, 0, c.d1, 0}, {0, 0, 0, c.d2}});
    QuadMatrix want = QuadZero(4);
    const long double angle = static_cast<long double>(c.w) * c.dt;
    const Quad decay = QuadExp(Quad(c.sigma) * c.dt);
    want[0][0] = want[1][1] = decay * Quad(std::cos(angle));
    want[0][1] = decay * Quad(std::sin(angle));
    want[1][0] = -want[0][1];
    want[2][2] = QuadExp(Quad(c.d1) * c.dt);
    want[3][3] = QuadExp(Quad(c.d2) * c.dt);
    Matrix phi;
    ComputeTransitionMatrix(4, c.dt, F, phi);
    // cos and sin in long double are right to about 1e-19 relative.
    EXPECT_LE(ElementwiseError(phi, want), c.tolerance) << "w=" << c.w << " dt=" << c.dt;
  }
}

// The integrated Gauss-Markov model x1' = x2, x2' = x3, x3' = -beta x3:
// Phi[1,3] = (e^(-beta t) - 1 + beta t) / beta^2, Phi[2,3] = (1 - e^(-beta t))
// / beta, Phi[3,3] = e^(-beta t), summed here from their own series.
TEST_F(TransitionAccuracyTest, IntegratedGaussMarkov) {
  for (double beta : {0.01, 1.0, 40.0}) {
    for (double dt : {1e-3, 0.1}) {
      const Matrix F = FromRows({{0, 1, 0}, {0, 0, 1}, {0, 0, -beta}});
      // sum over k >= 0 of (-beta)^k t^(k+m) / (k+m)! for m = 0, 1, 2.
      Quad series[3] = {0, 0, 0};
      for (int m = 0; m < 3; ++m) {
        Quad term = 1;
        for (int k = 1; k <= m; ++k) term = term * dt / k;
        for (int k = 0; k < 200; ++k) {
          series[m] += term;
          term = term * (-beta) * dt / (k + m + 1);
        }
      }
      QuadMatrix want = QuadZero(3);
      want[0][0] = want[1][1] = 1;
      want[0][1] = dt;
      want[0][2] = series[2];
      want[1][2] = series[1];
      want[2][2] = series[0];
      Matrix phi;
      ComputeTransitionMatrix(3, dt, F, phi);
      EXPECT_LE(ElementwiseError(phi, want), 64 * kEps) << "beta=" << beta << " dt=" << dt;
    }
  }
  Matrix phi;
  ComputeTransitionMatrix(3, 1e-3, FromRows({{0, 1, 0}, {0, 0, 1}, {0, 0, -0.01}}), phi);
  EXPECT_NEAR(phi.a[1][3], 4.9999833334e-7, 1e-17);
}

// Dense random matrices on the plain path against the series in quadruple
// precision, element by element against the element's own size (with a floor
// of a few roundings of the largest element, where an element is the small
// difference of large terms).
TEST_F(TransitionAccuracyTest, DenseMatricesMatchTheQuadrupleSeries) {
  struct Case { int n; double norm; double dt; unsigned seed; };
  const Case cases[] = {{2, 0.999, 1.0, 1}, {3, 0.5, 1.0, 2}, {5, 0.999, -1.0, 3},
                        {8, 0.9, 1.0, 4}, {20, 0.999, 1.0, 5}, {20, 1e-4, 1.0, 6},
                        {6, 40.0, 1.0, 7}, {12, 300.0, -1.0, 8}};
  for (const Case& c : cases) {
    const Matrix F = WithRowSumNorm(RandomMatrix(c.n, c.n, c.seed), c.n, c.norm);
    const QuadMatrix want = QuadExponential(ToQuad(F, c.n, c.dt));
    Matrix phi;
    ComputeTransitionMatrix(c.n, c.dt, F, phi);
    Quad largest = 0;
    for (const auto& row : want)
      for (Quad x : row) largest = std::max(largest, QuadAbs(x));
    // The scaled cases lose what the conditioning of e^(F dt) costs.
    const double floor = (c.norm > 1 ? 64.0 * c.norm : 4.0) * kEps;
    for (int i = 0; i < c.n; ++i)
      for (int j = 0; j < c.n; ++j) {
        const double diff = static_cast<double>(QuadAbs(Quad(phi.a[i + 1][j + 1]) - want[i][j]));
        EXPECT_LE(diff, 4 * kEps * static_cast<double>(QuadAbs(want[i][j])) + floor * static_cast<double>(largest))
            << "n=" << c.n << " [" << i + 1 << "," << j + 1 << "]";
      }
  }
}

// Badly scaled matrices. A triangular 4 x 4 matrix of norm 2.9e14 (the
// logarithm of an upper triangular matrix with elements 3e4 above its
// diagonal): its exponential is that matrix back, to the conditioning of the
// problem, against Parlett's recurrence in quadruple precision. Moler's
// badly scaled 3 x 3 example against scaling and squaring in quadruple
// precision.
TEST_F(TransitionAccuracyTest, BadlyScaledMatrices) {
  const Matrix triangular = FromRows(
      {{-1.12867982029050462e+00, 9.61418377142025565e+04, -4.52485573953179264e+09, 2.92496941103871812e+14},
       {0, -1.20101052953082288e+00, 9.63469687211303099e+04, -4.68104828911105442e+09},
       {0, 0, -1.13289322264498393e+00, 9.53249183094775653e+04},
       {0, 0, 0, -1.17947533272554850e+00}});
  Matrix phi;
  const SeriesOutcome out = ComputeTransitionMatrix(4, 1.0, triangular, phi);
  EXPECT_GT(out.squarings, 40);
  const QuadMatrix parlett = ParlettExponential(ToQuad(triangular, 4, 1.0));
  EXPECT_NEAR(static_cast<double>(parlett[0][2]), 3e4, 3e4 * 1e-4);  // the matrix comes back
  EXPECT_LE(NormwiseError(phi, parlett), 1e-5);
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(phi.a[i + 1][i + 1], static_cast<double>(parlett[i][i]), 4 * kEps) << i + 1;
    for (int j = 0; j < i; ++j) EXPECT_EQ(phi.a[i + 1][j + 1], 0.0);
  }

  const Matrix moler = FromRows({{0, 1e-8, 0}, {-(2e10 + 4e8 / 6.), -3, 2e10}, {200. / 3., 0, -200. / 3.}});
  ComputeTransitionMatrix(3, 1.0, moler, phi);
  const QuadMatrix want = QuadExponential(ToQuad(moler, 3, 1.0));
  EXPECT_LE(NormwiseError(phi, want), 1e-12);
  EXPECT_LE(ElementwiseError(phi, want), 1e-10);
}

}  // namespace
}  // namespace stmq
