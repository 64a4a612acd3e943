// ANALYX's computations: the direct Fourier transform of N = 1024 complex
// samples (1025 points, about 2.1 million cosines and sines in extended
// precision, spread over the cores, with its progress line on the headless
// console), the same on one core, and the autocorrelation of 1024 samples
// with 256 lags.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>

#include "analysis/autocorrelation.h"
#include "analysis/fourier.h"
#include "analysis/state.h"
#include "platform/console.h"
#include "platform/headless.h"

namespace {

using analysis::ax;

void LoadSamples(int n) {
  analysis::ResetAnalyx();
  std::mt19937 gen(5);
  std::uniform_real_distribution<double> u(-1.0, 1.0);
  ax.n = n;
  for (int j = 0; j < n; ++j) {
    ax.x[j] = std::sin(0.3 * j) + 0.2 * u(gen);
    ax.y[j] = 0.2 * u(gen);
  }
}

void BM_ComputeTransform1024(benchmark::State& state) {
  con::headless::Start();
  LoadSamples(1024);
  con::Window(1, 18, 80, 23);
  for (auto _ : state) {
    analysis::ComputeTransform(false);
    benchmark::DoNotOptimize(ax.fRe[1024].v);
  }
}
BENCHMARK(BM_ComputeTransform1024)->Unit(benchmark::kMillisecond)->UseRealTime();

// All points on one core, for comparison: the cost of the sum itself.
void BM_TransformPointsOneCore1024(benchmark::State& state) {
  LoadSamples(1024);
  for (auto _ : state) {
    for (int q = 0; q <= 1024; ++q) analysis::TransformPoint(false, q);
    benchmark::DoNotOptimize(ax.fRe[1024].v);
  }
}
BENCHMARK(BM_TransformPointsOneCore1024)->Unit(benchmark::kMillisecond);

void BM_Autocorrelation1024Lags256(benchmark::State& state) {
  con::headless::Start();
  LoadSamples(1024);
  con::Window(1, 18, 80, 23);
  analysis::ScaleSamples();
  for (auto _ : state) {
    state.PauseTiming();
    for (int j = 0; j < 1024; ++j) ax.z[j] = ax.x[j];
    ax.count = 1024;
    ax.lags = 256;
    state.ResumeTiming();
    analysis::ComputeAutocorrelation();
    benchmark::DoNotOptimize(ax.x[256].v);
  }
}
BENCHMARK(BM_Autocorrelation1024Lags256)->Unit(benchmark::kMillisecond);

}  // namespace
