// Encoding a 9 x 7 inch page at 300 dots per inch (2700 x 2100 dots, the
// landscape HP LaserJet and PDF pages) drawn with a graph's frame, ticks,
// curve and text, to PCL and to PDF.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include "platform/printkit.h"

namespace {

// Leaves the page open: the caller encodes prn::Page() and then calls PageClose.
void DrawGraphPage(int type) {
  prn::PageOpen(type, 20, 1, false, 9.0, 7.0, std::string(ESTIMO_SOURCE_DIR_BENCH) + "/share");
  const int mx = prn::PageMaxX(), my = prn::PageMaxY();
  prn::PageSetColor(15);
  prn::PageRectangle(mx / 7, my / 14, mx - mx / 14, my - my / 4);
  for (int k = 0; k <= 40; ++k) {
    // Multiplying by k before dividing keeps the rounding from adding up. With mx = 2699 the span
    // is 2122 dots, and k = 40 lands on 2507, the frame's right edge; steps of 2122 / 40 = 53
    // would stop at 2505.
    const int x = mx / 7 + k * (mx - mx / 14 - mx / 7) / 40;
    prn::PageMoveTo(x, my - my / 4);
    prn::PageLineTo(x, my - my / 4 + 20);
  }
  prn::PageMoveTo(mx / 7, my / 2);
  for (int i = 0; i < 1024; ++i) {
    // Dividing by 1023.0 makes t reach exactly 1 at the last point, so the curve spans the frame
    // from edge to edge. Its height stays within my / 5 of the middle, inside the frame.
    const double t = i / 1023.0;
    prn::PageLineTo(mx / 7 + static_cast<int>(t * (mx - mx / 14 - mx / 7)),
                    my / 2 + static_cast<int>(std::sin(t * 40) * my / 5));
  }
  prn::PageSetTextStyle(0, 0, 34);
  for (int k = 0; k <= 8; ++k) prn::PageOutTextXY(mx / 7 + k * 250, my - my / 5, "1.5E+03");
  prn::PageOutTextXY(mx / 3, my - 120, "Autocorrelation of the measurement noise");
}

// The page is drawn once before the loop, so only the encoding is timed. On a wrong page size
// SkipWithError keeps the loop from running, and PageClose is still reached.
void BM_EncodePcl(benchmark::State& state) {
  DrawGraphPage(prn::kTypeHpLaser);
  if (prn::Page().width != 2700 || prn::Page().height != 2100) state.SkipWithError("no page");
  size_t bytes = 0;
  for (auto _ : state) {
    std::string job = prn::EncodePcl(prn::Page(), 1, true);
    bytes = job.size();
    benchmark::DoNotOptimize(job);
  }
  state.counters["job_bytes"] = static_cast<double>(bytes);
  prn::PageClose();
}
BENCHMARK(BM_EncodePcl)->Unit(benchmark::kMillisecond);

void BM_EncodePdf(benchmark::State& state) {
  DrawGraphPage(prn::kTypePdf);
  if (prn::Page().width != 2700 || prn::Page().height != 2100) state.SkipWithError("no page");
  size_t bytes = 0;
  for (auto _ : state) {
    std::string job = prn::EncodePdf(prn::Page());
    bytes = job.size();
    benchmark::DoNotOptimize(job);
  }
  state.counters["job_bytes"] = static_cast<double>(bytes);
  prn::PageClose();
}
BENCHMARK(BM_EncodePdf)->Unit(benchmark::kMillisecond);

// Opening, drawing and closing are all inside the loop, so the time beyond BM_EncodePdf's is the
// cost of the page itself.
void BM_DrawAndEncodePdf(benchmark::State& state) {
  for (auto _ : state) {
    DrawGraphPage(prn::kTypePdf);
    benchmark::DoNotOptimize(prn::EncodePdf(prn::Page()));
    prn::PageClose();
  }
}
BENCHMARK(BM_DrawAndEncodePdf)->Unit(benchmark::kMillisecond);

}  // namespace
