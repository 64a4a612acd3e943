// Definiteness judged in correlation form: the same answer for a matrix and
// for every scaling of its states, semidefinite matrices of lower rank
// accepted, indefinite ones refused however small their fault is against
// rounding. And the runs the units once decided: two decoupled channels of
// very different sizes, and a smoother with a tiny unobserved bias, both
// against closed forms written here.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "common/modes.h"
#include "covrun/definite.h"
#include "covrun_run.h"

namespace {

using namespace covruntest;

Mat Of(int n, std::initializer_list<double> values) {
  Mat m(n, n);
  auto it = values.begin();
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) m(i, j) = *it++;
  return m;
}

Mat Scaled(const Mat& c, const std::vector<double>& scale) {
  Mat m = c;
  for (Eigen::Index i = 0; i < m.rows(); ++i)
    for (Eigen::Index j = 0; j < m.cols(); ++j) m(i, j) *= scale[static_cast<size_t>(i)] * scale[static_cast<size_t>(j)];
  return m;
}

struct DefiniteCase {
  const char* name;
  Mat m;
  bool definite, semidefinite;
};

TEST(Definiteness, CorrelationFormDecidesWhateverTheUnits) {
  const double e9 = 1e-9;
  const std::vector<DefiniteCase> cases = {
      {"channels of 1e4 and 1e-10", Of(2, {1e4, 0, 0, 1e-10}), true, true},
      {"innovation of the two channels", Of(2, {1e4 + 1e2, 0, 0, 1e-10 + 1e-12}), true, true},
      {"correlation 1 - 1e-9", Of(2, {1, 1 - e9, 1 - e9, 1}), true, true},
      {"correlation 1", Of(2, {4, 2, 2, 1}), false, true},
      {"correlation 1 + 1e-9", Of(2, {1, 1 + e9, 1 + e9, 1}), false, false},
      {"a zero variance", Of(2, {1, 0, 0, 0}), false, true},
      {"a zero variance that is correlated", Of(2, {1, 1e-30, 1e-30, 0}), false, false},
      {"a negative variance", Of(2, {-5, 0, 0, 0.1}), false, false},
      {"indefinite with a positive diagonal", Of(2, {0.1, 0.2, 0.2, 0.1}), false, false},
      {"the zero matrix", Mat::Zero(3, 3), false, true},
      {"not finite", Of(2, {1, 0, 0, INFINITY}), false, false},
  };
  Eigen::LLT<Mat> llt;
  for (const DefiniteCase& t : cases) {
    SCOPED_TRACE(t.name);
    EXPECT_EQ(covrun::PositiveDefiniteToRounding(t.m, llt), t.definite);
    EXPECT_EQ(covrun::SemidefiniteToRounding(t.m), t.semidefinite);
    // The same matrix in other units of its states.
    for (const std::vector<double>& scale : {std::vector<double>{1e6, 1e-6, 1, 1}, std::vector<double>{1e-12, 3, 1e9, 1}}) {
      const Mat s = Scaled(t.m, scale);
      EXPECT_EQ(covrun::PositiveDefiniteToRounding(s, llt), t.definite);
      EXPECT_EQ(covrun::SemidefiniteToRounding(s), t.semidefinite);
    }
  }
}

TEST(Definiteness, LowRankAndIllScaledMatricesOfOrderTwenty) {
  std::mt19937 g(9);
  std::normal_distribution<double> d;
  std::uniform_real_distribution<double> exponent(-12, 12);
  for (int trial = 0; trial < 20; ++trial) {
    SCOPED_TRACE(trial);
    const int n = 20, rank = 1 + trial % 19;
    Mat a(n, rank);
    for (int i = 0; i < n; ++i)
      for (int j = 0; j < rank; ++j) a(i, j) = d(g);
    std::vector<double> scale;
    for (int i = 0; i < n; ++i) scale.push_back(std::pow(10.0, exponent(g)));
    const Mat low = Scaled(a * a.transpose(), scale);  // semidefinite of that rank
    EXPECT_TRUE(covrun::SemidefiniteToRounding(low));
    Eigen::LLT<Mat> llt;
    EXPECT_FALSE(covrun::PositiveDefiniteToRounding(low, llt));
    // A full-rank one is definite in any units.
    Mat b(n, n);
    for (int i = 0; i < n; ++i)
      for (int j = 0; j < n; ++j) b(i, j) = d(g);
    const Mat full = Scaled(b * b.transpose() + 0.1 * Mat::Identity(n, n), scale);
    EXPECT_TRUE(covrun::PositiveDefiniteToRounding(full, llt));
    // Moving one correlation of the low-rank matrix beyond 1 by a part in a
    // million makes it indefinite.
    Mat c = a * a.transpose();
    const double off = 1e-6 * std::sqrt(c(0, 0) * c(1, 1));
    c(0, 1) += (c(0, 1) >= 0 ? 1 : -1) * (std::sqrt(c(0, 0) * c(1, 1)) - std::abs(c(0, 1)) + off);
    c(1, 0) = c(0, 1);
    EXPECT_FALSE(covrun::SemidefiniteToRounding(Scaled(c, scale)));
  }
}

TEST(DefiniteRuns, DecoupledChannelsOfVeryDifferentSizesRunToTheirClosedForm) {
  // Phi = H = I, Q = 0: each channel's P+(k) = 1 / (1/p0 + (k+1)/r).
  CovrunFolder dir;
  const double p0[] = {1e4, 1e-10}, r[] = {1e2, 1e-12};
  Model(common::kCovariance, Mat::Identity(2, 2), Mat::Zero(2, 2), Mat::Identity(2, 2),
        Of(2, {r[0], 0, 0, r[1]}), Of(2, {p0[0], 0, 0, p0[1]}), 10);
  cv.names[covrun::kSlotCovarianceHistory] = dir.Path("p.out");
  RunModel();
  ASSERT_TRUE(cv.fault.empty()) << cv.fault;
  const auto lines = Lines(dir.Get("p.out"));
  ASSERT_EQ(lines.size(), 2u + 20u);
  for (int k = 0; k < 10; ++k)
    for (int i = 0; i < 2; ++i) {
      const double minus = 1 / (1 / p0[i] + k / r[i]), plus = 1 / (1 / p0[i] + (k + 1) / r[i]);
      EXPECT_NEAR(Numbers(lines[2 + 2 * static_cast<size_t>(k)])[1 + static_cast<size_t>(i)], minus, 1e-8 * minus);
      EXPECT_NEAR(Numbers(lines[3 + 2 * static_cast<size_t>(k)])[1 + static_cast<size_t>(i)], plus, 1e-8 * plus);
    }
  EXPECT_NEAR(Numbers(lines[3])[1], 99.0099, 1e-4);
  EXPECT_NEAR(Numbers(lines[3])[2], 9.90099e-13, 1e-17);
  EXPECT_NEAR(cv.finalPplus(1, 1), 1 / (1 / p0[1] + 10 / r[1]), 1e-12 * cv.finalPplus(1, 1));
}

TEST(DefiniteRuns, SmootherWithATinyUnobservedBiasRunsInAnyUnits) {
  // A position (random walk, measured with R = 1e4) and a bias of variance
  // 2.3e-11 that nothing measures or moves: Ps of the bias stays 2.3e-11,
  // the position follows the scalar smoother written here. The same model
  // in micro-units (position variances times 1e12) gives the same numbers
  // scaled.
  constexpr long kSteps = 20;
  const double q = 100, r = 1e4, p0 = 1e4, bias = 2.3e-11;
  std::vector<double> plus, next;
  double p = p0;
  for (long k = 0; k < kSteps; ++k) {
    p = p * r / (p + r);
    plus.push_back(p);
    p += q;
    next.push_back(p);
  }
  double ps = plus.back();
  for (long k = kSteps - 2; k >= 0; --k) {
    const double a = plus[static_cast<size_t>(k)] / next[static_cast<size_t>(k)];
    ps = plus[static_cast<size_t>(k)] + a * a * (ps - next[static_cast<size_t>(k)]);
  }
  for (const double unit : {1.0, 1e12}) {
    SCOPED_TRACE(unit);
    Mat h(1, 2);
    h << 1, 0;
    Model(common::kCovSmooth, Mat::Identity(2, 2), Of(2, {q * unit, 0, 0, 0}), h, Scalar(r * unit),
          Of(2, {p0 * unit, 0, 0, bias}), kSteps);
    RunModel();
    ASSERT_TRUE(cv.fault.empty()) << cv.fault;
    EXPECT_EQ(cv.firstSmoothedStep, 0);
    EXPECT_NEAR(cv.firstSmoothed(0, 0), ps * unit, 1e-10 * ps * unit);
    EXPECT_NEAR(cv.firstSmoothed(1, 1), bias, 1e-12 * bias);
    EXPECT_EQ(cv.firstSmoothed(0, 1), 0);
  }
}

}  // namespace
