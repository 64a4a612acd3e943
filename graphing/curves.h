// DrawCurves: the curves of a data graph, file by file and A, B, C within a
// file, each in its colour, as lines, symbols centred on their points, or
// both (plotFormat). X comes from a counter (0, 1, ... for auto-forward;
// lineCount - 1 downwards for auto-reverse) or from the time-mark column,
// read in step with the plotted column; a curve ends with the shorter of the
// two series. After the first point, a symbol is drawn only strictly inside
// the Y range of the view. A curve with no values draws nothing; a point
// whose X or Y value is a gap (NaN: a negative value under the square root)
// is left out of its curve, and a line stops at the gap and starts again at
// the next point after it. Points stand at their positions on the axes of
// setup.axes (axes_scale.h): on a logarithmic axis a value of 0 or less is
// a gap too, and on a frequency axis the line stops where the indices pass
// N / 2 and starts again on the other side of 0. A curve with a single
// point to draw in the lines format shows its symbol there (a line of one
// point would be one pixel). On the page each curve is drawn in its line
// pattern (kCurvePattern); lines are solid again afterwards.
#pragma once

#include "graphing/state.h"

namespace graphing {

void DrawCurves(const GraphSetup& setup);

}  // namespace graphing
