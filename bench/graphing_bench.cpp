// Drawing a data graph of the graphing function at its full size: four
// files, each plotting three curves of 100,000 points (the most lines a file
// gives when all are read), into the headless frame, in each drawing format.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "bench/graph_setup_data.h"
#include "graphing/graphics.h"
#include "graphing/plot.h"
#include "graphing/ranges.h"
#include "graphing/state.h"
#include "platform/graph.h"
#include "platform/headless.h"

namespace {

using graphing::GraphFile;
using graphing::GraphSetup;

using benchgraph::FillFile;
using benchgraph::kPoints;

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
