// The window of chunks in flight: while the merge is held (here in the
// progress report, which runs on the merging thread), the threads run ahead
// of it by no more than the chunks covrun/ensemble.h promises, and the
// ensemble then goes on to the same numbers as one that was never held.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include "common/modes.h"
#include "covrun/ensemble.h"
#include "covrun_run.h"

namespace {

using covruntest::Mat;
using covruntest::Vec;

struct Walk {
  std::array<covrun::MatrixSource, covrun::kSlots + 1> sources;
  Walk() {
    const Mat one = Mat::Constant(1, 1, 1);
    for (int slot : {covrun::kSlotPhi, covrun::kSlotQ, covrun::kSlotH, covrun::kSlotR, covrun::kSlotP0})
      sources[static_cast<size_t>(slot)] = covrun::ConstantSource(one);
    sources[covrun::kSlotInitialState] = covrun::ConstantSource(Vec::Zero(1));
  }
  Walk(const Walk&) = delete;
  covrun::Model Of(int mode, long steps) const { return covrun::ModelOfSources(mode, 1, 1, 1, steps, sources); }
};

TEST(EnsembleWindow, AHeldMergeHoldsTheThreadsWithinTheWindow) {
  const Walk walk;
  constexpr int kThreads = 4;
  covrun::EnsembleSetup setup;
  setup.filter = walk.Of(common::kMonteCarlo, 20);
  setup.truth = walk.Of(common::kRdmProcGen, 20);
  setup.runs = 20000;
  setup.threads = kThreads;
  std::vector<long> reported;
  const covrun::EnsembleResult held = covrun::RunEnsemble(setup, [&](long done) {
    reported.push_back(done);
    // The first report holds the merge long enough for threads without a
    // window to run every run.
    if (reported.size() == 1) std::this_thread::sleep_for(std::chrono::milliseconds(400));
  });
  ASSERT_GE(reported.size(), 2u);
  // At the first report at most reported[0] runs were merged; while it was
  // held the threads could take the window's chunks beyond those, and the
  // merge after it frees at most the window again before the next report.
  const long bound = 2 * covrun::EnsembleWindowChunks(kThreads) * covrun::kChunkRuns;
  EXPECT_LE(reported[1] - reported[0], bound) << "first report " << reported[0] << ", next " << reported[1];
  EXPECT_LT(reported[1], setup.runs);
  setup.threads = 1;
  const covrun::EnsembleResult straight = covrun::RunEnsemble(setup);
  EXPECT_EQ(held.runs, setup.runs);
  EXPECT_EQ(held.mean, straight.mean);
  EXPECT_EQ(held.sampleSigma, straight.sampleSigma);
  EXPECT_EQ(held.nees, straight.nees);
}

}  // namespace
