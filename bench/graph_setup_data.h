// The graph setups the drawing benchmarks share: four files of three noisy
// sine waves of the most lines a graph file may have.
#pragma once

#include <algorithm>
#include <cmath>
#include <random>

#include "graphing/state.h"

namespace benchgraph {

constexpr int kPoints = graphing::kMaxDataLines;

// Noisy sine waves of different frequencies, one per column, with the 5 %
// widened ranges a reading of the file leaves.
inline void FillFile(graphing::GraphFile& f, unsigned seed) {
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

}  // namespace benchgraph
