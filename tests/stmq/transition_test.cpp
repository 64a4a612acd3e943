// The state transition matrix: the worked examples, the accuracy against
// Eigen's matrix exponential, the scaled path for large norms, results beyond
// a double, and the warning of a series that does not converge.
#include "stmq/transition.h"

#include <cmath>

#include <gtest/gtest.h>

#include "platform/console.h"
#include "platform/headless.h"
#include "platform/numtext.h"
#include "stmq/reference.h"

namespace stmq {
namespace {

using testing::FromRows;
using testing::PhiReference;
using testing::RandomMatrix;
using testing::RelativeError;
using testing::WithRowSumNorm;

class TransitionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    con::headless::Start();
    con::Window(6, 5, 79, 14);  // the work window
  }
};

TEST_F(TransitionTest, DoubleIntegratorEndsAfterTwoTerms) {
  const Matrix F = FromRows({{0, 1}, {0, 0}});
  Matrix phi;
  const SeriesOutcome out = ComputeTransitionMatrix(2, 1.0, F, phi);
  EXPECT_EQ(out.terms, 2);
  EXPECT_EQ(out.squarings, 0);
  EXPECT_TRUE(out.converged);
  EXPECT_EQ(phi.a[1][1], 1.0);
  EXPECT_EQ(phi.a[1][2], 1.0);
  EXPECT_EQ(phi.a[2][1], 0.0);
  EXPECT_EQ(phi.a[2][2], 1.0);
}

TEST_F(TransitionTest, ScalarDecayOfNormOneStaysOnThePlainSeries) {
  const Matrix F = FromRows({{-1}});
  Matrix phi;
  const SeriesOutcome out = ComputeTransitionMatrix(1, 1.0, F, phi);
  EXPECT_EQ(out.squarings, 0);
  EXPECT_EQ(num::Fixed(phi.a[1][1], 20, 6), "            0.367879");
  EXPECT_NEAR(phi.a[1][1], std::exp(-1.0), 1e-7);
}

TEST_F(TransitionTest, ZeroIncrementGivesTheIdentityAtOnce) {
  const Matrix F = RandomMatrix(4, 4, 7);
  Matrix phi;
  const SeriesOutcome out = ComputeTransitionMatrix(4, 0.0, F, phi);
  EXPECT_EQ(out.terms, 1);
  for (int i = 1; i <= 4; ++i)
    for (int j = 1; j <= 4; ++j) EXPECT_EQ(phi.a[i][j], i == j ? 1.0 : 0.0);
}

// Norm up to 1: the plain series against Eigen's exponential in long double,
// to the precision of a double.
TEST_F(TransitionTest, PlainSeriesMatchesTheMatrixExponential) {
  struct Case { int n; double norm; double dt; unsigned seed; };
  const Case cases[] = {{2, 0.999, 1.0, 1}, {3, 0.5, 1.0, 2}, {5, 0.999, -1.0, 3},
                        {8, 0.9, 1.0, 4}, {20, 0.999, 1.0, 5}, {20, 0.2, 1.0, 6}};
  for (const Case& c : cases) {
    const Matrix F = WithRowSumNorm(RandomMatrix(c.n, c.n, c.seed), c.n, c.norm);
    Matrix phi;
    const SeriesOutcome out = ComputeTransitionMatrix(c.n, c.dt, F, phi);
    EXPECT_EQ(out.squarings, 0) << "n=" << c.n;
    EXPECT_LT(RelativeError(phi, PhiReference(c.n, c.dt, F)), 1e-15) << "n=" << c.n;
  }
}

// Norm above 1: scaling and squaring keeps the error small where the plain
// series would cancel.
TEST_F(TransitionTest, ScaledSeriesMatchesTheMatrixExponential) {
  struct Case { int n; double norm; unsigned seed; };
  const Case cases[] = {{2, 1.5, 11}, {3, 10, 12}, {5, 30, 13}, {10, 100, 14}, {20, 100, 15}};
  for (const Case& c : cases) {
    const Matrix F = WithRowSumNorm(RandomMatrix(c.n, c.n, c.seed), c.n, c.norm);
    Matrix phi;
    const SeriesOutcome out = ComputeTransitionMatrix(c.n, 1.0, F, phi);
    EXPECT_GT(out.squarings, 0) << "n=" << c.n;
    EXPECT_TRUE(out.finite);
    EXPECT_LT(RelativeError(phi, PhiReference(c.n, 1.0, F)), 1e-5) << "n=" << c.n;
  }
}

TEST_F(TransitionTest, FastDecayIsNotLostToCancellation) {
  struct Case { double f; double dt; };
  const Case cases[] = {{-50, 1}, {-100, 1}, {-5, 20}, {30, 1}};
  for (const Case& c : cases) {
    Matrix phi;
    const SeriesOutcome out = ComputeTransitionMatrix(1, c.dt, FromRows({{c.f}}), phi);
    const double want = std::exp(c.f * c.dt);
    EXPECT_GT(out.squarings, 0);
    EXPECT_LT(std::fabs(phi.a[1][1] - want) / want, 1e-5) << c.f << " * " << c.dt;
  }
}

TEST_F(TransitionTest, ResultBeyondADoubleIsFlaggedNotFinite) {
  Matrix phi;
  const SeriesOutcome out = ComputeTransitionMatrix(1, 1.0, FromRows({{1000}}), phi);
  EXPECT_FALSE(out.finite);
  EXPECT_TRUE(out.converged);
  // Nothing is written: the caller reports it.
  EXPECT_EQ(con::headless::Text(6, 5, 30), std::string(30, ' '));
}

TEST_F(TransitionTest, UnconvergedSeriesWarnsAndLeavesTheKeyUnread) {
  con::headless::Start(con::headless::Text("x"));
  con::Window(6, 5, 79, 14);
  // Bounded at five terms, the series of e^1 still changes its sum.
  IncrementMatrix e;
  const SeriesOutcome out = SumIncrementSeries(1, 1.0L, FromRows({{1}}), e, 5);
  EXPECT_FALSE(out.converged);
  EXPECT_EQ(out.terms, 5);
  EXPECT_NEAR(static_cast<double>(e[0][0]), 1.0 + 1.0 / 2 + 1.0 / 6 + 1.0 / 24 + 1.0 / 120, 1e-15);
  EXPECT_EQ(con::headless::Text(6, 6, 8), "WARNING:");
  EXPECT_EQ(con::headless::Text(6, 7, 28), "No convergence after 5 steps");
  EXPECT_EQ(con::headless::Text(6, 9, 27), "< Hit any key to continue >");
  EXPECT_EQ(con::headless::KeysLeft(), 1u);
}

// The scaled series takes the smallest s that brings the row-sum norm of
// F*dt to 0.5 or less: the count pins that target down (a target of 1 takes
// one squaring less in every case above 1).
TEST_F(TransitionTest, ScalingBringsTheNormToOneHalf) {
  struct Case { Matrix F; int n; int squarings; };
  const Case cases[] = {
      {FromRows({{0.9}}), 1, 0},       {FromRows({{-1}}), 1, 0},
      {FromRows({{1.0000001}}), 1, 2}, {FromRows({{1.5}}), 1, 2},
      {FromRows({{-2}}), 1, 2},        {FromRows({{3}}), 1, 3},
      {FromRows({{100}}), 1, 8},       {FromRows({{-128}}), 1, 8},
      {FromRows({{-128.5}}), 1, 9},
      // The largest absolute row sum: 1 + 2 = 3 (not a column sum, 2).
      {FromRows({{1, -2}, {0, 0}}), 2, 3},
  };
  for (const Case& c : cases) {
    Matrix phi;
    EXPECT_EQ(ComputeTransitionMatrix(c.n, 1.0, c.F, phi).squarings, c.squarings)
        << c.F.a[1][1];
  }
}

}  // namespace
}  // namespace stmq
