// PHIQGEN's computations: the process noise passes for n = 20 (time per pass
// and in total, and per sub-step), the exact Q at n = 20 (bench/stmq_scipy.py
// times scipy's Van Loan exponential on the same kind of model), the exact Q
// of a stiff model where Van Loan's block matrix in doubles overflows, with
// its error against the Lyapunov form as a counter, an oscillatory n = 20 model end to end (its passes would need a
// quarter of an hour; they now end early with the exact Q), and the
// transition matrix on its scaled path.
#include <benchmark/benchmark.h>

#include <random>

#include "platform/console.h"
#include "platform/headless.h"
#include "stmq/noise_exact.h"
#include "stmq/process_noise.h"
#include "stmq/transition.h"
#include "tests/stmq/reference.h"

namespace {

using stmq::Matrix;

Matrix RandomMatrix(int n, int cols, unsigned seed, double scale) {
  std::mt19937 gen(seed);
  std::uniform_real_distribution<double> u(-scale, scale);
  Matrix m;
  for (int i = 1; i <= n; ++i)
    for (int j = 1; j <= cols; ++j) m.a[i][j] = u(gen);
  return m;
}

// A stable 20-state model with 20 noise inputs whose Q needs several passes.
struct Model {
  int n = 20;
  Matrix F, G;
  Model() : F(RandomMatrix(20, 20, 1, 0.15)), G(RandomMatrix(20, 20, 2, 1.0)) {
    for (int i = 1; i <= n; ++i) F.a[i][i] -= 1.0;
  }
};

void StartWorkWindow() {
  con::headless::Start();
  con::Window(6, 5, 79, 14);
}

void BM_ProcessNoise20(benchmark::State& state) {
  StartWorkWindow();
  const Model model;
  Matrix q;
  stmq::NoiseOutcome out;
  for (auto _ : state) {
    out = stmq::ComputeProcessNoise(model.n, model.n, 1.0, model.F, model.G, q);
    benchmark::DoNotOptimize(q.a[1][1]);
  }
  state.counters["passes"] = out.passes;
  state.counters["last_N"] = out.lastSubSteps;
  // Seconds per pass (the mean over the passes of one computation).
  state.counters["time_per_pass"] =
      benchmark::Counter(out.passes, benchmark::Counter::kIsIterationInvariantRate |
                                         benchmark::Counter::kInvert);
}
BENCHMARK(BM_ProcessNoise20)->Unit(benchmark::kMillisecond);

void BM_NoiseSubStep20(benchmark::State& state) {
  const Model model;
  static stmq::NoisePassWork work;
  work.n = model.n;
  stmq::PrepareNoisePass(work, model.n, 1.0, 800, model.F, model.G);
  for (auto _ : state) {
    stmq::NoiseSubStep(work);
    benchmark::DoNotOptimize(work.M[0][0]);
  }
}
BENCHMARK(BM_NoiseSubStep20)->Unit(benchmark::kMicrosecond);

void BM_ExactNoise20(benchmark::State& state) {
  const Model model;
  Matrix q;
  stmq::ExactNoise out;
  for (auto _ : state) {
    out = stmq::ComputeExactNoise(model.n, model.n, 1.0, model.F, model.G, q);
    benchmark::DoNotOptimize(q.a[1][1]);
  }
  state.counters["squarings"] = out.squarings;
}
BENCHMARK(BM_ExactNoise20)->Unit(benchmark::kMicrosecond);

// Eigenvalues -1 ... -1e4 at dt = 1: the block matrix holds e^(1e4), which
// scipy's expm in doubles cannot (its Q is not finite). error: the largest
// element error against the Lyapunov form, relative to the sizes of its
// variances.
void BM_ExactNoiseStiff20(benchmark::State& state) {
  const Matrix F = stmq::testing::StiffModel(20, 33);
  const Matrix G = stmq::testing::RandomMatrix(20, 20, 61);
  Matrix q;
  stmq::ComputeExactNoise(20, 20, 1.0, F, G, q);
  state.counters["error"] = stmq::testing::ScaledLowerError(q, stmq::testing::LyapunovNoise(20, 20, 1.0, F, G));
  for (auto _ : state) {
    stmq::ComputeExactNoise(20, 20, 1.0, F, G, q);
    benchmark::DoNotOptimize(q.a[1][1]);
  }
}
BENCHMARK(BM_ExactNoiseStiff20)->Unit(benchmark::kMicrosecond);

// Ten damped oscillators (damping 0.05) with w = 30, 60, ..., 300 and a random
// G, dt = 1: the passes are given up after the first few; the warning's key
// wait finds the key of the script, which stays unread for the next round.
void BM_ProcessNoiseOscillatory20(benchmark::State& state) {
  con::headless::Start(con::headless::Text("x"));
  con::Window(6, 5, 79, 14);
  Matrix F;
  for (int k = 1; k <= 10; ++k) {
    const double w = 30.0 * k;
    F.a[2 * k - 1][2 * k] = 1.0;
    F.a[2 * k][2 * k - 1] = -w * w;
    F.a[2 * k][2 * k] = -0.1 * w;
  }
  const Matrix G = RandomMatrix(20, 20, 4, 1.0);
  Matrix q;
  stmq::NoiseOutcome out;
  for (auto _ : state) {
    out = stmq::ComputeProcessNoise(20, 20, 1.0, F, G, q);
    benchmark::DoNotOptimize(q.a[1][1]);
  }
  state.counters["passes"] = out.passes;
  state.counters["last_N"] = out.lastSubSteps;
  state.counters["exact"] = out.exact ? 1 : 0;
}
BENCHMARK(BM_ProcessNoiseOscillatory20)->Unit(benchmark::kMillisecond);

void BM_TransitionMatrix20Scaled(benchmark::State& state) {
  StartWorkWindow();
  Matrix F = RandomMatrix(20, 20, 3, 10.0);  // row sums near 100
  Matrix phi;
  for (auto _ : state) {
    stmq::ComputeTransitionMatrix(20, 1.0, F, phi);
    benchmark::DoNotOptimize(phi.a[1][1]);
  }
}
BENCHMARK(BM_TransitionMatrix20Scaled)->Unit(benchmark::kMicrosecond);

}  // namespace
