// The plot area of the graphics screen, the soundness of an axis range, and
// the world-to-pixel transform of the graph being drawn (kept in
// graph.transform): SetPlotTransform fixes it for a range and draws the
// frame; MoveToData and LineToData move or draw to a data point.
#pragma once

#include "graphing/state.h"

namespace graphing {

// The plot area of a screen whose largest coordinates are maxX and maxY:
// margins mx = round(0.07 maxX), my = round(0.07 maxY); corners
// (2 mx, my) and (maxX - mx, maxY - 4 my).
PlotArea ComputePlotArea(int maxX, int maxY);

// Makes an axis drawable: a range given high end first is swapped, and a
// range of width 0 is widened around its value (by 1 each way when the value
// is 0, otherwise by 10 % of it), so no axis has a width of 0 or less.
void SoundAxis(double& low, double& high);
PlotRange SoundRange(PlotRange range);

// xFactor = W / (xHigh - xLow), xOrigin = -xLow xFactor; yFactor =
// -H / (yHigh - yLow), yOrigin = H - yLow yFactor (yLow on the bottom row H,
// yHigh on row 0); then the frame rectangle (0, 0, W, H) in the current colour.
// The range is made sound first.
void SetPlotTransform(const PlotRange& range);

// Move or draw to the pixel of a data point. A point far outside the plot
// area (more than kPixelGuard pixels beyond it) does not reach the graphics
// library as such: the line is cut at that guard in real numbers first, so
// it keeps its direction through the plot area and no pixel value overflows.
constexpr int kPixelGuard = 16384;
void MoveToData(double x, double y);
void LineToData(double x, double y);

}  // namespace graphing
