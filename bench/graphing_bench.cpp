// Drawing a data graph of the graphing function at its full size: four
// files, each plotting three curves of 100,000 points (the most lines a file
// gives when all are read), into the headless frame, in each drawing format.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "graphing/graphics.h"
#include "graphing/plot.h"
#include "graphing/ranges.h"
#include "graphing/state.h"
#include "platform/graph.h"
#include "platform/headless.h"

namespace {

using graphing::GraphFile;
using graphing::GraphSetup;

constexpr int kPoints = graphing::kMaxDataLines;

// Noisy sine waves of different frequencies, one per column, with the 5 %
// widened ranges a reading of the file leaves.
void FillFile(GraphFile& f, unsigned seed) {
  std::mt19937 gen(seed);
  std::normal_distribution<double> noise(0.0, 0.2);
  f.isOpen = true;
  graphing::PrepareColumns(f, 3);
  for (int c = 1; c <= 3; ++c) {
    auto& s = f.series[c];
    s.resize(kPoints);
    double lo = 1e25, hi = -1e25;
    for (int i = 0; i < kPoints; ++i) {
      s[i] = std::sin(0.001 * c * seed * i) + noise(gen);
      lo = std::min(lo, s[i]);
      hi = std::max(hi, s[i]);
    }
    f.low[c] = lo - 0.05 * (hi - lo);
    f.high[c] = hi + 0.05 * (hi - lo);
    f.plotColumn[c] = c;
    f.plotLabel[c] = "curve";
  }
  f.lineCount = kPoints;
}

void BM_DrawDataGraph(benchmark::State& state) {
  GraphSetup setup;
  for (int p = 1; p <= graphing::kMaxGraphFiles; ++p) FillFile(setup.files[p], static_cast<unsigned>(p));
  setup.openFiles = graphing::kMaxGraphFiles;
  setup.files[2].timeMarkColumn = -1;
  setup.titleLine1 = "Four files";
  setup.plotFormat = static_cast<graphing::PlotFormat>(state.range(0));
  graphing::ComputeAxisRanges(setup);

  con::headless::Start();
  bool print = false;
  graphing::OpenGraphics(print);
  const graphing::PlotArea& a = graphing::graph.area;
  for (auto _ : state) {
    graphing::DrawDataGraph(setup);
    benchmark::ClobberMemory();
    // Each view starts from a clear frame, as OpenGraphics gives it.
    state.PauseTiming();
    gfx::SetViewPort(0, 0, gfx::GetMaxX(), gfx::GetMaxY(), true);
    gfx::ClearViewPort();
    gfx::SetViewPort(a.x1, a.y1, a.x2, a.y2, true);
    state.ResumeTiming();
  }
  graphing::CloseGraphics();
  state.counters["points"] = 4.0 * 3.0 * kPoints;
}
BENCHMARK(BM_DrawDataGraph)
    ->ArgName("format")
    ->Arg(graphing::kLines)
    ->Arg(graphing::kSymbols)
    ->Arg(graphing::kLinesAndSymbols)
    ->Unit(benchmark::kMillisecond);

}  // namespace
