#include "graphing/show_graph.h"

#include "graphing/graphics.h"
#include "graphing/plot.h"
#include "platform/console.h"
#include "platform/key_codes.h"

namespace graphing {

namespace {

// The key that ends a view. An extended key is taken whole, so that its scan
// code does not reach the text screen as a key of its own.
void WaitForViewKey() {
  if (con::ReadKey() == con::key::kExtended) con::ReadKey();
}

}  // namespace

void ShowGraph(int kind, int count, double yTop, const std::array<double, kSampleCount>& samples) {
  if (kind < kDftGraph || kind > kAutocorrelationGraph) return;  // the graphing function: its setup screen
  bool printRequested = graph.printer;
  OpenGraphics(printRequested);
  DrawResultGraph(kind, count, yTop, samples);
  if (printRequested) PrintAndClosePage();
  WaitForViewKey();
  CloseGraphics();
}

}  // namespace graphing
