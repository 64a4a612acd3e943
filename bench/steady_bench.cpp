// The whole steady-state solution of STEADYX (SolveSteadyState,
// ComputeGainAndUpdate, ComputeFilterRoots) for random detectable models of
// order 10 and 20, one stable and one with unstable modes (the eigenvector
// method's eigenvalue step rules itself out and the pencil's solution is
// taken), and a model of order 20 whose Bairstow factors converge, so that
// the eigenvectors of all 40 roots are formed before the pencil's solution is
// taken. Each runs on all the threads STEADYX uses and on one. Progress lines
// go to the headless console.
#include <benchmark/benchmark.h>

#include <Eigen/Dense>
#include <Eigen/Eigenvalues>
#include <cstdint>
#include <random>

#include "platform/headless.h"
#include "steady/parallel.h"
#include "steady/steady_state.h"

namespace {

double Uniform(std::mt19937_64& gen) { return static_cast<double>(gen() >> 11) * 0x1.0p-53 * 2.0 - 1.0; }

steady::SteadySystem RandomSystem(int n, int m, double rho, uint64_t seed) {
  std::mt19937_64 gen(seed);
  Eigen::MatrixXd phi(n, n), b(n, n), h(m, n), c(m, m);
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) phi(i, j) = Uniform(gen), b(i, j) = Uniform(gen);
  for (int i = 0; i < m; ++i) {
    for (int j = 0; j < n; ++j) h(i, j) = Uniform(gen);
    for (int j = 0; j < m; ++j) c(i, j) = Uniform(gen);
  }
  phi *= rho / Eigen::EigenSolver<Eigen::MatrixXd>(phi, false).eigenvalues().cwiseAbs().maxCoeff();
  const Eigen::MatrixXd q = b * b.transpose();
  const Eigen::MatrixXd r = c * c.transpose() + 0.5 * Eigen::MatrixXd::Identity(m, m);
  steady::SteadySystem s;
  s.n = n;
  s.m = m;
  for (int i = 1; i <= n; ++i) {
    for (int j = 1; j <= n; ++j) s.Phi(i, j) = phi(i - 1, j - 1);
    for (int j = 1; j <= i; ++j) s.Q(j, i) = q(i - 1, j - 1);
  }
  for (int i = 1; i <= m; ++i) {
    for (int j = 1; j <= n; ++j) s.H(i, j) = h(i - 1, j - 1);
    for (int j = 1; j <= i; ++j) s.R(j, i) = r(i - 1, j - 1);
  }
  return s;
}

// Twenty nearly decoupled states: Phi = 0.9 I plus a coupling of at most
// 5e-7, Q = 1e-3 I, H = I, R = 10 I.
steady::SteadySystem NearlyDecoupledSystem() {
  steady::SteadySystem s;
  s.n = s.m = 20;
  std::mt19937_64 gen(5);
  for (int i = 1; i <= s.n; ++i) {
    for (int j = 1; j <= s.n; ++j) s.Phi(i, j) = (i == j ? 0.9 : 0.0) + 1e-6 * (Uniform(gen) / 2);
    s.Q(i, i) = 1e-3;
    s.H(i, i) = 1.0;
    s.R(i, i) = 10.0;
  }
  return s;
}

enum Model { kStable, kUnstable, kVectorsFormed };

void BM_SteadyStateSolution(benchmark::State& state) {
  con::headless::Start();
  const int n = static_cast<int>(state.range(0));
  const auto kind = static_cast<Model>(state.range(1));
  steady::SetThreadLimit(static_cast<int>(state.range(2)));
  static steady::SteadySystem model;
  model = kind == kVectorsFormed ? NearlyDecoupledSystem()
                                 : RandomSystem(n, n / 2, kind == kUnstable ? 1.2 : 0.8, 1234u + static_cast<uint64_t>(n));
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
    ->ArgsProduct({{10, 20}, {kStable, kUnstable}, {steady::kMaxThreads, 4, 2, 1}})
    ->Args({20, kVectorsFormed, steady::kMaxThreads})
    ->Args({20, kVectorsFormed, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
