// COVRUN's runs at the size of the performance goals: a COVARIANCE run and a
// MONTE_SMOOTH run with n = 20, m = 10 and 10,000 steps each (goal: under one
// second per run), and a Monte Carlo ensemble of K = 1000 runs with n = 20,
// m = 10 and N = 1000 steps on one thread and on every hardware thread of
// the machine (goal: under 5 s, at most half the time of the numpy script
// below on one thread, and a speed-up of at least 0.6 times the number of
// cores, up to 16; wall-clock time, since the runs go on over several
// threads). The model is constant and random (fixed seed), Phi scaled so that
// its eigenvalues lie within 0.95; the MONTE_SMOOTH measurements are a
// constant vector, so the run measures the filter, the smoother and nothing
// of the file reading; the ensemble's truth is the filter's own model. No
// history file is named; the progress line goes to the headless console.
// bench/ensemble_numpy.py is the same ensemble as a numpy batch script, for
// a side-by-side measure (docs/covrun.md, Speed).
#include <benchmark/benchmark.h>

#include <Eigen/Dense>
#include <Eigen/Eigenvalues>
#include <cstdint>
#include <algorithm>
#include <random>
#include <thread>

#include "covrun/ensemble.h"
#include "covrun/model.h"
#include "covrun/run.h"
#include "covrun/state.h"
#include "common/modes.h"
#include "platform/headless.h"

namespace {

constexpr int kN = 20, kM = 10;
constexpr long kSteps = 10000;

double Uniform(std::mt19937_64& gen) { return static_cast<double>(gen() >> 11) * 0x1.0p-53 * 2.0 - 1.0; }

Eigen::MatrixXd Random(std::mt19937_64& gen, int rows, int cols) {
  Eigen::MatrixXd a(rows, cols);
  for (int i = 0; i < rows; ++i)
    for (int j = 0; j < cols; ++j) a(i, j) = Uniform(gen);
  return a;
}

void Constant(int slot, const Eigen::MatrixXd& m) { covrun::cv.sources[slot] = covrun::ConstantSource(m); }

void SetUpRun(int mode) {
  std::mt19937_64 gen(20);
  Eigen::MatrixXd phi = Random(gen, kN, kN);
  phi *= 0.95 / Eigen::EigenSolver<Eigen::MatrixXd>(phi, false).eigenvalues().cwiseAbs().maxCoeff();
  const Eigen::MatrixXd b = Random(gen, kN, kN), c = Random(gen, kM, kM);
  covrun::cv = covrun::Covrun{};
  covrun::cv.mode = mode;
  covrun::cv.n = kN;
  covrun::cv.m = kM;
  covrun::cv.r = kN;
  covrun::cv.steps = kSteps;
  Constant(covrun::kSlotPhi, phi);
  Constant(covrun::kSlotQ, b * b.transpose() * 0.1);
  Constant(covrun::kSlotH, Random(gen, kM, kN));
  Constant(covrun::kSlotR, c * c.transpose() + 0.5 * Eigen::MatrixXd::Identity(kM, kM));
  Constant(covrun::kSlotP0, 10.0 * Eigen::MatrixXd::Identity(kN, kN));
  Constant(covrun::kSlotInitialState, Eigen::MatrixXd::Zero(kN, 1));
  Constant(covrun::kSlotMeasurements, Random(gen, kM, 1));
}

void Run(benchmark::State& state, int mode) {
  con::headless::Start();
  for (auto _ : state) {
    state.PauseTiming();
    SetUpRun(mode);
    state.ResumeTiming();
    covrun::RunAnalysis();
    if (!covrun::cv.fault.empty() || covrun::cv.completed != kSteps) state.SkipWithError(covrun::cv.fault.c_str());
    benchmark::DoNotOptimize(covrun::cv.finalPplus.data());
  }
}

void BM_CovarianceN20M10Steps10000(benchmark::State& state) { Run(state, common::kCovariance); }
void BM_MonteSmoothN20M10Steps10000(benchmark::State& state) { Run(state, common::kMonteSmooth); }

BENCHMARK(BM_CovarianceN20M10Steps10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MonteSmoothN20M10Steps10000)->Unit(benchmark::kMillisecond);

// The ensemble on the number of threads of the benchmark's argument.
void BM_EnsembleK1000N20M10Steps1000(benchmark::State& state) {
  constexpr long kEnsembleSteps = 1000, kRuns = 1000;
  SetUpRun(common::kMonteCarlo);
  covrun::cv.steps = kEnsembleSteps;
  covrun::EnsembleSetup setup;
  setup.filter = covrun::ModelOfRun();
  setup.truth = setup.filter;
  setup.runs = kRuns;
  setup.threads = static_cast<int>(state.range(0));
  for (auto _ : state) {
    const covrun::EnsembleResult result = covrun::RunEnsemble(setup);
    if (!result.fault.empty() || result.steps != kEnsembleSteps) state.SkipWithError(result.fault.c_str());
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
