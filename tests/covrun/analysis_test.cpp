// The covariance computations of COVRUN against closed forms and against each
// other where theory says they agree: the optimal filter's steady state, a
// suboptimal filter run with that steady gain, a Schmidt filter that
// estimates every state, and the fixed-interval smoother.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "covrun_run.h"
#include "covrun/filter.h"
#include "common/modes.h"

namespace {

using namespace covruntest;

const double kSqrt5 = std::sqrt(5.0);
const double kGoldenPminus = (1 + kSqrt5) / 2;  // 1.618034: P- of the random walk
const double kGoldenPplus = (kSqrt5 - 1) / 2;   // 0.618034: P+ (and K)

Mat RandomSpd(std::mt19937& g, int n, double floor) {
  std::normal_distribution<double> d;
  Mat a(n, n);
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) a(i, j) = d(g);
  return a * a.transpose() + floor * Mat::Identity(n, n);
}

Mat RandomMatrix(std::mt19937& g, int rows, int cols, double scale) {
  std::normal_distribution<double> d;
  Mat a(rows, cols);
  for (int i = 0; i < rows; ++i)
    for (int j = 0; j < cols; ++j) a(i, j) = scale * d(g);
  return a;
}

TEST(CovarianceTypes, RandomWalkReachesTheSteadyStateOfTheRiccatiEquation) {
  Model(common::kCovariance, Scalar(1), Scalar(1), Scalar(1), Scalar(1), Scalar(10), 60);
  RunModel();
  ASSERT_TRUE(cv.fault.empty()) << cv.fault;
  EXPECT_EQ(cv.completed, 60);
  EXPECT_NEAR(cv.finalPminus(0, 0), kGoldenPminus, 1e-12);
  EXPECT_NEAR(cv.finalPplus(0, 0), kGoldenPplus, 1e-12);
}

TEST(CovarianceTypes, FirstStepsFollowTheScalarRecursion) {
  // P+ = P- R / (P- + R) and P-(k+1) = Phi^2 P+ + Q, written out by hand.
  const double phi = 0.9, q = 0.5, r = 2.0, p0 = 4.0;
  double pm = p0, pp = 0;
  for (long steps = 1; steps <= 5; ++steps) {
    Model(common::kCovariance, Scalar(phi), Scalar(q), Scalar(1), Scalar(r), Scalar(p0), steps);
    RunModel();
    pp = pm * r / (pm + r);
    EXPECT_NEAR(cv.finalPminus(0, 0), pm, 1e-13) << steps;
    EXPECT_NEAR(cv.finalPplus(0, 0), pp, 1e-13) << steps;
    pm = phi * phi * pp + q;
  }
}

TEST(CovarianceTypes, JosephFormAgreesWithTheStandardFormForTheOptimalGain) {
  std::mt19937 g(7);
  for (int trial = 0; trial < 20; ++trial) {
    const int n = 1 + trial % 6, m = 1 + trial % 3;
    const Mat P = RandomSpd(g, n, 0.1), H = RandomMatrix(g, m, n, 1.0), R = RandomSpd(g, m, 0.5);
    Mat K;
    ASSERT_TRUE(covrun::OptimalGain(P, H, R, K));
    // K from the explicit inverse here, an independent route.
    const Mat Kref = P * H.transpose() * (H * P * H.transpose() + R).inverse();
    EXPECT_LT((K - Kref).norm(), 1e-10 * (1 + Kref.norm()));
    const Mat standard = (Mat::Identity(n, n) - Kref * H) * P;
    EXPECT_LT((covrun::JosephUpdate(P, K, H, R) - standard).norm(), 1e-9 * P.norm());
  }
}

TEST(CovarianceTypes, SuboptimalWithTheSteadyGainEqualsTheOptimalFilterInSteadyState) {
  Model(common::kCovariance, Scalar(1), Scalar(1), Scalar(1), Scalar(1), Scalar(10), 200);
  RunModel();
  const double pm = cv.finalPminus(0, 0), pp = cv.finalPplus(0, 0);
  Model(common::kSuboptimal, Scalar(1), Scalar(1), Scalar(1), Scalar(1), Scalar(10), 200);
  Constant(covrun::kSlotGains, Scalar(kGoldenPplus));  // the gain STEADYX stores, one matrix
  RunModel();
  EXPECT_NEAR(cv.finalPminus(0, 0), pm, 1e-9);
  EXPECT_NEAR(cv.finalPplus(0, 0), pp, 1e-9);
}

TEST(CovarianceTypes, SuboptimalGainGivesTheTrueErrorCovarianceOfThatFilter) {
  // A fixed gain k: P+ = (1-k)^2 P- + k^2 R, P- = P+ + Q; its fixed point
  // solves P+ = (1-k)^2 (P+ + Q) + k^2 R.
  const double k = 0.3;
  Model(common::kSuboptimal, Scalar(1), Scalar(1), Scalar(1), Scalar(1), Scalar(3), 400);
  Constant(covrun::kSlotGains, Scalar(k));
  RunModel();
  const double a = (1 - k) * (1 - k);
  const double fixedPlus = (a * 1 + k * k * 1) / (1 - a);
  EXPECT_NEAR(cv.finalPplus(0, 0), fixedPlus, 1e-10);
  EXPECT_GT(cv.finalPplus(0, 0), kGoldenPplus);  // worse than the optimal filter
}

TEST(CovarianceTypes, SchmidtWithEveryStateEstimatedEqualsTheOptimalFilter) {
  std::mt19937 g(11);
  const int n = 4, m = 2;
  const Mat phi = RandomMatrix(g, n, n, 0.4), q = RandomSpd(g, n, 0.1), h = RandomMatrix(g, m, n, 1.0),
            r = RandomSpd(g, m, 0.3), p0 = RandomSpd(g, n, 1.0);
  Model(common::kCovariance, phi, q, h, r, p0, 30);
  RunModel();
  const Mat pm = cv.finalPminus, pp = cv.finalPplus;
  Model(common::kCovSchmidt, phi, q, h, r, p0, 30);
  cv.r = n;
  RunModel();
  EXPECT_LT((cv.finalPminus - pm).norm(), 1e-12 * pm.norm());
  EXPECT_LT((cv.finalPplus - pp).norm(), 1e-12 * pp.norm());
}

TEST(CovarianceTypes, SchmidtLeavesTheConsideredStatesUnmeasuredAndCostsAccuracy) {
  std::mt19937 g(5);
  const int n = 3, m = 2;
  const Mat phi = RandomMatrix(g, n, n, 0.4), q = RandomSpd(g, n, 0.1), h = RandomMatrix(g, m, n, 1.0),
            r = RandomSpd(g, m, 0.3), p0 = RandomSpd(g, n, 1.0);
  Model(common::kCovariance, phi, q, h, r, p0, 25);
  RunModel();
  const Mat optimal = cv.finalPplus;
  Model(common::kCovSchmidt, phi, q, h, r, p0, 25);
  cv.r = 1;
  RunModel();
  // The considered block is not changed by the update...
  EXPECT_LT((cv.finalPplus.bottomRightCorner(2, 2) - cv.finalPminus.bottomRightCorner(2, 2)).norm(), 1e-12);
  // ...and the Schmidt filter is never better than the optimal one.
  Eigen::SelfAdjointEigenSolver<Mat> diff(cv.finalPplus - optimal);
  EXPECT_GT(diff.eigenvalues().minCoeff(), -1e-10);
}

TEST(CovarianceSmoother, RandomWalkMidIntervalVarianceIsOneOverRootFive) {
  // Steady state of the random walk: A = P+/P-, Ps = (P+ - A^2 P-)/(1 - A^2) = 1/sqrt(5).
  Model(common::kCovSmooth, Scalar(1), Scalar(1), Scalar(1), Scalar(1), Scalar(10), 121);
  RunModel();
  ASSERT_TRUE(cv.fault.empty()) << cv.fault;
  EXPECT_NEAR(cv.finalPplus(0, 0), kGoldenPplus, 1e-12);
  // Ps(0) is the start of the interval: smaller than P+(0) = 10/11.
  EXPECT_LT(cv.firstSmoothed(0, 0), 10.0 / 11.0);
}

TEST(CovarianceSmoother, HistoryGivesPsBelowPplusEqualAtTheEndAndTheClosedFormInTheMiddle) {
  CovrunFolder dir;
  Model(common::kCovSmooth, Scalar(1), Scalar(1), Scalar(1), Scalar(1), Scalar(10), 121);
  cv.names[covrun::kSlotCovarianceHistory] = dir.Path("ps.out");
  RunModel();
  const auto lines = Lines(dir.Get("ps.out"));
  ASSERT_EQ(lines.size(), 2u + 121u);
  for (size_t i = 2; i < lines.size(); ++i) {
    const auto v = Numbers(lines[i]);
    ASSERT_EQ(v.size(), 3u) << lines[i];
    EXPECT_EQ(v[0], static_cast<double>(i - 2));
    EXPECT_LE(v[2], v[1] * (1 + 1e-9)) << lines[i];  // Ps <= P+
  }
  const auto last = Numbers(lines.back());
  EXPECT_NEAR(last[2], last[1], 1e-8 * last[1]);
  const auto middle = Numbers(lines[2 + 60]);
  EXPECT_NEAR(middle[2], 1 / kSqrt5, 1e-8);
}

TEST(CovarianceSmoother, MatrixSmootherIsBelowTheFilterEverywhere) {
  std::mt19937 g(3);
  const int n = 3, m = 1;
  const Mat phi = RandomMatrix(g, n, n, 0.5), q = RandomSpd(g, n, 0.2), h = RandomMatrix(g, m, n, 1.0),
            r = RandomSpd(g, m, 0.5), p0 = RandomSpd(g, n, 1.0);
  Model(common::kCovSmooth, phi, q, h, r, p0, 40);
  RunModel();
  ASSERT_TRUE(cv.fault.empty()) << cv.fault;
  // Ps(0) against the filter's P+(0), which a one-step run gives.
  const Mat ps0 = cv.firstSmoothed;
  Model(common::kCovariance, phi, q, h, r, p0, 1);
  RunModel();
  Eigen::SelfAdjointEigenSolver<Mat> diff(cv.finalPplus - ps0);
  EXPECT_GT(diff.eigenvalues().minCoeff(), -1e-10);
}

TEST(RunFaults, SingularInnovationStopsTheRunAndNamesTheStep) {
  CovrunFolder dir;
  // H = 0 and R = 0: HPH' + R = 0 at the first step.
  Model(common::kCovariance, Scalar(1), Scalar(1), Scalar(0), Scalar(0), Scalar(1), 10);
  cv.names[covrun::kSlotCovarianceHistory] = dir.Path("p.out");
  RunModel();
  EXPECT_NE(cv.fault.find("step 0"), std::string::npos) << cv.fault;
  EXPECT_EQ(cv.completed, 0);
  EXPECT_EQ(Lines(dir.Get("p.out")).size(), 2u);  // the header lines alone, no NaN

  // A measurement that loses its noise later: R of a sequence turns 0 at step 3.
  Model(common::kCovariance, Scalar(1), Scalar(0), Scalar(1), Scalar(1), Scalar(1), 10);
  covrun::MatrixSource rs;
  rs.named = true;
  rs.mode = covrun::kSequence;
  rs.rows = rs.cols = 1;
  rs.matrices = {Scalar(1), Scalar(1), Scalar(1), Scalar(0)};
  cv.sources[covrun::kSlotR] = rs;
  RunModel();
  // Step 3 measures without noise: P+(3) = 0, and with Q = 0 the next
  // innovation covariance is 0. The results of steps 0-3 are kept.
  EXPECT_NE(cv.fault.find("step 4"), std::string::npos) << cv.fault;
  EXPECT_EQ(cv.completed, 4);
  EXPECT_NEAR(cv.finalPminus(0, 0), 0.25, 1e-15);
  EXPECT_EQ(cv.finalPplus(0, 0), 0.0);
}

TEST(RunLimits, SmoothingTypesBoundTheirHistoriesByMemory) {
  cv = covrun::Covrun{};
  cv.mode = common::kCovSmooth;
  cv.n = 20;
  const long largest = covrun::LargestSteps();
  EXPECT_GT(largest, 70000);
  EXPECT_LT(largest, 90000);
  EXPECT_LE(largest * 8L * (2 * 400 + 40), covrun::kRunBytes);
  cv.mode = common::kCovariance;
  EXPECT_EQ(covrun::LargestSteps(), covrun::kMaxSteps);
}

}  // namespace
