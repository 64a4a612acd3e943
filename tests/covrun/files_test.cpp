// COVRUN's history files, exactly as ANALYX reads them, the measurement file
// of RDMPROCGEN read back by MONTECARLO, and the Monte Carlo consistency of
// the two: over a fixed set of seeds, the estimation errors of MONTECARLO on
// the measurements that RDMPROCGEN simulated agree with the error covariance
// of the filter within a chi-square bound.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "covrun_run.h"

namespace {

using namespace covruntest;

class CovrunFiles : public ::testing::Test {
 protected:
  // The constant-velocity target: Phi = [1 1; 0 1], H = [1 0] (or the three
  // rows of hRows), with the given Q, R and P0 (lower triangles).
  void Target(const std::vector<std::string>& q, const std::vector<std::string>& h,
              const std::vector<std::string>& r, const std::vector<std::string>& p0) {
    const std::string m = std::to_string(h.size());
    dir.Data("PHI.DAT", Header("2:2", "CONSTANT"), {"1 1", "0 1"});
    dir.Data("Q.DAT", Header("2:2", "CONSTANT"), q);
    dir.Data("H.DAT", Header(m + ":2", "CONSTANT"), h);
    dir.Data("R.DAT", Header(m + ":" + m, "CONSTANT"), r);
    dir.Data("P0.DAT", Header("2:2", ""), p0);
    dir.Data("X0.DAT", Header("2:1", ""), {"0", "1"});
  }
  std::string Generation(int m, bool withP0) {
    return dir.Parameters("2 RDMPROCGEN   ", std::to_string(m),
                          {"C PHI.DAT", "C Q.DAT", "C H.DAT", "C R.DAT", "  X0.DAT",
                           withP0 ? "  P0.DAT" : "  ", "F Z.DAT", "  X.DAT"});
  }
  std::string Filtering(int m, const std::string& mode = "MONTECARLO   ", const std::string& out = "XH.DAT",
                        const std::string& r = "") {
    return dir.Parameters("2 " + mode, std::to_string(m) + r,
                          {"C PHI.DAT", "C Q.DAT", "C H.DAT", "C R.DAT", "  X0.DAT", "  P0.DAT", "F Z.DAT",
                           "  " + out});
  }
  // The measurement vectors of a measurement file, read here: values up to
  // each ":", one vector per "   :[k]" mark.
  std::vector<Vec> Measurements(int m) {
    std::vector<Vec> out;
    std::vector<double> pending;
    const auto lines = Lines(dir.Get("Z.DAT"));
    for (size_t i = 1; i < lines.size(); ++i) {
      for (double v : Numbers(lines[i].substr(0, lines[i].find(':')))) pending.push_back(v);
      if (lines[i].find("   :[") != std::string::npos) {
        EXPECT_EQ(static_cast<int>(pending.size()), m) << lines[i];
        out.push_back(Eigen::Map<Vec>(pending.data(), static_cast<Eigen::Index>(pending.size())));
        pending.clear();
      }
    }
    return out;
  }
  CovrunFolder dir;
};

TEST_F(CovrunFiles, CovarianceHistoryGivesPminusThenPplusPerStep) {
  dir.Data("PHI.DAT", Header("1:1", "C"), {"1"});
  dir.Data("Q.DAT", Header("1:1", "C"), {"1"});
  dir.Data("H.DAT", Header("1:1", "C"), {"1"});
  dir.Data("R.DAT", Header("1:1", "C"), {"1"});
  dir.Data("P0.DAT", Header("1:1", ""), {"10"});
  for (const char* mode : {"COVARIANCE   ", "SUBOPTIMAL   ", "COV_SCHMIDT  ", "COV_SMOOTH   "}) {
    SCOPED_TRACE(mode);
    const std::string name(mode);
    std::vector<std::string> lines = {"C PHI.DAT", "C Q.DAT", "C H.DAT", "C R.DAT", "  P.OUT", "  P0.DAT"};
    if (name == "SUBOPTIMAL   ") {
      dir.Data("K.DAT", Header("1:1", "CONSTANT"), {"0.5"});
      lines.push_back("F K.DAT");
    }
    const std::string prm = dir.Parameters("1 " + name, name == "COV_SCHMIDT  " ? "1 1" : "1", lines);
    ASSERT_EQ(CovrunFolder::Run(prm, Answer("3") + kQuit), 0) << CovrunFolder::Screen();
    const auto out = Lines(dir.Get("P.OUT"));
    if (name == "COV_SMOOTH   ") {
      ASSERT_EQ(out.size(), 2u + 3u);
      EXPECT_EQ(out[0], "COVARIANCE ANALYSIS (SMOOTHING): diagonal of P+ and of the smoothed Ps by step");
      EXPECT_EQ(out[1], "  step             P+(1)             Ps(1)");
      // P+ = 10/11, 21/32, 53/85; Ps(2) = P+(2).
      EXPECT_EQ(out[4], "     2  6.23529412E-0001  6.23529412E-0001");
      EXPECT_EQ(out[2].substr(0, 24), "     0  9.09090909E-0001");
      continue;
    }
    ASSERT_EQ(out.size(), 2u + 6u);
    EXPECT_EQ(out[1], "  step              P(1)");
    if (name == "SUBOPTIMAL   ") {
      EXPECT_EQ(out[0], "SUBOPTIMAL ANALYSIS: diagonal of P- (first line of a step) and P+ (second line)");
      // Gain 1/2: P+ = P-/4 + 1/4; P- = 10, 2.75 + 1 = 3.75, ...
      EXPECT_EQ(out[2], "     0  1.00000000E+0001");
      EXPECT_EQ(out[3], "     0  2.75000000E+0000");
      EXPECT_EQ(out[4], "     1  3.75000000E+0000");
      EXPECT_EQ(out[5], "     1  1.18750000E+0000");
      continue;
    }
    EXPECT_EQ(out[0], name == "COVARIANCE   "
                          ? "COVARIANCE ANALYSIS (FILTERING): diagonal of P- (first line of a step) and P+ "
                            "(second line)"
                          : "COVARIANCE ANALYSIS (SCHMIDT FILTERING): diagonal of P- (first line of a step) and "
                            "P+ (second line)");
    // P- = 10, 21/11, 53/32; P+ = 10/11, 21/32, 53/85.
    const std::vector<std::string> expected = {
        "     0  1.00000000E+0001", "     0  9.09090909E-0001", "     1  1.90909091E+0000",
        "     1  6.56250000E-0001", "     2  1.65625000E+0000", "     2  6.23529412E-0001"};
    EXPECT_EQ(std::vector<std::string>(out.begin() + 2, out.end()), expected);
  }
}

TEST_F(CovrunFiles, GenerationWithoutNoiseGivesTheExactTrajectoryInBothFiles) {
  // Q = R = 0 and no P0: x(k) = [k, 1] and z(k) = k exactly.
  Target({"0", "0 0"}, {"1 0"}, {"0"}, {"1", "0 1"});
  ASSERT_EQ(CovrunFolder::Run(Generation(1, false), Answer("4") + Answer("9") + kQuit), 0)
      << CovrunFolder::Screen();
  const auto z = Lines(dir.Get("Z.DAT"));
  ASSERT_EQ(z.size(), 5u);
  EXPECT_EQ(z[0], "[1:1] F                        :  Measurements generated, one vector per step");
  EXPECT_EQ(z[1], "   0.00000000000000000E+0000   :[0]");
  EXPECT_EQ(z[4], "   3.00000000000000000E+0000   :[3]");
  const auto x = Lines(dir.Get("X.DAT"));
  ASSERT_EQ(x.size(), 2u + 4u);
  EXPECT_EQ(x[0], "RANDOM PROCESS GENERATION: true state by step");
  EXPECT_EQ(x[1], "  step              x(1)              x(2)");
  EXPECT_EQ(x[2], "     0  0.00000000E+0000  1.00000000E+0000");
  EXPECT_EQ(x[5], "     3  3.00000000E+0000  1.00000000E+0000");

  // Three measurements: two values to a line, the step mark on the last.
  Target({"0", "0 0"}, {"1 0", "0 1", "1 1"}, {"0", "0 0", "0 0 0"}, {"1", "0 1"});
  ASSERT_EQ(CovrunFolder::Run(Generation(3, false), Answer("4") + Answer("9") + kQuit), 0);
  const auto z3 = Lines(dir.Get("Z.DAT"));
  ASSERT_EQ(z3.size(), 1u + 8u);
  EXPECT_EQ(z3[0].substr(0, 8), "[3:1] F ");
  EXPECT_EQ(z3[7], "   3.00000000000000000E+0000   1.00000000000000000E+0000");
  EXPECT_EQ(z3[8], "   4.00000000000000000E+0000   :[3]");
  for (const std::string& line : z3) EXPECT_LE(line.size(), 80u);
}

TEST_F(CovrunFiles, MeasurementsGeneratedAreTheMeasurementsFiltered) {
  // RDMPROCGEN with m = 3 writes z; MONTECARLO reads it back as its z (N is
  // the number of vectors, nothing is asked) and its estimate history agrees
  // with a filter written here (standard form, explicit inverse) on the same
  // vectors read from the file here.
  Target({"0.01", "0 0.02"}, {"1 0", "0 1", "1 1"}, {"1", "0.2 0.5", "0 0 2"}, {"4", "0.5 1"});
  ASSERT_EQ(CovrunFolder::Run(Generation(3, true), Answer("25") + Answer("5") + kQuit), 0);
  const std::vector<Vec> z = Measurements(3);
  ASSERT_EQ(z.size(), 25u);
  ASSERT_EQ(CovrunFolder::Run(Filtering(3), kQuit), 0) << CovrunFolder::Screen();
  const auto lines = Lines(dir.Get("XH.DAT"));
  ASSERT_EQ(lines.size(), 2u + 25u);
  EXPECT_EQ(lines[0], "MONTE CARLO PROCESSING (FILTERING): state estimate and its one-sigma by step");
  EXPECT_EQ(lines[1], "  step              x(1)              x(2)          sigma(1)          sigma(2)");
  Mat phi(2, 2), h(3, 2), q(2, 2), r(3, 3), p(2, 2);
  phi << 1, 1, 0, 1;
  h << 1, 0, 0, 1, 1, 1;
  q << 0.01, 0, 0, 0.02;
  r << 1, 0.2, 0, 0.2, 0.5, 0, 0, 0, 2;
  p << 4, 0.5, 0.5, 1;
  Vec x(2);
  x << 0, 1;
  for (size_t k = 0; k < z.size(); ++k) {
    const Mat gain = p * h.transpose() * (h * p * h.transpose() + r).inverse();
    x += gain * (z[k] - h * x);
    p = (Mat::Identity(2, 2) - gain * h) * p;
    const auto v = Numbers(lines[2 + k]);
    ASSERT_EQ(v.size(), 5u) << lines[2 + k];
    EXPECT_EQ(v[0], static_cast<double>(k));
    for (int i = 0; i < 2; ++i) {
      EXPECT_NEAR(v[1 + i], x(i), 1e-7 * (1 + std::abs(x(i)))) << k;
      EXPECT_NEAR(v[3 + i], std::sqrt(p(i, i)), 1e-7) << k;
    }
    x = phi * x;
    p = phi * p * phi.transpose() + q;
  }
}

TEST_F(CovrunFiles, SmoothedAndSchmidtEstimatesHaveTheirHistories) {
  Target({"0.01", "0 0.02"}, {"1 0"}, {"1"}, {"4", "0.5 1"});
  ASSERT_EQ(CovrunFolder::Run(Generation(1, true), Answer("30") + Answer("3") + kQuit), 0);
  ASSERT_EQ(CovrunFolder::Run(Filtering(1), kQuit), 0);
  ASSERT_EQ(CovrunFolder::Run(Filtering(1, "MONTE_SMOOTH ", "XS.DAT"), kQuit), 0);
  ASSERT_EQ(CovrunFolder::Run(Filtering(1, "MONTE_SCHMIDT", "XK.DAT", " 1"), kQuit), 0);
  const auto filtered = Lines(dir.Get("XH.DAT"));
  const auto smoothed = Lines(dir.Get("XS.DAT"));
  const auto schmidt = Lines(dir.Get("XK.DAT"));
  ASSERT_EQ(smoothed.size(), 32u);
  ASSERT_EQ(schmidt.size(), 32u);
  EXPECT_EQ(smoothed[0], "MONTE CARLO PROCESSING (SMOOTHING): smoothed state estimate and its one-sigma by step");
  EXPECT_EQ(schmidt[0], "MONTE CARLO (SCHMIDT FILTERING): state estimate and its one-sigma by step");
  // The smoother ends where the filter ends and its sigmas are never
  // larger; the Schmidt filter that only considers the velocity (r = 1) is
  // never better than the optimal one, and worse after the first steps.
  EXPECT_EQ(smoothed.back(), filtered.back());
  EXPECT_NE(smoothed[2], filtered[2]);
  for (size_t i = 2; i < smoothed.size(); ++i) {
    const auto s = Numbers(smoothed[i]), f = Numbers(filtered[i]), c = Numbers(schmidt[i]);
    for (int j : {3, 4}) {
      EXPECT_LE(s[j], f[j] * (1 + 1e-8)) << i;
      EXPECT_GE(c[j], f[j] * (1 - 1e-8)) << i;
    }
  }
  EXPECT_GT(Numbers(schmidt.back())[3], 1.1 * Numbers(filtered.back())[3]);
}

// The estimation errors of MONTECARLO over 100 runs of RDMPROCGEN with seeds
// 1..100: at a few steps, the sum of e' P+^-1 e over the runs is chi-square
// with 2 x 100 degrees of freedom when P+ is the true error covariance, and
// the sum of e(i)^2 / P+(i,i) one with 100.
double ChiSquareQuantile(double degrees, double z) {  // Wilson-Hilferty
  const double a = 2.0 / (9.0 * degrees);
  return degrees * std::pow(1 - a + z * std::sqrt(a), 3);
}

TEST_F(CovrunFiles, MonteCarloErrorsAgreeWithTheFilterCovariance) {
  constexpr int kRuns = 100, kSteps = 20;
  const int checked[] = {0, 4, 19};
  Target({"0.1", "0 0.1"}, {"1 0"}, {"1"}, {"100", "0 10"});
  // P+ of those steps from the covariance recursion written here.
  std::vector<Mat> pplus;
  {
    Mat phi(2, 2), h(1, 2), q = 0.1 * Mat::Identity(2, 2), p(2, 2);
    phi << 1, 1, 0, 1;
    h << 1, 0;
    p << 100, 0, 0, 10;
    for (int k = 0; k < kSteps; ++k) {
      const Mat gain = p * h.transpose() / ((h * p * h.transpose())(0, 0) + 1);
      p = (Mat::Identity(2, 2) - gain * h) * p;
      pplus.push_back(p);
      p = phi * p * phi.transpose() + q;
    }
  }
  std::vector<double> joint(kSteps, 0), first(kSteps, 0), second(kSteps, 0);
  for (int seed = 1; seed <= kRuns; ++seed) {
    ASSERT_EQ(CovrunFolder::Run(Generation(1, true), Answer(std::to_string(kSteps)) +
                                                         Answer(std::to_string(seed)) + kQuit),
              0);
    ASSERT_EQ(CovrunFolder::Run(Filtering(1), kQuit), 0);
    const auto truth = Lines(dir.Get("X.DAT")), estimate = Lines(dir.Get("XH.DAT"));
    ASSERT_EQ(truth.size(), 2u + kSteps);
    ASSERT_EQ(estimate.size(), 2u + kSteps);
    for (int k : checked) {
      const auto t = Numbers(truth[2 + k]), e = Numbers(estimate[2 + k]);
      Vec err(2);
      err << t[1] - e[1], t[2] - e[2];
      joint[k] += err.dot(pplus[k].ldlt().solve(err));
      first[k] += err(0) * err(0) / pplus[k](0, 0);
      second[k] += err(1) * err(1) / pplus[k](1, 1);
    }
  }
  const double z = 3.29;  // two-sided 0.1 % per statistic
  for (int k : checked) {
    SCOPED_TRACE("step " + std::to_string(k));
    EXPECT_GT(joint[k], ChiSquareQuantile(2 * kRuns, -z));
    EXPECT_LT(joint[k], ChiSquareQuantile(2 * kRuns, z));
    for (double s : {first[k], second[k]}) {
      EXPECT_GT(s, ChiSquareQuantile(kRuns, -z));
      EXPECT_LT(s, ChiSquareQuantile(kRuns, z));
    }
  }
}

}  // namespace
