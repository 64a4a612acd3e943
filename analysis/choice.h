// The choice panel of the transform and autocorrelation results, and the one
// routine through which its Enter and Ctrl-Enter keys reach the graph.
#pragma once

#include <array>
#include <string_view>

namespace analysis {

// What the graph of the current result is drawn from: the function number
// (0 transform, 1 inverse transform, 2 autocorrelation), the count of points,
// the top of the value range and the values (magnitudes for the transforms,
// r(k) for the autocorrelation), taken from the program-wide record.
struct ResultGraph {
  int kind = 0;
  int count = 0;
  double yTop = 0.0;
  std::array<double, 1025> samples{};
};
ResultGraph ResultGraphArguments();

// Draws the graph of the current result on the screen, or for the printer
// when print is set. The graph is drawn by the graphing part of the program
// from ResultGraphArguments; the page it prints never replaces the input
// file or the output table of the function (ax.inputFileName, ax.outputName).
void ViewResultGraph(bool print);

// The choice loop: waiting keys are dropped; then, each time round, before()
// (when given) and the panel in the lower window ("CHOOSE ONE", the Enter
// line with viewAction, the Ctrl-Enter and Escape lines); Enter views the
// graph, Ctrl-Enter prints it, Escape leaves, any other key repeats.
void ResultChoiceLoop(std::string_view viewAction, void (*before)());

}  // namespace analysis
