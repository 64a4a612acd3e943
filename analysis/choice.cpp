#include "analysis/choice.h"

#include "analysis/state.h"
#include "common/screen.h"
#include "graphing/show_graph.h"
#include "graphing/state.h"
#include "platform/console.h"
#include "platform/key_codes.h"

namespace analysis {

ResultGraph ResultGraphArguments() {
  ResultGraph g;
  g.kind = ax.chosenFunction;
  const Samples* values = &ax.magnitude;
  if (ax.chosenFunction == kAutocorrelation) {
    // Lags 0 to L make L + 1 points: 10 lags give 11.
    g.count = ax.lags + 1;
    g.yTop = 1.0;
    values = &ax.x;
  } else {
    g.count = ax.k;
    g.yTop = ax.peak;
  }
  // The whole array is copied; only the first g.count entries belong to the result.
  for (size_t i = 0; i < g.samples.size(); ++i) g.samples[i] = (*values)[i];
  return g;
}

void ViewResultGraph(bool print) {
  // Enter views the stem graph; Ctrl-Enter views it and asks for a print.
  graphing::graph.printer = print;
  const ResultGraph g = ResultGraphArguments();
  // A page never replaces the input the result comes from, nor the table
  // the function wrote of it.
  graphing::ShowGraph(g.kind, g.count, g.yTop, g.samples, {{ax.inputFileName}, ax.outputName});
}

namespace {

void WriteChoice(std::string_view key, std::string_view action) {
  con::TextColor(common::kWhite);
  con::Write(key);
  con::TextColor(common::kLightGrey);
  con::Write(action);
}

}  // namespace

void ResultChoiceLoop(std::string_view viewAction, void (*before)()) {
  while (con::KeyPressed()) con::ReadKey();
  for (;;) {
    // Runs before the lower panel is selected, because it may select a window of its own.
    if (before != nullptr) before();
    common::SelectWindow(kMainWindows, kLowerPanel);
    con::TextBackground(common::kBlue);
    con::TextColor(common::kYellow);
    con::ClrScr();
    con::WriteLn();
    con::WriteLn("     CHOOSE ONE");
    WriteChoice("       [ENTER]", viewAction);
    con::WriteLn();
    WriteChoice("       [CTRL-ENTER]", " to output graph to printer");
    con::WriteLn();
    WriteChoice("       [ESC]", " to exit from program");
    const int key = con::ReadKey();
    if (key == con::key::kEnter) {
      ViewResultGraph(false);
    } else if (key == con::key::kCtrlEnter) {
      ViewResultGraph(true);
    } else if (key == con::key::kEscape) {
      return;
    } else if (key == con::key::kExtended) {
      // Left unread, the second code would be taken as a separate key on the next round.
      con::ReadKey();  // both codes of an extended key only repeat the panel
    }
  }
}

}  // namespace analysis
