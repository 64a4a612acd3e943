// DrawAxes: the grid, the minor ticks and the number labels of both axes,
// with the transform of SetPlotTransform, from the plans of ticks_plan.h
// measured in the 8 x 8 font. X ticks hang 5 pixels below the bottom edge
// with their labels centred 10 pixels below it, Y ticks 5 pixels left of the
// left edge with their labels right-justified 10 pixels left of it; every
// label lies whole inside the picture (a Y label is at most as wide as the
// room left of the frame: 10 characters on a 640 x 480 screen) and apart
// from its neighbours (X labels a character apart, Y labels 2 pixels). None
// stands left of or below the area or at a value above the high end; up to
// 10 pixels beyond the right or top edge are allowed. The part common to
// every label of an axis, when there is one, is written once: the X axis's
// right-justified under the labels' right end, the Y axis's above the
// frame's top left corner.
//
// With the grid on, a dotted line in dark grey (on the page: a dotted black
// line) crosses the plot area at every labelled tick that is not on the
// frame; it is drawn before the curves, which stand over it.
//
// Called on the program's one thread, with the plot area selected.
#pragma once

#include "graphing/state.h"
#include "graphing/ticks_plan.h"

namespace graphing {

// The grid's colour on the screen and its pattern on the page.
constexpr int kGridColour = 8;  // dark grey
constexpr uint16_t kGridPattern = 0x8888;

struct AxesPlan {
  AxisTicks x, y;
};

// The plans of both axes for the range (axis units) in the classic look, on
// the current plot area and transform.
AxesPlan PlanClassicAxes(const PlotRange& range, const AxisOptions& options);

void DrawAxes(const PlotRange& range, const AxisOptions& options = {});

}  // namespace graphing
