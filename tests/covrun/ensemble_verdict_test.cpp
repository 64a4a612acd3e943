// The ensemble's two verdicts. The binomial tail and the t bound against
// their definitions summed and integrated here in extended precision; then,
// over many seed ranges of a small model, how often a consistent filter
// without a bias is called otherwise (at most 5 % at every N from 1 and
// every K from 2), how often a Q too small by half is missed (never, at
// N = 100, K = 100), and an x^0 three sigma off the truth's x0 named as a
// bias of the state and the first steps.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "common/modes.h"
#include "covrun/chi_square.h"
#include "covrun/ensemble.h"
#include "covrun/ensemble_summary.h"
#include "covrun_run.h"

namespace {

using covruntest::Mat;
using covruntest::Vec;

// P(X >= c) for X ~ Binomial(n, p), summed from the probabilities.
long double BinomialTail(long n, long c, long double p) {
  long double tail = 0;
  for (long j = c; j <= n; ++j) {
    const long double logChoose = std::lgamma(static_cast<long double>(n + 1)) - std::lgamma(static_cast<long double>(j + 1)) -
                                  std::lgamma(static_cast<long double>(n - j + 1));
    tail += std::exp(logChoose + j * std::log(p) + (n - j) * std::log1p(-p));
  }
  return tail;
}

TEST(EnsembleVerdict, TheTailIsTheBinomialsSummedFromItsDefinition) {
  struct Case {
    long judged, outside;
  };
  for (const Case& c : {Case{1, 0}, Case{1, 1}, Case{3, 1}, Case{3, 2}, Case{10, 2}, Case{10, 3}, Case{100, 5}, Case{100, 11},
                        Case{100, 100}, Case{1000, 70}}) {
    SCOPED_TRACE(std::to_string(c.judged) + " " + std::to_string(c.outside));
    const double reference = static_cast<double>(BinomialTail(c.judged, c.outside, 0.05L));
    EXPECT_NEAR(covrun::OutsideTail(c.judged, c.outside), reference, 1e-12 * std::max(reference, 1e-300));
  }
  // One step outside of one, two or five is never a disagreement.
  for (long judged : {1L, 2L, 5L}) EXPECT_GT(covrun::OutsideTail(judged, 1), covrun::kVerdictLevel);
}

// The t density integrated from 0 to the bound gives 1/2 - level / (2 M).
TEST(EnsembleVerdict, TheMeanErrorBoundIsTheTQuantileOfTheFamilysLevel) {
  struct Case {
    long runs, tests;
  };
  for (const Case& c : {Case{2, 1}, Case{3, 10}, Case{10, 200}, Case{100, 200}, Case{1000, 40000}}) {
    SCOPED_TRACE(std::to_string(c.runs) + " " + std::to_string(c.tests));
    const double bound = covrun::MeanErrorBound(c.runs, c.tests);
    const long double nu = static_cast<long double>(c.runs - 1);
    const long double norm = std::exp(std::lgamma((nu + 1) / 2) - std::lgamma(nu / 2)) / std::sqrt(nu * std::numbers::pi_v<long double>);
    // The integral in u = atan(t): the density times dt/du is smooth and bounded.
    const int slices = 200000;
    const long double top = std::atan(static_cast<long double>(bound));
    long double sum = 0;
    for (int j = 0; j <= slices; ++j) {
      const long double u = top * j / slices, t = std::tan(u);
      const long double f = norm * std::pow(1 + t * t / nu, -(nu + 1) / 2) * (1 + t * t);
      sum += (j == 0 || j == slices ? 1 : (j % 2 == 1 ? 4 : 2)) * f;
    }
    const long double inside = sum * top / slices / 3;
    const long double expected = 0.5L - covrun::kVerdictLevel / (4.0L * c.tests);
    EXPECT_NEAR(static_cast<double>(inside), static_cast<double>(expected), 1e-9 * (0.5 - static_cast<double>(expected)) + 1e-12);
  }
}

// The constant-velocity target of the examples with the filter's x^0 given.
struct Target {
  std::array<covrun::MatrixSource, covrun::kSlots + 1> sources;
  Target(double q, const Vec& x0) {
    sources[covrun::kSlotPhi] = covrun::ConstantSource((Mat(2, 2) << 1, 1, 0, 1).finished());
    sources[covrun::kSlotQ] = covrun::ConstantSource(q * Mat::Identity(2, 2));
    sources[covrun::kSlotH] = covrun::ConstantSource((Mat(1, 2) << 1, 0).finished());
    sources[covrun::kSlotR] = covrun::ConstantSource(Mat::Constant(1, 1, 1));
    sources[covrun::kSlotP0] = covrun::ConstantSource((Mat(2, 2) << 100, 0, 0, 10).finished());
    sources[covrun::kSlotInitialState] = covrun::ConstantSource(x0);
  }
  Target(const Target&) = delete;
  covrun::Model Of(int mode, long steps) const { return covrun::ModelOfSources(mode, 2, 1, 2, steps, sources); }
};

Vec At(double position, double velocity) { return (Vec(2) << position, velocity).finished(); }

covrun::EnsembleSummary Summary(const Target& filter, const Target& truth, long runs, long steps, uint64_t seed) {
  covrun::EnsembleSetup setup;
  setup.filter = filter.Of(common::kMonteCarlo, steps);
  setup.truth = truth.Of(common::kRdmProcGen, steps);
  setup.runs = runs;
  setup.firstSeed = seed;
  setup.threads = 4;
  return covrun::SummariseEnsemble(covrun::RunEnsemble(setup));
}

bool SeesABias(const covrun::EnsembleSummary& s) {
  for (const auto& steps : s.biased)
    if (!steps.empty()) return true;
  return false;
}

// The filter's own model as truth, x(0) drawn around its x^0: over many
// seed ranges neither verdict speaks of more than 5 % of them.
TEST(EnsembleVerdict, AConsistentFilterIsCalledConsistentAtEveryNAndK) {
  const Target own(0.1, At(0, 1));
  struct Case {
    long runs, steps, ranges;
  };
  for (const Case& c : {Case{2, 1, 400}, Case{2, 5, 400}, Case{2, 100, 200}, Case{10, 3, 400}, Case{100, 1, 200},
                        Case{100, 3, 200}, Case{100, 5, 200}, Case{100, 10, 200}, Case{100, 100, 100}}) {
    SCOPED_TRACE("K = " + std::to_string(c.runs) + ", N = " + std::to_string(c.steps));
    long disagrees = 0, biased = 0;
    for (long j = 0; j < c.ranges; ++j) {
      const covrun::EnsembleSummary s = Summary(own, own, c.runs, c.steps, 1 + static_cast<uint64_t>(j * c.runs));
      if (s.verdict != covrun::Verdict::kAgrees) ++disagrees;
      if (SeesABias(s)) ++biased;
    }
    EXPECT_LE(static_cast<double>(disagrees), 0.05 * static_cast<double>(c.ranges));
    EXPECT_LE(static_cast<double>(biased), 0.05 * static_cast<double>(c.ranges));
  }
}

TEST(EnsembleVerdict, AQTooSmallByHalfIsSeenEveryTime) {
  const Target filter(0.1, At(0, 1)), truth(0.2, At(0, 1));
  for (long j = 0; j < 40; ++j) {
    const covrun::EnsembleSummary s = Summary(filter, truth, 100, 100, 1 + static_cast<uint64_t>(j * 100));
    EXPECT_EQ(s.verdict, covrun::Verdict::kLarger) << "seeds from " << 1 + j * 100;
  }
}

// x^0 three sigma off the truth's x0 in velocity (3 sqrt(10)): the bias
// shows in the velocity's mean error from step 0 on, for the few steps the
// measurements need to take over, and the lines name it.
TEST(EnsembleVerdict, AShiftedInitialEstimateIsNamedAsABiasOfItsStateAndFirstSteps) {
  const Target filter(0.1, At(0, 1 + 3 * std::sqrt(10.0))), truth(0.1, At(0, 1));
  for (long j = 0; j < 20; ++j) {
    SCOPED_TRACE(j);
    const covrun::EnsembleSummary s = Summary(filter, truth, 40, 100, 1 + static_cast<uint64_t>(j * 40));
    ASSERT_EQ(s.biased.size(), 2u);
    ASSERT_FALSE(s.biased[1].empty());
    EXPECT_EQ(s.biased[1].front().first, 0);
    EXPECT_GE(s.biased[1].front().second, 1);
  }
  const covrun::EnsembleSummary s = Summary(filter, truth, 40, 100, 1);
  std::string joined;
  for (const std::string& line : covrun::SummaryLines(s, 70)) joined += line + "\n";
  EXPECT_NE(joined.find("x(2): mean error not 0 at steps 0-" + std::to_string(s.biased[1].front().second)), std::string::npos)
      << joined;
  EXPECT_EQ(joined.find("no bias is seen"), std::string::npos) << joined;
}

TEST(EnsembleVerdict, TheBiasLineNamesRangesAndSingleSteps) {
  covrun::EnsembleSummary s;
  s.steps = 20;
  s.ratio = {1.0, 1.0, 1.0};
  s.biased = {{}, {{0, 12}, {15, 15}, {17, 18}}, {{4, 4}}};
  std::string joined;
  for (const std::string& line : covrun::SummaryLines(s, 70)) joined += line + "\n";
  EXPECT_NE(joined.find("x(2): mean error not 0 at steps 0-12, 15, 17-18\n"), std::string::npos) << joined;
  EXPECT_NE(joined.find("x(3): mean error not 0 at step 4\n"), std::string::npos) << joined;
  EXPECT_EQ(joined.find("x(1): mean"), std::string::npos) << joined;
  s.biased = {{}, {}, {}};
  joined.clear();
  for (const std::string& line : covrun::SummaryLines(s, 70)) joined += line + "\n";
  EXPECT_NE(joined.find("No mean error differs from 0: no bias is seen."), std::string::npos) << joined;
}

}  // namespace
