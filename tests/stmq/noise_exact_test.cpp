// The exact process noise covariance by the block exponential, against closed
// forms, Eigen's Pade exponential of the block matrix and the Lyapunov
// equation; and the tests that a result of the passes must pass.
#include "stmq/noise_exact.h"

#include <cmath>

#include <gtest/gtest.h>

#include "stmq/noise_check.h"
#include "stmq/reference.h"

namespace stmq {
namespace {

using testing::FromRows;
using testing::LowerRelativeError;
using testing::LowerSemidefinite;
using testing::LyapunovNoise;
using testing::OscillatorModel;
using testing::RandomMatrix;
using testing::ScaledLowerError;
using testing::StiffModel;
using testing::VanLoan;
using testing::WithRowSumNorm;

// Q = (e^(2*f*dt) - 1) / (2*f) for a scalar model with G = 1, for every sign
// of f and dt, down to the stiff and the very long increments whose
// recursion diverges; f = 0 gives dt.
TEST(ExactNoiseTest, ScalarModelsGiveTheClosedForm) {
  struct Case { double f, dt; };
  const Case cases[] = {{-1, 1},     {-1, 1e30},  {-1e8, 1}, {-1e4, 1}, {2, 3},
                        {-1, -1},    {0, 2.5},    {-0.3, 1e-9}, {-1e-12, 1}};
  for (const Case& c : cases) {
    Matrix q;
    const ExactNoise out = ComputeExactNoise(1, 1, c.dt, FromRows({{c.f}}), FromRows({{1}}), q);
    const long double x = static_cast<long double>(c.f) * c.dt;
    const long double want = c.f == 0 ? c.dt : std::expm1(2 * x) / (2.0L * c.f);
    EXPECT_TRUE(out.finite);
    EXPECT_NEAR(q.a[1][1], static_cast<double>(want), 1e-15 * std::fabs(static_cast<double>(want)))
        << c.f << " * " << c.dt;
  }
}

// F = [[0, 1], [0, 0]], G = [[0], [1]]: Q = [[dt^3/3, dt^2/2], [dt^2/2, dt]].
TEST(ExactNoiseTest, DoubleIntegratorGivesTheClosedForm) {
  const Matrix F = FromRows({{0, 1}, {0, 0}});
  const Matrix G = FromRows({{0}, {1}});
  for (double dt : {1.0, 0.01, 7.0}) {
    Matrix q;
    ComputeExactNoise(2, 1, dt, F, G, q);
    EXPECT_NEAR(q.a[1][1], dt * dt * dt / 3, 1e-15 * dt * dt * dt) << dt;
    EXPECT_NEAR(q.a[2][1], dt * dt / 2, 1e-15 * dt * dt) << dt;
    EXPECT_NEAR(q.a[1][2], dt * dt / 2, 1e-15 * dt * dt) << dt;  // both triangles
    EXPECT_NEAR(q.a[2][2], dt, 1e-15 * dt) << dt;
  }
}

TEST(ExactNoiseTest, RandomModelsMatchThePadeBlockExponential) {
  struct Case { int n, r; double norm, dt; unsigned seed; };
  const Case cases[] = {{2, 1, 1.0, 1.0, 51}, {4, 2, 3.0, 0.5, 52}, {8, 8, 10.0, 1.0, 53},
                        {20, 20, 2.0, 1.0, 54}, {20, 5, 20.0, -0.25, 55}};
  for (const Case& c : cases) {
    const Matrix F = WithRowSumNorm(RandomMatrix(c.n, c.n, c.seed), c.n, c.norm);
    const Matrix G = RandomMatrix(c.n, c.r, c.seed + 100);
    Matrix q;
    ComputeExactNoise(c.n, c.r, c.dt, F, G, q);
    EXPECT_LT(LowerRelativeError(q, VanLoan(c.n, c.r, c.dt, F, G).q), 1e-13) << "n=" << c.n;
  }
}

// Stiff and oscillatory models, where the block matrix of the Pade reference
// holds e^(-F*dt): against the Lyapunov form, element by element.
TEST(ExactNoiseTest, StiffAndOscillatoryModelsMatchTheLyapunovForm) {
  struct Case { int n; Matrix F; };
  const Case cases[] = {{2, FromRows({{-1, 0}, {0, -1e4}})}, {3, StiffModel(3, 31)},
                        {6, StiffModel(6, 32)},              {20, StiffModel(20, 33)},
                        {20, OscillatorModel(300)},          {20, OscillatorModel(450)}};
  for (const Case& c : cases) {
    const Matrix G = RandomMatrix(c.n, c.n, 61);
    Matrix q;
    EXPECT_TRUE(ComputeExactNoise(c.n, c.n, 1.0, c.F, G, q).finite);
    EXPECT_LT(ScaledLowerError(q, LyapunovNoise(c.n, c.n, 1.0, c.F, G)), 1e-9) << "n=" << c.n;
    EXPECT_TRUE(LowerSemidefinite(q, c.n)) << "n=" << c.n;
  }
}

TEST(ExactNoiseTest, ResultBeyondADoubleIsFlagged) {
  Matrix q;
  EXPECT_FALSE(ComputeExactNoise(1, 1, 1.0, FromRows({{1000}}), FromRows({{1}}), q).finite);
  EXPECT_FALSE(ComputeExactNoise(1, 1, 1.0, FromRows({{1e300}}), FromRows({{1e300}}), q).finite);
  // e^(2 * 300) / 600 = 6e257 is still a double.
  EXPECT_TRUE(ComputeExactNoise(1, 1, 1.0, FromRows({{300}}), FromRows({{1}}), q).finite);
}

// An error of a small variance is found although a norm over the triangle
// would not notice it; the off-diagonal element is held against
// sqrt(Q_ii * Q_jj).
TEST(NoiseCheckTest, AgreementIsMeasuredAgainstTheVariancesOfTheElement) {
  const Matrix exact = FromRows({{1, 0}, {3e-5, 1e-8}});
  struct Case { Matrix q; bool agrees; };
  const Case cases[] = {
      {FromRows({{1, 0}, {3e-5, 1e-8}}), true},
      {FromRows({{1.0009, 0}, {3e-5, 1e-8}}), true},
      {FromRows({{1.0011, 0}, {3e-5, 1e-8}}), false},
      {FromRows({{1, 0}, {3e-5, 1.0009e-8}}), true},
      {FromRows({{1, 0}, {3e-5, 1.0011e-8}}), false},
      {FromRows({{1, 0}, {3e-5, -1e-8}}), false},
      {FromRows({{1, 0}, {3e-5 + 0.9e-7, 1e-8}}), true},   // 0.9e-3 * sqrt(1 * 1e-8)
      {FromRows({{1, 0}, {3e-5 + 1.1e-7, 1e-8}}), false},
      {FromRows({{1, 0}, {std::nan(""), 1e-8}}), false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(NoiseAgrees(2, c.q, exact, 1e-3), c.agrees) << c.q.a[1][1] << " " << c.q.a[2][1]
                                                         << " " << c.q.a[2][2];
}

TEST(NoiseCheckTest, SemidefiniteToRounding) {
  struct Case { Matrix q; double dt; bool semidefinite; };
  const Case cases[] = {
      {FromRows({{1, 0}, {1, 1}}), 1.0, true},                 // rank one
      {FromRows({{1, 0}, {1 + 1e-12, 1}}), 1.0, true},         // rounding
      {FromRows({{1, 0}, {1.001, 1}}), 1.0, false},
      {FromRows({{1, 0}, {1e-3, 1e-6}}), 1.0, true},           // correlation 1
      {FromRows({{1, 0}, {1.01e-3, 1e-6}}), 1.0, false},       // small variance decides
      {FromRows({{1, 0}, {0, -1e-20}}), 1.0, false},           // a negative variance
      {FromRows({{0, 0}, {0, 1}}), 1.0, true},                 // a zero row
      {FromRows({{0, 0}, {1e-3, 1}}), 1.0, false},             // zero variance, not its row
      {FromRows({{-2, 0}, {-1, -1}}), -1.0, true},             // negative dt: the sign of dt
      {FromRows({{-2, 0}, {-1, -1}}), 1.0, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(NoiseSemidefinite(2, c.dt, c.q), c.semidefinite)
        << c.q.a[1][1] << " " << c.q.a[2][1] << " " << c.q.a[2][2] << " dt=" << c.dt;
}

}  // namespace
}  // namespace stmq
