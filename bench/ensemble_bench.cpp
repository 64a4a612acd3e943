// COVRUN's Monte Carlo ensemble at the size of its performance goal: K = 1000
// runs of n = 20 states, m = 10 measurements and N = 1000 steps (goal:
// under 5 s), on one thread and on every hardware thread of the machine
// (goal: a speed-up of at least half the number of cores, up to 16). The
// model is constant and random (fixed seed), Phi scaled so that its
// eigenvalues lie within 0.95, the truth the filter's own model; no history
// is written. Wall-clock time, since the runs go on over several threads.
#include <benchmark/benchmark.h>

#include <Eigen/Dense>
#include <Eigen/Eigenvalues>
#include <random>
#include <thread>

#include "common/modes.h"
#include "covrun/ensemble.h"

namespace {

constexpr int kN = 20, kM = 10;
constexpr long kSteps = 1000, kRuns = 1000;

double Uniform(std::mt19937_64& gen) { return static_cast<double>(gen() >> 11) * 0x1.0p-53 * 2.0 - 1.0; }

Eigen::MatrixXd Random(std::mt19937_64& gen, int rows, int cols) {
  Eigen::MatrixXd a(rows, cols);
  for (int i = 0; i < rows; ++i)
    for (int j = 0; j < cols; ++j) a(i, j) = Uniform(gen);
  return a;
}

covrun::MatrixSource Constant(const Eigen::MatrixXd& m) {
  covrun::MatrixSource s;
  s.named = true;
  s.mode = covrun::kConstant;
  s.rows = static_cast<int>(m.rows());
  s.cols = static_cast<int>(m.cols());
  s.matrices = {m};
  return s;
}

// The model's sources, kept for the whole program.
std::array<covrun::MatrixSource, covrun::kSlots + 1>& Sources() {
  static std::array<covrun::MatrixSource, covrun::kSlots + 1> sources = [] {
    std::array<covrun::MatrixSource, covrun::kSlots + 1> s;
    std::mt19937_64 gen(20);
    Eigen::MatrixXd phi = Random(gen, kN, kN);
    phi *= 0.95 / Eigen::EigenSolver<Eigen::MatrixXd>(phi, false).eigenvalues().cwiseAbs().maxCoeff();
    const Eigen::MatrixXd b = Random(gen, kN, kN), c = Random(gen, kM, kM);
    s[covrun::kSlotPhi] = Constant(phi);
    s[covrun::kSlotQ] = Constant(b * b.transpose() * 0.1);
    s[covrun::kSlotH] = Constant(Random(gen, kM, kN));
    s[covrun::kSlotR] = Constant(c * c.transpose() + 0.5 * Eigen::MatrixXd::Identity(kM, kM));
    s[covrun::kSlotP0] = Constant(10.0 * Eigen::MatrixXd::Identity(kN, kN));
    s[covrun::kSlotInitialState] = Constant(Eigen::MatrixXd::Zero(kN, 1));
    return s;
  }();
  return sources;
}

void BM_EnsembleK1000N20M10Steps1000(benchmark::State& state) {
  covrun::EnsembleSetup setup;
  setup.filter.mode = common::kMonteCarlo;
  setup.filter.n = kN;
  setup.filter.m = kM;
  setup.filter.r = kN;
  setup.filter.steps = kSteps;
  for (int slot = 1; slot <= covrun::kSlots; ++slot)
    if (Sources()[static_cast<size_t>(slot)].named) setup.filter.source[static_cast<size_t>(slot)] = &Sources()[static_cast<size_t>(slot)];
  setup.truth = setup.filter;
  setup.runs = kRuns;
  setup.threads = static_cast<int>(state.range(0));
  for (auto _ : state) {
    const covrun::EnsembleResult result = covrun::RunEnsemble(setup);
    if (!result.fault.empty() || result.steps != kSteps) state.SkipWithError(result.fault.c_str());
    benchmark::DoNotOptimize(result.nees.data());
  }
  state.counters["threads"] = static_cast<double>(setup.threads);
}

BENCHMARK(BM_EnsembleK1000N20M10Steps1000)
    ->Arg(1)
    ->Arg(static_cast<long>(std::max(1u, std::thread::hardware_concurrency())))
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
