// The graphics library's speed: drawing the curves of a full graph (4 files
// x 3 curves x 100,000 points of lines into the plot area, as the plots draw
// them: a move to the first point, then a line to each next one), and one
// terminal image of a drawn view, in symbols (80 x 25 and a large 200 x 60
// terminal) and as a sixel image (80 x 25 cells of 10 x 20 pixels, and a
// 1920 x 1080 pixel terminal).
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/graph.h"
#include "platform/graph_present.h"
#include "platform/headless.h"

namespace {

constexpr int kFiles = 4, kCurves = 3, kPoints = 100000;

// The plot area of a 640 x 480 screen: margins of 7 % (x 90-595, y 34-364).
constexpr int kX1 = 90, kY1 = 34, kX2 = 595, kY2 = 364;

void StartGraphics() {
  con::headless::Start();
  int driver = gfx::kDetect, mode = 0;
  gfx::InitGraph(driver, mode, "");
  gfx::SetBkColor(1);
  gfx::SetViewPort(kX1, kY1, kX2, kY2, true);
}

// The viewport pixels of every point of every curve, computed once: noisy
// sine waves that leave the plot area now and then, so clipping is used.
const std::vector<std::vector<std::pair<int, int>>>& Curves() {
  static const auto curves = [] {
    std::vector<std::vector<std::pair<int, int>>> all;
    unsigned seed = 12345;
    for (int c = 0; c < kFiles * kCurves; ++c) {
      std::vector<std::pair<int, int>> points(kPoints);
      for (int i = 0; i < kPoints; ++i) {
        seed = seed * 1103515245u + 12345u;
        const double noise = ((seed >> 16) & 0x7FFF) / 32768.0 - 0.5;
        const double v = std::sin(i * 0.0005 * (c + 1)) + 0.3 * noise;
        points[static_cast<size_t>(i)] = {
            static_cast<int>(std::lround(static_cast<double>(i) * (kX2 - kX1) / kPoints)),
            static_cast<int>(std::lround((kY2 - kY1) / 2.0 - v * (kY2 - kY1) * 0.45))};
      }
      all.push_back(std::move(points));
    }
    return all;
  }();
  return curves;
}

void DrawCurves() {
  int colour = 9;
  for (const auto& curve : Curves()) {
    gfx::SetColor(colour++ % 15 + 1);
    gfx::MoveTo(curve[0].first, curve[0].second);
    for (const auto& [x, y] : curve) gfx::LineTo(x, y);
  }
}

void BM_DrawCurves(benchmark::State& state) {
  StartGraphics();
  Curves();
  for (auto _ : state) {
    DrawCurves();
    benchmark::DoNotOptimize(gfx::Frame().data());
  }
  state.SetItemsProcessed(state.iterations() * kFiles * kCurves * kPoints);
  gfx::CloseGraph();
}
BENCHMARK(BM_DrawCurves)->Unit(benchmark::kMillisecond);

// A drawn view: the curves, a frame, tick labels, titles and a legend.
void DrawView() {
  StartGraphics();
  DrawCurves();
  gfx::SetColor(15);
  gfx::Rectangle(0, 0, kX2 - kX1, kY2 - kY1);
  gfx::SetViewPort(kX1, kY1, kX2, kY2, false);
  gfx::SetTextJustify(gfx::kCenterText, gfx::kTopText);
  for (int k = 0; k <= 10; ++k) gfx::OutTextXY(k * 50, kY2 - kY1 + 10, std::to_string(k));
  gfx::SetColor(14);
  gfx::SetTextJustify(gfx::kCenterText, gfx::kBottomText);
  gfx::OutTextXY(192, 369, "A TITLE OF THE GRAPH");
  gfx::SetTextStyle(gfx::kDefaultFont, gfx::kVertDir, 1);
  gfx::OutTextXY(-64, 172, "AMPLITUDE");
  gfx::SetTextStyle(gfx::kDefaultFont, gfx::kHorizDir, 1);
}

void BM_View(benchmark::State& state, gfx::present::Mode mode, int columns, int rows, int cellW,
             int cellH) {
  DrawView();
  size_t bytes = 0;
  for (auto _ : state) {
    const std::string out = gfx::present::RenderView(mode, columns, rows, cellW, cellH);
    bytes = out.size();
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["bytes"] = static_cast<double>(bytes);
  gfx::CloseGraph();
}
BENCHMARK_CAPTURE(BM_View, Symbols80x25, gfx::present::Mode::kSymbols, 80, 25, 0, 0)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_View, Symbols200x60, gfx::present::Mode::kSymbols, 200, 60, 0, 0)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_View, Sixel80x25, gfx::present::Mode::kSixel, 80, 25, 10, 20)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_View, Sixel1920x1080, gfx::present::Mode::kSixel, 192, 54, 10, 20)
    ->Unit(benchmark::kMillisecond);

}  // namespace
