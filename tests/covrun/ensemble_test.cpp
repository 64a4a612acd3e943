// The Monte Carlo ensemble against references of the test's own: the
// filter's covariance from the Riccati recursion in its standard form, the
// true error covariance of a filter whose Q is too small from a suboptimal
// covariance analysis of that filter against the truth, the Schmidt
// filter's and the smoother's covariances from their own recursions, all
// written here with explicit inverses; sample sigmas compared within their
// sampling error (about sigma / sqrt(2 (K - 1))). Run k against RDMPROCGEN
// with the seed first + k and against the Monte Carlo run on its z file;
// the same numbers on one thread and on many; the merge of partial sums
// against a two-pass mean and variance; the whitening against P^-1.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "common/modes.h"
#include "covrun/chi_square.h"
#include "covrun/ensemble.h"
#include "covrun/ensemble_summary.h"
#include "covrun_run.h"

namespace {

using namespace covruntest;
using covrun::EnsembleResult;
using covrun::ConstantSource;
using covrun::EnsembleSetup;

// A constant model and its sources.
struct ModelOf {
  std::array<covrun::MatrixSource, covrun::kSlots + 1> sources;
  ModelOf(const Mat& phi, const Mat& q, const Mat& h, const Mat& r, const Mat& p0, const Vec& x0) {
    sources[covrun::kSlotPhi] = ConstantSource(phi);
    sources[covrun::kSlotQ] = ConstantSource(q);
    sources[covrun::kSlotH] = ConstantSource(h);
    sources[covrun::kSlotR] = ConstantSource(r);
    sources[covrun::kSlotP0] = ConstantSource(p0);
    sources[covrun::kSlotInitialState] = ConstantSource(x0);
  }
  ModelOf(const ModelOf&) = delete;
  covrun::Model Of(int mode, long steps, int r = 0) const {
    const int n = sources[covrun::kSlotPhi].rows;
    return covrun::ModelOfSources(mode, n, sources[covrun::kSlotH].rows, r > 0 ? r : n, steps, sources);
  }
  const Mat& M(int slot) const { return sources[static_cast<size_t>(slot)].matrices.front(); }
};

// The constant-velocity target of the examples: Phi = [1 1; 0 1], Q = 0.1 I
// (or the Q given), the position measured with R = 1, P0 = diag(100, 10),
// x0 = (0, 1).
Mat TargetPhi() { return (Mat(2, 2) << 1, 1, 0, 1).finished(); }
Mat TargetP0() { return (Mat(2, 2) << 100, 0, 0, 10).finished(); }
Vec TargetX0() { return (Vec(2) << 0, 1).finished(); }
Mat TargetH() { return (Mat(1, 2) << 1, 0).finished(); }

struct TargetModel : ModelOf {
  explicit TargetModel(double q) : ModelOf(TargetPhi(), q * Mat::Identity(2, 2), TargetH(), Scalar(1), TargetP0(), TargetX0()) {}
};

EnsembleResult Ensemble(const covrun::Model& filter, const covrun::Model& truth, long runs, int threads = 4,
                        uint64_t seed = 1) {
  EnsembleSetup setup;
  setup.filter = filter;
  setup.truth = truth;
  setup.runs = runs;
  setup.firstSeed = seed;
  setup.threads = threads;
  return covrun::RunEnsemble(setup);
}

// The gains and covariances of the filter with the model's own Q, in the
// standard form: K = P H' (H P H' + R)^-1, P+ = (I - K H) P-; Schmidt: the
// gain rows past r zero, P+ then in Joseph's form.
struct FilterReference {
  std::vector<Mat> gain, plus, minusNext;
};
FilterReference Riccati(const ModelOf& m, long steps, int r = 0) {
  FilterReference ref;
  const Mat &phi = m.M(covrun::kSlotPhi), &q = m.M(covrun::kSlotQ), &h = m.M(covrun::kSlotH), &rr = m.M(covrun::kSlotR);
  const Eigen::Index n = phi.rows();
  Mat p = m.M(covrun::kSlotP0);
  for (long k = 0; k < steps; ++k) {
    Mat gain = p * h.transpose() * (h * p * h.transpose() + rr).inverse();
    const Mat ikh = Mat::Identity(n, n) - gain * h;
    if (r > 0) {
      gain.bottomRows(n - r).setZero();
      const Mat jkh = Mat::Identity(n, n) - gain * h;
      p = jkh * p * jkh.transpose() + gain * rr * gain.transpose();
    } else {
      p = ikh * p;
    }
    ref.gain.push_back(gain);
    ref.plus.push_back(p);
    p = phi * p * phi.transpose() + q;
    ref.minusNext.push_back(p);
  }
  return ref;
}

// The true error covariance P+ of a filter with the given gains against a
// truth of its own Phi, H, R and P0 but the process noise qTrue.
std::vector<Mat> TrueErrorCovariance(const ModelOf& m, const std::vector<Mat>& gains, const Mat& qTrue) {
  const Mat &phi = m.M(covrun::kSlotPhi), &h = m.M(covrun::kSlotH), &rr = m.M(covrun::kSlotR);
  const Eigen::Index n = phi.rows();
  Mat p = m.M(covrun::kSlotP0);
  std::vector<Mat> plus;
  for (const Mat& gain : gains) {
    const Mat ikh = Mat::Identity(n, n) - gain * h;
    p = ikh * p * ikh.transpose() + gain * rr * gain.transpose();
    plus.push_back(p);
    p = phi * p * phi.transpose() + qTrue;
  }
  return plus;
}

// The sample sigma of every step and state within its sampling error of the
// reference (5 standard errors), and their ratio averaged over the steps
// within 5 %; the mean error within 5 standard errors of 0.
void ExpectSigmasAgree(const EnsembleResult& r, const std::vector<Mat>& reference) {
  const double se = 1 / std::sqrt(2.0 * static_cast<double>(r.runs - 1));
  ASSERT_EQ(r.steps, static_cast<long>(reference.size()));
  const size_t n = static_cast<size_t>(r.n);
  for (size_t i = 0; i < n; ++i) {
    double ratios = 0;
    for (size_t k = 0; k < reference.size(); ++k) {
      const double truth = std::sqrt(reference[k](static_cast<Eigen::Index>(i), static_cast<Eigen::Index>(i)));
      EXPECT_NEAR(r.sampleSigma[k * n + i], truth, 5 * se * truth) << "state " << i << " step " << k;
      EXPECT_NEAR(r.mean[k * n + i], 0.0, 5 * truth / std::sqrt(static_cast<double>(r.runs))) << "state " << i << " step " << k;
      ratios += r.sampleSigma[k * n + i] / truth;
    }
    EXPECT_NEAR(ratios / static_cast<double>(reference.size()), 1.0, 0.05) << "state " << i;
  }
}

double ShareInside(const EnsembleResult& r) {
  long inside = 0;
  for (size_t k = 0; k < r.nees.size(); ++k)
    if (r.nees[k] >= r.bounds[k].lower && r.nees[k] <= r.bounds[k].upper) ++inside;
  return static_cast<double>(inside) / static_cast<double>(r.nees.size());
}

constexpr long kSteps = 60, kRuns = 500;

TEST(Ensemble, AMatchedFilterHasTheErrorsItsCovarianceSays) {
  const TargetModel m(0.1);
  const EnsembleResult r = Ensemble(m.Of(common::kMonteCarlo, kSteps), m.Of(common::kRdmProcGen, kSteps), kRuns);
  EXPECT_EQ(r.fault, "");
  const FilterReference ref = Riccati(m, kSteps);
  for (long k = 0; k < kSteps; ++k)
    for (int i = 0; i < 2; ++i)
      EXPECT_NEAR(r.filterSigma[static_cast<size_t>(k * 2 + i)], std::sqrt(ref.plus[static_cast<size_t>(k)](i, i)), 1e-9)
          << k;
  ExpectSigmasAgree(r, ref.plus);
  EXPECT_GE(ShareInside(r), 0.85);
  EXPECT_EQ(r.dof, std::vector<int>(kSteps, 2));
  const covrun::EnsembleSummary s = covrun::SummariseEnsemble(r);
  EXPECT_EQ(s.verdict, covrun::Verdict::kAgrees);
  EXPECT_NEAR(s.meanRatio, 1.0, 0.05);
}

TEST(Ensemble, ATruthWithALargerQShowsTheTrueErrorsOfThatFilter) {
  const TargetModel filter(0.01), truth(0.1);
  const EnsembleResult r = Ensemble(filter.Of(common::kMonteCarlo, kSteps), truth.Of(common::kRdmProcGen, kSteps), kRuns);
  EXPECT_EQ(r.fault, "");
  const FilterReference own = Riccati(filter, kSteps);
  const std::vector<Mat> trueError = TrueErrorCovariance(filter, own.gain, truth.M(covrun::kSlotQ));
  ExpectSigmasAgree(r, trueError);
  // The filter believes its own, smaller covariance.
  for (long k = 0; k < kSteps; ++k)
    EXPECT_NEAR(r.filterSigma[static_cast<size_t>(k * 2 + 1)], std::sqrt(own.plus[static_cast<size_t>(k)](1, 1)), 1e-9);
  const covrun::EnsembleSummary s = covrun::SummariseEnsemble(r);
  EXPECT_EQ(s.verdict, covrun::Verdict::kLarger);
  double expected = 0;
  for (int i = 0; i < 2; ++i) {
    double sum = 0;
    for (long k = 0; k < kSteps; ++k)
      sum += std::sqrt(trueError[static_cast<size_t>(k)](i, i) / own.plus[static_cast<size_t>(k)](i, i));
    expected += sum / kSteps / 2;
  }
  EXPECT_GT(expected, 1.5);
  EXPECT_NEAR(s.meanRatio, expected, 0.05 * expected);
  EXPECT_LT(ShareInside(r), 0.2);
}

TEST(Ensemble, TheSchmidtFilterIsJudgedOverItsEstimatedStates) {
  const TargetModel m(0.1);
  const EnsembleResult r = Ensemble(m.Of(common::kMonteSchmidt, kSteps, 1), m.Of(common::kRdmProcGen, kSteps), kRuns);
  EXPECT_EQ(r.fault, "");
  EXPECT_EQ(r.estimated, 1);
  EXPECT_EQ(r.dof, std::vector<int>(kSteps, 1));
  // The Schmidt filter's Joseph-form covariance is the true one of that
  // filter, the considered velocity included.
  const FilterReference ref = Riccati(m, kSteps, 1);
  ExpectSigmasAgree(r, ref.plus);
  EXPECT_GE(ShareInside(r), 0.85);
  const covrun::NeesBounds b = covrun::MeanNeesBounds(kRuns, 1);
  EXPECT_EQ(r.bounds.front().lower, b.lower);
  EXPECT_EQ(r.bounds.front().upper, b.upper);
}

TEST(Ensemble, TheSmootherHasTheErrorsOfItsSmoothedCovariance) {
  const TargetModel m(0.1);
  const EnsembleResult r = Ensemble(m.Of(common::kMonteSmooth, kSteps), m.Of(common::kRdmProcGen, kSteps), kRuns);
  EXPECT_EQ(r.fault, "");
  // The Rauch-Tung-Striebel recursion of the test's own.
  const FilterReference f = Riccati(m, kSteps);
  std::vector<Mat> smoothed = f.plus;
  for (long k = kSteps - 2; k >= 0; --k) {
    const size_t i = static_cast<size_t>(k);
    const Mat a = f.plus[i] * TargetPhi().transpose() * f.minusNext[i].inverse();
    smoothed[i] = f.plus[i] + a * (smoothed[i + 1] - f.minusNext[i]) * a.transpose();
  }
  for (long k = 0; k < kSteps; ++k)
    EXPECT_NEAR(r.filterSigma[static_cast<size_t>(k * 2)], std::sqrt(smoothed[static_cast<size_t>(k)](0, 0)), 1e-9) << k;
  ExpectSigmasAgree(r, smoothed);
  EXPECT_GE(ShareInside(r), 0.85);
}

TEST(Ensemble, TheNumbersAreTheSameOnOneThreadAndOnMany) {
  const TargetModel filter(0.03), truth(0.1);
  for (int mode : {common::kMonteCarlo, common::kMonteSmooth, common::kMonteSchmidt}) {
    SCOPED_TRACE(mode);
    const covrun::Model f = filter.Of(mode, 25, 1);
    const covrun::Model t = truth.Of(common::kRdmProcGen, 25);
    // 37 runs: chunks of 8 and a last one of 5.
    const EnsembleResult one = Ensemble(f, t, 37, 1, 11);
    for (int threads : {2, 3, 8, 64}) {
      SCOPED_TRACE(threads);
      const EnsembleResult many = Ensemble(f, t, 37, threads, 11);
      EXPECT_EQ(many.runs, 37);
      EXPECT_EQ(many.mean, one.mean);
      EXPECT_EQ(many.sampleSigma, one.sampleSigma);
      EXPECT_EQ(many.nees, one.nees);
      EXPECT_EQ(many.filterSigma, one.filterSigma);
    }
  }
}

// Run k against what RDMPROCGEN writes with the seed first + k, and against
// the Monte Carlo type's own run on that z file: the measurements to every
// digit the z file holds (all of a double's), the truth to the 9 digits of
// the x history, the estimates exactly.
TEST(Ensemble, RunKFiltersWhatRdmprocgenDrawsWithItsSeed) {
  CovrunFolder dir;
  dir.TargetFiles();
  constexpr long kN = 30;
  constexpr uint64_t kSeed = 7;
  ASSERT_EQ(CovrunFolder::Run(dir.Parameters("2 RDMPROCGEN   ", "1",
                                             {"C PHI.DAT", "C Q.DAT", "C H.DAT", "C R.DAT", "  X0.DAT", "  P0.DAT", "F Z.DAT",
                                              "  X.DAT"}),
                              Answer(std::to_string(kN)) + Answer(std::to_string(kSeed)) + kQuit),
            0);
  const auto zLines = Lines(dir.Get("Z.DAT")), xLines = Lines(dir.Get("X.DAT"));
  const ModelOf m((Mat(2, 2) << 1, 1, 0, 1).finished(), (Mat(2, 2) << 0.01, 0, 0, 0.02).finished(), TargetH(), Scalar(1),
                  (Mat(2, 2) << 4, 0.5, 0.5, 1).finished(), TargetX0());
  for (const char* name : {"MONTECARLO   ", "MONTE_SMOOTH ", "MONTE_SCHMIDT"}) {
    SCOPED_TRACE(name);
    const int mode = common::FindModeType(name);
    ASSERT_EQ(CovrunFolder::Run(dir.Parameters(std::string("2 ") + name, mode == common::kMonteSchmidt ? "1 1" : "1",
                                               {"C PHI.DAT", "C Q.DAT", "C H.DAT", "C R.DAT", "  X0.DAT", "  P0.DAT",
                                                "F Z.DAT", "  XH.DAT"}),
                                kQuit),
              0);
    ASSERT_EQ(cv.completed, kN);
    const std::vector<Vec> estimates = cv.estimates;
    // Run 3 of an ensemble whose first seed is 4.
    const covrun::EnsemblePlan plan = covrun::PlanEnsemble(m.Of(mode, kN, 1));
    covrun::RunScratch scratch;
    long steps = 0;
    const covrun::PassEnd end = covrun::EnsembleRun(
        plan, m.Of(mode, kN, 1), m.Of(common::kRdmProcGen, kN), 4 + 3, scratch,
        [&](long k, const Vec& x, const Vec& z, const Vec& estimate, double nees) {
          const size_t i = static_cast<size_t>(k);
          EXPECT_EQ(k, steps++);
          EXPECT_EQ(z(0), Numbers(zLines[1 + i]).front()) << k;
          const std::vector<double> xs = Numbers(xLines[2 + i]);
          for (int j = 0; j < 2; ++j) EXPECT_NEAR(x(j), xs[1 + static_cast<size_t>(j)], 1e-8 * (1 + std::abs(x(j)))) << k;
          EXPECT_EQ(estimate, estimates[i]) << k;
          // The Schmidt filter's NEES: the position's error over its variance.
          const double error = x(0) - estimate(0), variance = cv.sigmas[i](0) * cv.sigmas[i](0);
          if (mode == common::kMonteSchmidt) {
            EXPECT_NEAR(nees, error * error / variance, 1e-9 * (1 + nees)) << k;
          }
        });
    EXPECT_EQ(end.fault, "");
    EXPECT_EQ(end.completed, kN);
    EXPECT_EQ(steps, kN);
  }
}

// The ensemble of two runs from seed 7 against the files of RDMPROCGEN with
// the seeds 7 and 8 and of MONTECARLO on each z file: the mean of the two
// errors, their sample sigma |e1 - e2| / sqrt 2, and the NEES of the two
// runs' errors against the filter's sigma.
TEST(Ensemble, TheRunsOfAnEnsembleAreThoseOfItsSeeds) {
  CovrunFolder dir;
  dir.TargetFiles();
  constexpr long kN = 20;
  std::vector<std::vector<Vec>> errors;
  std::vector<Vec> sigmas;
  for (const char* seed : {"7", "8"}) {
    ASSERT_EQ(CovrunFolder::Run(dir.Parameters("2 RDMPROCGEN   ", "1",
                                               {"C PHI.DAT", "C Q.DAT", "C H.DAT", "C R.DAT", "  X0.DAT", "  P0.DAT",
                                                "F Z.DAT", "  X.DAT"}),
                                Answer(std::to_string(kN)) + Answer(seed) + kQuit),
              0);
    ASSERT_EQ(CovrunFolder::Run(dir.Parameters("2 MONTECARLO   ", "1",
                                               {"C PHI.DAT", "C Q.DAT", "C H.DAT", "C R.DAT", "  X0.DAT", "  P0.DAT",
                                                "F Z.DAT", "  XH.DAT"}),
                                kQuit),
              0);
    const auto x = Lines(dir.Get("X.DAT")), xh = Lines(dir.Get("XH.DAT"));
    std::vector<Vec> e;
    for (long k = 0; k < kN; ++k) {
      const std::vector<double> t = Numbers(x[2 + static_cast<size_t>(k)]), h = Numbers(xh[2 + static_cast<size_t>(k)]);
      e.push_back((Vec(2) << t[1] - h[1], t[2] - h[2]).finished());
      if (errors.empty()) sigmas.push_back((Vec(2) << h[3], h[4]).finished());
    }
    errors.push_back(e);
  }
  const ModelOf m((Mat(2, 2) << 1, 1, 0, 1).finished(), (Mat(2, 2) << 0.01, 0, 0, 0.02).finished(), TargetH(), Scalar(1),
                  (Mat(2, 2) << 4, 0.5, 0.5, 1).finished(), TargetX0());
  const EnsembleResult r = Ensemble(m.Of(common::kMonteCarlo, kN), m.Of(common::kRdmProcGen, kN), 2, 2, 7);
  ASSERT_EQ(r.steps, kN);
  const FilterReference ref = Riccati(m, kN);
  for (size_t k = 0; k < static_cast<size_t>(kN); ++k) {
    const Vec &a = errors[0][k], &b = errors[1][k];
    for (Eigen::Index i = 0; i < 2; ++i) {
      const size_t j = k * 2 + static_cast<size_t>(i);
      const double tolerance = 1e-7 * (1 + std::abs(a(i)) + std::abs(b(i)));
      EXPECT_NEAR(r.mean[j], (a(i) + b(i)) / 2, tolerance) << k;
      EXPECT_NEAR(r.sampleSigma[j], std::abs(a(i) - b(i)) / std::sqrt(2.0), tolerance) << k;
      EXPECT_NEAR(r.filterSigma[j], sigmas[k](i), 1e-8 * sigmas[k](i)) << k;
    }
    // The mean NEES: e' P^-1 e of each run with the P+ of the test's own
    // Riccati recursion.
    const double nees = (a.dot(ref.plus[k].inverse() * a) + b.dot(ref.plus[k].inverse() * b)) / 2;
    EXPECT_NEAR(r.nees[k], nees, 1e-6 * (1 + nees)) << k;
  }
}

// The plan's whitening shared out over threads is the whitening made on one,
// for the filter, the Schmidt filter and the smoother (enough steps that the
// steps are shared out).
TEST(Ensemble, ThePlanIsTheSameOnOneThreadAndOnMany) {
  const TargetModel target(0.1);
  for (const int mode : {common::kMonteCarlo, common::kMonteSchmidt, common::kMonteSmooth}) {
    SCOPED_TRACE(mode);
    const covrun::Model filter = target.Of(mode, 2000, mode == common::kMonteSchmidt ? 1 : 0);
    const covrun::EnsemblePlan one = covrun::PlanEnsemble(filter, 1);
    ASSERT_EQ(one.steps, 2000);
    for (int threads : {2, 7, 64}) {
      SCOPED_TRACE(threads);
      const covrun::EnsemblePlan many = covrun::PlanEnsemble(filter, threads);
      EXPECT_TRUE(many.whitening == one.whitening);
      EXPECT_TRUE(many.dof == one.dof);
      EXPECT_TRUE(many.sigma == one.sigma);
      EXPECT_TRUE(many.gain == one.gain);
    }
    // The whitening is that of the step's own covariance: W' W = P^-1 over
    // the estimated states, whose inverse has the squares of the plan's
    // sigmas on its diagonal.
    for (long k : {0L, 999L, 1999L}) {
      const Mat W = one.Whitening(k);
      const Mat P = (W.transpose() * W).inverse();
      for (Eigen::Index i = 0; i < P.rows(); ++i) {
        const double sigma = one.sigma[static_cast<size_t>(k) * 2 + static_cast<size_t>(i)];
        EXPECT_NEAR(P(i, i), sigma * sigma, 1e-9 * sigma * sigma) << k << " " << i;
      }
    }
  }
}

TEST(Ensemble, ARunThatStopsEndsTheEnsembleAtItsStep) {
  // A truth that grows by 1e40 a step leaves the numbers of a double behind.
  const ModelOf filter(Scalar(1), Scalar(1), Scalar(1), Scalar(1), Scalar(1), Vec::Ones(1));
  const ModelOf truth(Scalar(1e40), Scalar(1), Scalar(1), Scalar(1), Scalar(1), Vec::Ones(1));
  const EnsembleResult r = Ensemble(filter.Of(common::kMonteCarlo, 40), truth.Of(common::kRdmProcGen, 40), 20);
  EXPECT_LT(r.steps, 40);
  EXPECT_GT(r.steps, 0);
  EXPECT_NE(r.fault.find("The run of seed 1 stopped: The state is no longer a finite number at step"), std::string::npos)
      << r.fault;
  // What is kept is finite: the steps end before the sums overflow.
  EXPECT_EQ(r.sampleSigma.size(), static_cast<size_t>(r.steps));
  for (double v : r.sampleSigma) EXPECT_TRUE(std::isfinite(v));
  for (double v : r.nees) EXPECT_TRUE(std::isfinite(v));
}

TEST(EnsembleSums, MergedPartsGiveTheMeanAndVarianceOfAllRuns) {
  std::mt19937_64 gen(3);
  std::normal_distribution<double> normal(5.0, 2.0);
  constexpr int kRunsAll = 29, kStates = 3;
  std::vector<Vec> errors;
  for (int run = 0; run < kRunsAll; ++run) errors.push_back(Vec::NullaryExpr(kStates, [&] { return normal(gen); }));
  // Two-pass mean and variance.
  Vec mean = Vec::Zero(kStates), m2 = Vec::Zero(kStates);
  for (const Vec& e : errors) mean += e / kRunsAll;
  for (const Vec& e : errors) m2 += (e - mean).cwiseAbs2();
  for (const std::vector<int>& cuts : std::vector<std::vector<int>>{{29}, {1, 28}, {10, 10, 9}, {8, 8, 8, 5}}) {
    covrun::EnsembleSums total = covrun::EmptySums(kStates, 1);
    int run = 0;
    for (int size : cuts) {
      covrun::EnsembleSums part = covrun::EmptySums(kStates, 1);
      for (int j = 0; j < size; ++j, ++run) {
        covrun::AddRunStep(part, 0, errors[static_cast<size_t>(run)], run);
        ++part.runs;
      }
      covrun::MergeSums(total, part);
    }
    EXPECT_EQ(total.runs, kRunsAll);
    for (int i = 0; i < kStates; ++i) {
      EXPECT_NEAR(total.mean[static_cast<size_t>(i)], mean(i), 1e-12 * std::abs(mean(i)));
      EXPECT_NEAR(total.m2[static_cast<size_t>(i)], m2(i), 1e-11 * m2(i));
    }
    EXPECT_EQ(total.nees[0], kRunsAll * (kRunsAll - 1) / 2);
  }
}

TEST(EnsembleWhitening, TheNeesIsThatOfTheInverseAndSingularDirectionsCountNoDegree) {
  std::mt19937_64 gen(5);
  std::normal_distribution<double> normal;
  const Mat a = Mat::NullaryExpr(4, 4, [&] { return normal(gen); });
  // A definite covariance of very different units.
  const Vec units = (Vec(4) << 1e4, 1, 1e-6, 3).finished();
  const Mat p = units.asDiagonal() * (a * a.transpose() + Mat::Identity(4, 4)) * units.asDiagonal();
  const Vec e = Vec::NullaryExpr(4, [&] { return normal(gen); }).cwiseProduct(units);
  Mat w = covrun::WhiteningOf(p);
  EXPECT_EQ(w.rows(), 4);
  const double nees = e.dot(p.inverse() * e);
  EXPECT_NEAR((w * e).squaredNorm(), nees, 1e-9 * nees);
  // A state of zero variance and a rank-one block: 1 degree of freedom.
  Mat s = Mat::Zero(3, 3);
  s(0, 0) = 4;
  s(0, 2) = s(2, 0) = 2;
  s(2, 2) = 1;  // x(3) = x(1) / 2
  w = covrun::WhiteningOf(s);
  EXPECT_EQ(w.rows(), 1);
  const Vec along = (Vec(3) << 2, 0, 1).finished();  // 1 sigma along the direction held
  EXPECT_NEAR((w * along).squaredNorm(), 1.0, 1e-12);
  EXPECT_EQ(covrun::WhiteningOf(Mat::Zero(2, 2)).rows(), 0);
}

}  // namespace
