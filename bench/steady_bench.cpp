// The whole steady-state solution of STEADYX (SolveSteadyState,
// ComputeGainAndUpdate, ComputeFilterRoots) for random detectable models of
// order 10 and 20, one stable and one with unstable modes (the norms of the
// doubled matrix rule the eigenvector method's polynomial out before it is
// formed, and the pencil's solution is taken), and a model of order 20 whose
// Bairstow factors converge, so that
// the eigenvectors of all 40 roots are formed before the pencil's solution is
// taken. Each runs on all the threads STEADYX uses and on one. Progress lines
// go to the headless console.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "platform/headless.h"
#include "steady/parallel.h"
#include "steady/steady_state.h"
#include "tests/steady/models.h"

namespace {

enum Model { kStable, kUnstable, kVectorsFormed };

void BM_SteadyStateSolution(benchmark::State& state) {
  con::headless::Start();
  const int n = static_cast<int>(state.range(0));
  const auto kind = static_cast<Model>(state.range(1));
  steady::SetThreadLimit(static_cast<int>(state.range(2)));
  static steady::SteadySystem model;
  model = kind == kVectorsFormed ? steadymodels::NearlyDecoupledSystem()
                                 : steadymodels::RandomSystem(n, n / 2, kind == kUnstable ? 1.2 : 0.8, 1234u + static_cast<uint64_t>(n));
  static steady::SteadySystem s;
  steady::ComplexList roots;
  steady::SteadyStateStats stats;
  for (auto _ : state) {
    s = model;
    steady::SolveSteadyState(s, &stats);
    steady::ComputeGainAndUpdate(s);
    if (!s.noSteadyState) steady::ComputeFilterRoots(s, roots);
    benchmark::DoNotOptimize(roots);
  }
  steady::SetThreadLimit(steady::kMaxThreads);
  if (s.noSteadyState) state.SkipWithError("no steady state for the benchmark model");
  // pencil: 1 when the pencil's solution was taken; vectors: 1 when the
  // eigenvector method formed its candidate (and it was refused).
  state.counters["pencil"] = stats.method == steady::SolutionMethod::kSchur ? 1 : 0;
  state.counters["vectors"] = stats.eigenvectorMethodGaveCandidate ? 1 : 0;
}

}  // namespace

BENCHMARK(BM_SteadyStateSolution)
    ->ArgNames({"n", "model", "threads"})
    ->ArgsProduct({{10, 20}, {kStable, kUnstable}, {steady::kMaxThreads, 1}})
    ->Args({20, kVectorsFormed, steady::kMaxThreads})
    ->Args({20, kVectorsFormed, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
