// The covariance and estimate smoothers against a reference written here
// with Phi != I: the textbook Kalman filter in its standard form with an
// explicit inverse, then the Rauch-Tung-Striebel recursion with its gain
// A(k) = P+(k) Phi(k)' P-(k+1)^-1, again with an explicit inverse. The
// constant-velocity target (Phi = [1 1; 0 1], position measured) gives Ps(0)
// the diagonal 0.359 / 0.051; a gain that left out Phi would give 0.555 /
// 0.946. Also the smoother that stops on a singular P-(k+1): the history
// keeps the forward part whole and says which steps were smoothed.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "common/modes.h"
#include "covrun_run.h"

namespace {

using namespace covruntest;

struct Reference {
  std::vector<Mat> plus, minusNext, smoothed;
  std::vector<Vec> xplus, xsmoothed;
};

// Filter and smoother of a constant model; with z, the estimates too (z[k]
// empty: no measurement at step k).
Reference Smooth(const Mat& phi, const Mat& q, const Mat& h, const Mat& r, const Mat& p0, long steps,
                 const std::vector<Vec>* z = nullptr, const Vec& x0 = Vec()) {
  Reference ref;
  Mat p = p0;
  Vec x = x0;
  std::vector<Vec> xminusNext;
  const Eigen::Index n = phi.rows();
  for (long k = 0; k < steps; ++k) {
    if (z == nullptr || (*z)[static_cast<size_t>(k)].size() > 0) {
      const Mat gain = p * h.transpose() * (h * p * h.transpose() + r).inverse();
      if (z != nullptr) x = x + gain * ((*z)[static_cast<size_t>(k)] - h * x);
      p = (Mat::Identity(n, n) - gain * h) * p;
    }
    ref.plus.push_back(p);
    ref.xplus.push_back(x);
    p = phi * p * phi.transpose() + q;
    if (z != nullptr) x = phi * x;
    ref.minusNext.push_back(p);
    xminusNext.push_back(x);
  }
  ref.smoothed = ref.plus;
  ref.xsmoothed = ref.xplus;
  for (long k = steps - 2; k >= 0; --k) {
    const size_t i = static_cast<size_t>(k);
    const Mat a = ref.plus[i] * phi.transpose() * ref.minusNext[i].inverse();
    ref.smoothed[i] = ref.plus[i] + a * (ref.smoothed[i + 1] - ref.minusNext[i]) * a.transpose();
    if (z != nullptr) ref.xsmoothed[i] = ref.xplus[i] + a * (ref.xsmoothed[i + 1] - xminusNext[i]);
  }
  return ref;
}

class Smoothers : public ::testing::Test {
 protected:
  void SetUp() override {
    phi.resize(2, 2);
    phi << 1, 1, 0, 1;
    q.resize(2, 2);
    q << 0.01, 0, 0, 0.02;
    h.resize(1, 2);
    h << 1, 0;
    r = Scalar(1);
    p0.resize(2, 2);
    p0 << 4, 0.5, 0.5, 1;
    dir.TargetFiles();
  }
  Mat phi, q, h, r, p0;
  CovrunFolder dir;
};

TEST_F(Smoothers, CovarianceSmootherOfTheTargetFollowsTheReferenceAtEveryStep) {
  constexpr long kSteps = 30;
  const std::string prm = dir.Parameters("2 COV_SMOOTH   ", "1",
                                         {"C PHI.DAT", "C Q.DAT", "C H.DAT", "C R.DAT", "  PS.OUT", "  P0.DAT"});
  ASSERT_EQ(CovrunFolder::Run(prm, Answer(std::to_string(kSteps)) + kQuit), 0) << CovrunFolder::Screen();
  const Reference ref = Smooth(phi, q, h, r, p0, kSteps);
  // The figures of the target model, and the ones a gain without Phi gives.
  EXPECT_NEAR(ref.smoothed[0](0, 0), 0.359, 5e-4);
  EXPECT_NEAR(ref.smoothed[0](1, 1), 0.051, 5e-4);
  const auto lines = Lines(dir.Get("PS.OUT"));
  ASSERT_EQ(lines.size(), 2u + kSteps);
  for (long k = 0; k < kSteps; ++k) {
    const auto v = Numbers(lines[2 + static_cast<size_t>(k)]);
    ASSERT_EQ(v.size(), 5u) << lines[2 + static_cast<size_t>(k)];
    EXPECT_EQ(v[0], static_cast<double>(k));
    for (int i = 0; i < 2; ++i) {
      const double pplus = ref.plus[static_cast<size_t>(k)](i, i), ps = ref.smoothed[static_cast<size_t>(k)](i, i);
      EXPECT_NEAR(v[1 + i], pplus, 1e-8 * pplus) << "P+ at step " << k;
      EXPECT_NEAR(v[3 + i], ps, 1e-8 * ps) << "Ps at step " << k;
    }
  }
  // The stored and listed Ps(0) is the whole matrix of the reference.
  EXPECT_LT((cv.firstSmoothed - ref.smoothed[0]).norm(), 1e-12);
  EXPECT_EQ(cv.firstSmoothedStep, 0);
}

TEST_F(Smoothers, EstimateSmootherOfTheTargetFollowsTheReferenceAtEveryStep) {
  constexpr long kSteps = 40;
  ASSERT_EQ(CovrunFolder::Run(dir.Parameters("2 RDMPROCGEN   ", "1",
                                             {"C PHI.DAT", "C Q.DAT", "C H.DAT", "C R.DAT", "  X0.DAT", "  P0.DAT",
                                              "F Z.DAT", "  X.DAT"}),
                              Answer(std::to_string(kSteps)) + Answer("7") + kQuit),
            0);
  ASSERT_EQ(CovrunFolder::Run(dir.Parameters("2 MONTE_SMOOTH ", "1",
                                             {"C PHI.DAT", "C Q.DAT", "C H.DAT", "C R.DAT", "  X0.DAT", "  P0.DAT",
                                              "F Z.DAT", "  XS.OUT"}),
                              kQuit),
            0)
      << CovrunFolder::Screen();
  // The measurements as the file holds them, read here.
  std::vector<Vec> z;
  const auto zLines = Lines(dir.Get("Z.DAT"));
  for (size_t i = 1; i < zLines.size(); ++i) z.push_back(Vec::Constant(1, Numbers(zLines[i].substr(0, zLines[i].find(':')))[0]));
  ASSERT_EQ(z.size(), static_cast<size_t>(kSteps));
  Vec x0(2);
  x0 << 0, 1;
  const Reference ref = Smooth(phi, q, h, r, p0, kSteps, &z, x0);
  const auto lines = Lines(dir.Get("XS.OUT"));
  ASSERT_EQ(lines.size(), 2u + kSteps);
  for (long k = 0; k < kSteps; ++k) {
    const size_t i = static_cast<size_t>(k);
    const auto v = Numbers(lines[2 + i]);
    ASSERT_EQ(v.size(), 5u) << lines[2 + i];
    for (int j = 0; j < 2; ++j) {
      EXPECT_NEAR(v[1 + j], ref.xsmoothed[i](j), 1e-8 * (1 + std::abs(ref.xsmoothed[i](j)))) << "xs at step " << k;
      EXPECT_NEAR(v[3 + j], std::sqrt(ref.smoothed[i](j, j)), 1e-8) << "sigma at step " << k;
    }
  }
  EXPECT_LT((cv.firstSmoothedState - ref.xsmoothed[0]).norm(), 1e-10);
  EXPECT_LT((cv.firstSmoothed - ref.smoothed[0]).norm(), 1e-12);
}

TEST(SmootherModels, RandomModelsAgreeWithTheReference) {
  std::mt19937 g(17);
  std::normal_distribution<double> d;
  const auto random = [&](int rows, int cols, double scale) {
    Mat a(rows, cols);
    for (int i = 0; i < rows; ++i)
      for (int j = 0; j < cols; ++j) a(i, j) = scale * d(g);
    return a;
  };
  for (int trial = 0; trial < 12; ++trial) {
    SCOPED_TRACE(trial);
    const int n = 2 + trial % 4, m = 1 + trial % 3;
    const Mat phi = random(n, n, 0.6), b = random(n, n, 1), c = random(m, m, 1), h = random(m, n, 1);
    const Mat q = 0.1 * b * b.transpose(), r = c * c.transpose() + 0.2 * Mat::Identity(m, m);
    const Mat p0 = 2 * Mat::Identity(n, n);
    Model(common::kCovSmooth, phi, q, h, r, p0, 25);
    RunModel();
    ASSERT_TRUE(cv.fault.empty()) << cv.fault;
    const Reference ref = Smooth(phi, q, h, r, p0, 25);
    EXPECT_LT((cv.firstSmoothed - ref.smoothed[0]).norm(), 1e-9 * ref.smoothed[0].norm());
  }
}

// A scalar walk whose P-(k+1) is zero after one step: R(5) = 0 measures x(5)
// exactly and Q(5) = 0 adds nothing, so P-(6) = 0. The forward pass goes on
// (R(6) = 1 again); the backward pass stops at step 6.
class SmootherFault : public ::testing::Test {
 protected:
  static constexpr long kSteps = 12, kStop = 6;
  void SetUp() override {
    dir.Data("PHI.DAT", Header("1:1", "C"), {"0.9"});
    dir.Data("Q.DAT", Header("1:1", "Q"), {"0 0.5", "5 0", "6 0.5"});
    dir.Data("H.DAT", Header("1:1", "C"), {"1"});
    dir.Data("R.DAT", Header("1:1", "Q"), {"0 1", "5 0", "6 1"});
    dir.Data("P0.DAT", Header("1:1", ""), {"2"});
    dir.Data("X0.DAT", Header("1:1", ""), {"0.5"});
  }
  // The scalar filter and smoother of this model, on z when given.
  void Reference(const std::vector<double>* z, std::vector<double>& pplus, std::vector<double>& ps,
                 std::vector<double>& xplus, std::vector<double>& xs) const {
    std::vector<double> pnext, xnext;
    double p = 2, x = 0.5;
    for (long k = 0; k < kSteps; ++k) {
      const double qk = k == 5 ? 0 : 0.5, rk = k == 5 ? 0 : 1;
      const double gain = p / (p + rk);
      if (z != nullptr) x += gain * ((*z)[static_cast<size_t>(k)] - x);
      p = (1 - gain) * p;
      pplus.push_back(p);
      xplus.push_back(x);
      p = 0.81 * p + qk;
      x = 0.9 * x;
      pnext.push_back(p);
      xnext.push_back(x);
    }
    ps = pplus;
    xs = xplus;
    for (long k = kSteps - 2; k >= kStop; --k) {
      const size_t i = static_cast<size_t>(k);
      const double a = pplus[i] * 0.9 / pnext[i];
      ps[i] = pplus[i] + a * a * (ps[i + 1] - pnext[i]);
      xs[i] = xplus[i] + a * (xs[i + 1] - xnext[i]);
    }
  }
  CovrunFolder dir;
};

TEST_F(SmootherFault, CovarianceHistoryKeepsTheForwardPartAndSaysWhereSmoothingStopped) {
  const std::string prm = dir.Parameters("1 COV_SMOOTH   ", "1",
                                         {"C PHI.DAT", "E Q.DAT", "C H.DAT", "E R.DAT", "  PS.OUT", "  P0.DAT"});
  std::vector<std::string> shown;
  EXPECT_EQ(CovrunFolder::Run(prm, Answer(std::to_string(kSteps)) + hl::Text(" ") + hl::Text("s")), -1);
  // The list of S names the first step smoothed.
  EXPECT_NE(CovrunFolder::Screen().find("Smoothed Error Covariance Ps (first step smoothed), k = 6"), std::string::npos)
      << CovrunFolder::Screen();
  EXPECT_EQ(CovrunFolder::Run(prm, Answer(std::to_string(kSteps))), -1);
  EXPECT_NE(CovrunFolder::Screen().find("The predicted covariance P- is singular in the smoother at step 6"),
            std::string::npos)
      << CovrunFolder::Screen();
  std::vector<double> pplus, ps, xplus, xs;
  Reference(nullptr, pplus, ps, xplus, xs);
  CovrunFolder::Run(prm, Answer(std::to_string(kSteps)) + hl::Text(" ") + kQuit);
  const auto lines = Lines(dir.Get("PS.OUT"));
  ASSERT_EQ(lines.size(), 2u + kSteps);
  EXPECT_EQ(lines[0],
            "COVARIANCE ANALYSIS (SMOOTHING): diagonal of P+ and of the smoothed Ps by step; steps 0 to 5 were not "
            "smoothed (the smoother stopped at step 6): their Ps columns repeat P+");
  for (long k = 0; k < kSteps; ++k) {
    const size_t i = static_cast<size_t>(k);
    const auto v = Numbers(lines[2 + i]);
    ASSERT_EQ(v.size(), 3u) << lines[2 + i];
    EXPECT_NEAR(v[1], pplus[i], 1e-8 * (1e-300 + pplus[i])) << k;
    EXPECT_NEAR(v[2], ps[i], 1e-8 * (1e-300 + ps[i])) << k;
  }
  EXPECT_LT(ps[kStop + 2], pplus[kStop + 2]);  // smoothed past the stop, not before it
}

TEST_F(SmootherFault, EstimateHistoryKeepsTheFilteredEstimatesBeforeTheStop) {
  std::vector<std::string> zLines;
  std::vector<double> z;
  for (long k = 0; k < kSteps; ++k) {
    z.push_back(std::sin(0.7 * static_cast<double>(k)));
    zLines.push_back(std::to_string(z.back()));
  }
  dir.Data("Z.DAT", Header("1:1", "F"), zLines);
  // The measurements as the reader takes them (the text written above).
  for (size_t k = 0; k < z.size(); ++k) z[k] = std::stod(zLines[k]);
  const std::string prm =
      dir.Parameters("1 MONTE_SMOOTH ", "1",
                     {"C PHI.DAT", "E Q.DAT", "C H.DAT", "E R.DAT", "  X0.DAT", "  P0.DAT", "F Z.DAT", "  XS.OUT"});
  EXPECT_EQ(CovrunFolder::Run(prm, hl::Text(" ") + hl::Text("x")), -1);
  EXPECT_NE(CovrunFolder::Screen().find("Smoothed State Estimate xs (first step smoothed), k = 6"), std::string::npos)
      << CovrunFolder::Screen();
  std::vector<double> pplus, ps, xplus, xs;
  Reference(&z, pplus, ps, xplus, xs);
  const auto lines = Lines(dir.Get("XS.OUT"));
  ASSERT_EQ(lines.size(), 2u + kSteps);
  EXPECT_NE(lines[0].find("steps 0 to 5 were not smoothed (the smoother stopped at step 6): their estimates are the "
                          "filtered ones"),
            std::string::npos)
      << lines[0];
  for (long k = 0; k < kSteps; ++k) {
    const size_t i = static_cast<size_t>(k);
    const auto v = Numbers(lines[2 + i]);
    ASSERT_EQ(v.size(), 3u) << lines[2 + i];
    EXPECT_NEAR(v[1], xs[i], 1e-8 * (1 + std::abs(xs[i]))) << k;
    EXPECT_NEAR(v[2], std::sqrt(ps[i]), 1e-8) << k;
  }
}

}  // namespace
