// ShowGraph, ANALYX's one graphing entry. Kinds 0 to 2 (transform, inverse
// transform, autocorrelation) plot a result once: count values of samples
// (0..count - 1) with yTop the top of the value axis (kinds 0 and 1). The
// graph is printed as well when the printer flag (graph.printer) is set; a
// key ends the view (an extended key is read whole) and the text screen
// comes back redrawn. Kind 3 runs the graphing function (count, yTop and
// samples are not used): the setup screen on the functions menu's input
// file, and a view of the data graph after each Enter or Ctrl-Enter there
// (a key ends it, an extended key read whole), until Escape is confirmed;
// its series are released at the end. Other kinds draw nothing.
//
// A print never replaces a file of the graph (print_guard.h): a result graph
// keeps the files it is given, the input it is drawn from and the output
// table of its function, which the program names anew for every graph; the
// data graph keeps the files open on its setup screen at each view (files
// is not used for it). Main thread only.
#pragma once

#include <array>

#include "graphing/print_guard.h"
#include "graphing/state.h"

namespace graphing {

void ShowGraph(int kind, int count, double yTop, const std::array<double, kSampleCount>& samples,
               const GraphFiles& files);

}  // namespace graphing
