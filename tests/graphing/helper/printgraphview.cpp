// A small program for the terminal tests of printing: a text screen that
// prints the stem graph of a fixed transform result (as Ctrl-Enter on a
// result screen does) when a key is pressed, then its text again; the next
// key is shown as "NEXT KEY: k", and a last key ends it. Its DEFFONT.GLF and
// PRINTER.CFG are looked for beside it. An argument sets the print time
// limit in milliseconds.
#include <array>
#include <cstdlib>
#include <string>

#include "graphing/layer.h"
#include "graphing/show_graph.h"
#include "graphing/state.h"
#include "platform/console.h"
#include "platform/printkit.h"
#include "platform/process.h"

int main(int argc, char** argv) {
  proc::Init(argc, argv);
  if (argc > 1) prn::SetPrintTimeLimit(std::atoi(argv[1]));
  if (!con::StartTerminal()) return 2;
  graphing::ResetDrawingLayer();
  std::array<double, graphing::kSampleCount> samples{};
  for (int i = 0; i < 8; ++i) samples[i] = 0.25 * (i + 1);
  con::GotoXY(1, 3);
  con::Write("PRINT TEST - press a key");
  con::ReadKey();
  graphing::graph.printer = true;
  graphing::ShowGraph(graphing::kDftGraph, 8, 2.1, samples, {});
  con::GotoXY(1, 5);
  con::Write("BACK IN TEXT");
  const int key = con::ReadKey();
  con::GotoXY(1, 7);
  con::Write("NEXT KEY: " + std::string(1, static_cast<char>(key)));
  con::ReadKey();
  con::RestoreTerminal();
  return 0;
}
