// COVRUN's runs at the size of the performance goal: a COVARIANCE run and a
// MONTE_SMOOTH run with n = 20, m = 10 and 10,000 steps each (goal: under one
// second per run). The model is constant and random (fixed seed), Phi scaled
// so that its eigenvalues lie within 0.95; the MONTE_SMOOTH measurements are a constant
// vector, so the run measures the filter, the smoother and nothing of the
// file reading. No history file is named; the progress line goes to the
// headless console.
#include <benchmark/benchmark.h>

#include <Eigen/Dense>
#include <Eigen/Eigenvalues>
#include <cstdint>
#include <random>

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

void Constant(int slot, const Eigen::MatrixXd& m) {
  covrun::MatrixSource s;
  s.named = true;
  s.mode = covrun::kConstant;
  s.rows = static_cast<int>(m.rows());
  s.cols = static_cast<int>(m.cols());
  s.matrices = {m};
  covrun::cv.sources[slot] = s;
}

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

}  // namespace
