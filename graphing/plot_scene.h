// The description of one plot, which the modern look (modern_look.h) draws
// from: the sound range, the ticks and the texts of their labels, the titles
// and axis labels, the curves as data points broken at their gaps, the
// symbols' points, the legend entries, and for a result graph its stems.
//
// It holds the same numbers as the classic drawing (plot.h): the range of
// ComputeAxisRanges or of the result graph (axis units), the axes planned
// by PlanAxis as the classic look plans them on the 640 x 480 screen (the
// same ticks and label texts, without the blank that leads a positive
// exponent form), the grid option, the points of DrawCurves with its rule
// for the symbols, a logarithmic axis's values as their logarithms and its
// values of 0 or less as gaps (axes_scale.h), a transform's stems against
// the frequency when the axis options give a sample interval. A picture
// of any size maps them with ScenePlacement: the modern look's plot area
// for that size (ModernPlotArea, modern_look.h), and the data's positions
// those of the classic look on its screen (PlaceClassic) carried over by the
// affine map from the classic plot area onto that one.
//
// Built and used on the program's one thread.
#pragma once

#include <string>
#include <vector>

#include "graphing/plot.h"
#include "graphing/state.h"

namespace graphing {

struct ScenePoint {
  double x = 0.0, y = 0.0;  // data coordinates
};

struct SceneLabel {
  double value = 0.0;  // its position, axis units
  std::string text;    // code page 437, as the classic label reads (less a leading blank)
};

// Positions in axis units: the values, or their common logarithms on a
// logarithmic axis (ticks_plan.h).
struct SceneAxis {
  std::vector<double> ticks;       // every tick's position
  std::vector<SceneLabel> labels;  // the labelled (major) ticks, where the grid stands
  std::string common;              // the part common to every label, written once
};

struct SceneCurve {
  int file = 1, curve = 1;                    // 1..4, 1..3 (A, B, C): its colour, dashes and mark
  std::vector<std::vector<ScenePoint>> runs;  // lines (when the format has lines), broken at gaps
  std::vector<ScenePoint> marks;              // where its symbols stand (when the format has them)
};

struct SceneLegendEntry {
  int file = 1, curve = 1;
  std::string name;  // code page 437
};

struct PlotScene {
  PlotRange range;  // sound
  SceneAxis x, y;
  bool grid = false;  // a dotted line across the plot at every label
  std::string title1, title2, xLabel, yLabel;  // code page 437
  PlotFormat format = kLines;
  std::vector<SceneCurve> curves;
  std::vector<SceneLegendEntry> legend;
  // A result graph: a stem from (x, stemBase) to each point with a mark on
  // its top, over a zero line from zeroFrom to zeroTo (when zeroLine).
  bool stemGraph = false;
  std::vector<ScenePoint> stems;
  bool zeroLine = true;
  double zeroFrom = 0.0, zeroTo = 0.0, stemBase = 0.0;
};

// The data graph of a setup whose ranges ComputeAxisRanges has filled (an
// empty scene, no curve and no label, when no file plots a curve).
PlotScene BuildDataScene(const GraphSetup& setup);
// The result graph of DrawResultGraph, with the same arguments.
PlotScene BuildResultScene(int kind, int count, double yTop, const Samples& samples);

// Where a scene stands: its plot area and the data-to-picture mapping into
// it (Y downwards), X = x1 + xOrigin + x xFactor, and so for Y.
struct ScenePlacement {
  PlotArea area;
  PlotTransform t;
  double X(double x) const { return area.x1 + (t.xOrigin + x * t.xFactor); }
  double Y(double y) const { return area.y1 + (t.yOrigin + y * t.yFactor); }
};
// The classic look's, on the 640 x 480 screen: the plot area of
// ComputePlotArea(639, 479) and the classic transform (SetPlotTransform).
ScenePlacement PlaceClassic(const PlotScene& scene);
// In a picture width x height units large (pixels, or points of a page):
// the modern plot area, and the classic placement's positions mapped onto
// it (each X by x1 + (Xc - x1c) W / Wc, each Y likewise).
ScenePlacement PlaceScene(const PlotScene& scene, double width, double height);

}  // namespace graphing
