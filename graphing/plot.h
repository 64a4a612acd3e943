// The two graphs of ANALYX, drawn into the open graphics screen (and the
// printer page when page output is on) through the drawing layer:
// DrawDataGraph, the curves of the graphing function from a GraphSetup whose
// ranges ComputeAxisRanges has filled; DrawResultGraph, the stem graph of a
// transform (kinds 0, 1: X from -1 to count, Y from 0 to yTop) or of an
// autocorrelation (kind 2: X from 0 to count + 1, Y from -1 to 1), with
// DrawStemPlot drawing its zero line and one stem with a marker per value.
#pragma once

#include <array>

#include "graphing/state.h"

namespace graphing {

using Samples = std::array<double, kSampleCount>;

constexpr char kFrequencyLabel[] = "Frequency";

// The range and the stems' X positions of DrawResultGraph (its axes from
// graph.resultAxes), for a look that draws the result graph itself:
// frequency tells whether the X axis is the frequency axis.
PlotRange ResultGraphRange(int kind, int count, double yTop, const Samples& samples, bool& frequency);
double ResultStemX(bool frequency, int count, int i);
// "3 values of 0 or less left out: no place on a logarithmic axis".
std::string GapsLine(long gaps);

// Nothing is drawn when no file plots a curve (anyCurve false).
void DrawDataGraph(const GraphSetup& setup);
// count is held to 0..1025 (the values there are); a yTop that is not above
// 0 gets an axis widened around it.
void DrawResultGraph(int kind, int count, double yTop, const Samples& samples);
// The zero line from x = count + 1 back to 0 in the current colour, then in
// light red for each i < count a stem from (i, 0) to (i, samples[i]) with the
// marker centred on its top.
void DrawStemPlot(int count, const Samples& samples);

}  // namespace graphing
