// DrawAxes: the minor ticks and the number labels of both axes, with the
// transform of SetPlotTransform. Ticks stand at the multiples of the unit,
// labels at the multiples of the step (ChooseTickStep); X ticks hang 5
// pixels below the bottom edge with their labels 10 pixels below it, Y ticks
// 5 pixels left of the left edge with their labels right-justified 10 pixels
// left of it. None stands left of or below the area or at a value above the
// high end; up to 10 pixels beyond the right or top edge are allowed. The
// labels of an axis take as many digits as tell each from its neighbours.
#pragma once

#include "graphing/state.h"

namespace graphing {

// At most this many ticks or labels per axis and kind (an axis has fewer
// than 41 minor ticks; the bound only keeps a loop over extreme values short).
constexpr int kMaxTicksPerAxis = 1000;

void DrawAxes(const PlotRange& range);

}  // namespace graphing
