// The modern look at the graphing function's full size: four files, each
// plotting three curves of 100,000 points, described (BuildDataScene) and
// drawn with cairo as the view's picture (1280 x 960) and as a PDF page.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "bench/graph_setup_data.h"
#include "graphing/modern_look.h"
#include "graphing/plot_scene.h"
#include "graphing/ranges.h"
#include "graphing/state.h"

namespace {

using graphing::GraphFile;
using graphing::GraphSetup;

using benchgraph::FillFile;

GraphSetup& FullSetup() {
  static GraphSetup setup = [] {
    GraphSetup s;
    for (int p = 1; p <= graphing::kMaxGraphFiles; ++p) FillFile(s.files[p], static_cast<unsigned>(p));
    s.openFiles = graphing::kMaxGraphFiles;
    s.titleLine1 = "Four files";
    graphing::ComputeAxisRanges(s);
    return s;
  }();
  return setup;
}

void BM_ModernScene(benchmark::State& state) {
  const GraphSetup& setup = FullSetup();
  for (auto _ : state) benchmark::DoNotOptimize(graphing::BuildDataScene(setup));
}
BENCHMARK(BM_ModernScene)->Unit(benchmark::kMillisecond);

void BM_ModernPicture(benchmark::State& state) {
  const graphing::PlotScene scene = graphing::BuildDataScene(FullSetup());
  for (auto _ : state) benchmark::DoNotOptimize(graphing::RenderModernRgba(scene, 1280, 960));
}
BENCHMARK(BM_ModernPicture)->Unit(benchmark::kMillisecond);

void BM_ModernPdf(benchmark::State& state) {
  const graphing::PlotScene scene = graphing::BuildDataScene(FullSetup());
  for (auto _ : state)
    benchmark::DoNotOptimize(graphing::RenderModern(scene, graphing::PictureFormat::kPdf, 648, 486));
}
BENCHMARK(BM_ModernPdf)->Unit(benchmark::kMillisecond);

}  // namespace
