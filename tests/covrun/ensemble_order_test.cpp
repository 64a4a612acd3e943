// The order in which the ensemble sums its runs, seen in its numbers to the
// last bit: the runs in fixed chunks of kChunkRuns, each chunk's runs in run
// order, the chunks merged in chunk order (covrun/ensemble.h). The test
// builds that sum itself from the public steps (one run, the sums of a set
// of runs, their merge) and the ensemble on one thread and on several must
// give its very bits; the chunks merged backwards, or the runs of a chunk
// taken backwards, must not (so the comparison can tell the orders apart).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "common/modes.h"
#include "covrun/ensemble.h"
#include "covrun_run.h"

namespace {

using covruntest::Mat;
using covruntest::Vec;

// A constant-velocity target whose position is measured: two states, so
// that the merge's cross terms and the NEES of two degrees of freedom count.
struct Target {
  std::array<covrun::MatrixSource, covrun::kSlots + 1> sources;
  Target() {
    Mat phi(2, 2), q(2, 2), h(1, 2), r(1, 1), p0(2, 2);
    phi << 1, 1, 0, 1;
    q << 0.01, 0, 0, 0.02;
    h << 1, 0;
    r << 1;
    p0 << 4, 0.5, 0.5, 1;
    Vec x0(2);
    x0 << 0, 1;
    sources[covrun::kSlotPhi] = covrun::ConstantSource(phi);
    sources[covrun::kSlotQ] = covrun::ConstantSource(q);
    sources[covrun::kSlotH] = covrun::ConstantSource(h);
    sources[covrun::kSlotR] = covrun::ConstantSource(r);
    sources[covrun::kSlotP0] = covrun::ConstantSource(p0);
    sources[covrun::kSlotInitialState] = covrun::ConstantSource(x0);
  }
  Target(const Target&) = delete;
  covrun::Model Of(int mode, long steps) const { return covrun::ModelOfSources(mode, 2, 1, 2, steps, sources); }
};

enum class Order { kAsDefined, kChunksBackwards, kRunsBackwards };

// The sums of the runs first .. first + runs - 1, in the order asked.
covrun::EnsembleSums SumsInOrder(const covrun::EnsembleSetup& setup, const covrun::EnsemblePlan& plan, Order order) {
  covrun::RunScratch scratch;
  std::vector<covrun::EnsembleSums> chunks;
  for (long start = 0; start < setup.runs; start += covrun::kChunkRuns) {
    const long count = std::min(covrun::kChunkRuns, setup.runs - start);
    covrun::EnsembleSums sums = covrun::EmptySums(plan.n, plan.steps);
    for (long j = 0; j < count; ++j) {
      const long run = order == Order::kRunsBackwards ? start + count - 1 - j : start + j;
      const covrun::PassEnd end =
          covrun::EnsembleRun(plan, setup.filter, setup.truth, setup.firstSeed + static_cast<uint64_t>(run), scratch,
                              [&](long k, const Vec& truth, const Vec&, const Vec& estimate, double nees) {
                                covrun::AddRunStep(sums, k, truth, estimate, nees);
                              });
      // The run is counted once its steps are in (AddRunStep's contract).
      sums.runs += 1;
      sums.steps = std::min(sums.steps, end.completed);
    }
    chunks.push_back(std::move(sums));
  }
  if (order == Order::kChunksBackwards) std::reverse(chunks.begin(), chunks.end());
  covrun::EnsembleSums total = std::move(chunks.front());
  for (size_t c = 1; c < chunks.size(); ++c) covrun::MergeSums(total, chunks[c]);
  return total;
}

bool SameBits(const std::vector<double>& a, const std::vector<double>& b) {
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0;
}

TEST(EnsembleOrder, TheRunsAreSummedInChunksInRunOrderAndTheChunksInChunkOrder) {
  const Target target;
  covrun::EnsembleSetup setup;
  setup.filter = target.Of(common::kMonteCarlo, 30);
  setup.truth = target.Of(common::kRdmProcGen, 30);
  setup.runs = 5 * covrun::kChunkRuns + 3;  // five whole chunks and a short one
  setup.firstSeed = 11;
  const covrun::EnsemblePlan plan = covrun::PlanEnsemble(setup.filter);
  ASSERT_EQ(plan.steps, 30);
  const auto result = [&](Order order) {
    return covrun::ResultOf(SumsInOrder(setup, plan, order), plan, setup.firstSeed);
  };
  const covrun::EnsembleResult defined = result(Order::kAsDefined);
  ASSERT_EQ(defined.runs, setup.runs);
  for (int threads : {1, 3, 8}) {
    SCOPED_TRACE(threads);
    setup.threads = threads;
    const covrun::EnsembleResult ensemble = covrun::RunEnsemble(setup);
    EXPECT_TRUE(SameBits(ensemble.mean, defined.mean));
    EXPECT_TRUE(SameBits(ensemble.sampleSigma, defined.sampleSigma));
    EXPECT_TRUE(SameBits(ensemble.nees, defined.nees));
  }
  // The comparison sees an order: summed otherwise, some bit differs.
  for (Order other : {Order::kChunksBackwards, Order::kRunsBackwards}) {
    const covrun::EnsembleResult r = result(other);
    EXPECT_FALSE(SameBits(r.mean, defined.mean) && SameBits(r.sampleSigma, defined.sampleSigma))
        << "the orders give the same bits: the test cannot tell them apart";
  }
}

}  // namespace
