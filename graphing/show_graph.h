// ShowGraph, ANALYX's one graphing entry. Kinds 0 to 2 (transform, inverse
// transform, autocorrelation) plot a result once: count values of samples
// (0..count - 1) with yTop the top of the value axis (kinds 0 and 1). The
// graph is printed as well when the printer flag (graph.printer) is set; a
// key ends the view (an extended key is read whole) and the text screen
// comes back redrawn. Kind 3, the graphing function, is started from its
// setup screen; other kinds draw nothing.
#pragma once

#include <array>

#include "graphing/state.h"

namespace graphing {

void ShowGraph(int kind, int count, double yTop, const std::array<double, kSampleCount>& samples);

}  // namespace graphing
