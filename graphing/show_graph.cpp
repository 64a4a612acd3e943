#include "graphing/show_graph.h"

#include <string>
#include <vector>

#include "common/screen.h"
#include "graphing/graphics.h"
#include "graphing/modern_view.h"
#include "graphing/plot_scene.h"
#include "graphing/plot.h"
#include "graphing/ranges.h"
#include "graphing/setup_files.h"
#include "graphing/setup_screen.h"
#include "platform/console.h"
#include "platform/key_codes.h"

namespace graphing {

namespace {

// The key that ends a view. An extended key is taken whole, so that its scan
// code does not reach the text screen as a key of its own.
void WaitForViewKey() {
  if (con::ReadKey() == con::key::kExtended) con::ReadKey();
}

// The graphing function: the setup screen and a view (or a print) of the
// data graph after each Enter (Ctrl-Enter), until the end is confirmed; then
// every series is released.
void RunGraphingFunction() {
  GraphSetup& g = graph.setup;
  StartGraphing();
  for (;;) {
    g.printRequested = false;
    con::Window(1, 1, con::kColumns, con::kRows);  // the whole screen
    con::TextBackground(common::kLightGrey);
    con::ClrScr();
    RunSetupScreen();
    if (g.terminate) break;
    GraphFiles drawnFrom;  // the files open now, as this view draws them
    for (int k = 1; k <= kMaxGraphFiles; ++k)
      if (g.files[static_cast<size_t>(k)].isOpen) drawnFrom.data.push_back(g.files[static_cast<size_t>(k)].fileName);
    OpenGraphics(g.printRequested, drawnFrom);
    ComputeAxisRanges(g);
    DrawDataGraph(g);
    if (g.anyCurve) ShowInLook(BuildDataScene(g));
    if (g.printRequested) PrintAndClosePage();
    WaitForViewKey();
    CloseGraphics();
  }
  ReleaseSeries(g);
}

}  // namespace

void ShowGraph(int kind, int count, double yTop, const std::array<double, kSampleCount>& samples,
               const GraphFiles& files) {
  if (kind == kDataGraph) {
    RunGraphingFunction();
    return;
  }
  if (kind < kDftGraph || kind > kAutocorrelationGraph) return;  // no graph of that kind
  bool printRequested = graph.printer;
  OpenGraphics(printRequested, files);
  DrawResultGraph(kind, count, yTop, samples);
  ShowInLook(BuildResultScene(kind, count, yTop, samples));
  if (printRequested) PrintAndClosePage();
  WaitForViewKey();
  CloseGraphics();
}

}  // namespace graphing
