// A small program for the terminal tests of the result graphs: a text screen
// that shows the stem graph of a fixed transform result when a key is
// pressed, then its text again, and ends with the next key.
#include <array>

#include "graphing/layer.h"
#include "graphing/show_graph.h"
#include "platform/console.h"
#include "platform/process.h"

int main(int argc, char** argv) {
  proc::Init(argc, argv);
  if (!con::StartTerminal()) return 2;
  graphing::ResetDrawingLayer();
  std::array<double, graphing::kSampleCount> samples{};
  for (int i = 0; i < 8; ++i) samples[i] = 0.25 * (i + 1);
  con::GotoXY(1, 3);
  con::Write("GRAPH TEST - press a key");
  con::ReadKey();
  graphing::ShowGraph(graphing::kDftGraph, 8, 2.1, samples, {});
  con::GotoXY(1, 5);
  con::Write("BACK IN TEXT");
  con::ReadKey();
  con::RestoreTerminal();
  return 0;
}
