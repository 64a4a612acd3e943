// The graphing function's reading of a data file on any bytes: the file's
// column count, skip, jump and line limit and the square-root choice come
// from the first bytes, and so does the time mark column, which keeps its
// values with square roots; every value kept is finite or a gap, every kept
// series holds at most the lines read, and the ranges of a column with values
// enclose them.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "fuzz_support.h"
#include "graphing/graph_file.h"
#include "graphing/state.h"
#include "platform/dosfs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 5) return 0;
  const std::string_view in = fuzzsupport::View(data, size);
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(in[i]); };
  fuzzsupport::Put("GRAPH.DAT", in.substr(5));
  fuzzsupport::Run([&] {
    using namespace graphing;
    graph.setup = GraphSetup{};
    GraphFile& f = graph.setup.files[1];
    f.fileName = "GRAPH.DAT";
    f.fullPath = dos::FullPath(f.fileName);
    f.isOpen = true;
    f.columnCount = 1 + byte(0) % 30;  // beyond 20 as well
    f.skipLines = byte(1) % 4;
    f.jumpLines = byte(2) % 3;
    f.linesToRead = byte(3) % 2 ? -1 : byte(3) % 50;
    f.squareRoot = (byte(4) & 1) != 0;
    f.timeMarkColumn = (byte(4) >> 1) % (f.columnCount + 1);  // 0: none
    ReadGraphFile(1);
    const size_t most = f.linesToRead < 0 ? 100000 : static_cast<size_t>(f.linesToRead);
    for (int c = 1; c <= f.columnCount && c < static_cast<int>(f.series.size()); ++c) {
      for (double v : f.series[static_cast<size_t>(c)]) {
        if (std::isinf(v)) std::abort();
        if (std::isnan(v)) continue;
        if (f.squareRoot && v < 0 && c != f.timeMarkColumn) std::abort();
        if (v < f.low[static_cast<size_t>(c)] || v > f.high[static_cast<size_t>(c)]) std::abort();
      }
      if (f.series[static_cast<size_t>(c)].size() > most) std::abort();
    }
    ReleaseSeries(graph.setup);
  });
  return 0;
}
