// Where a value stands on an axis of the axis options (state.h): on a
// linear axis the value itself, on a logarithmic one its common logarithm
// (a value of 0 or less has none: it is a gap, NaN); and the frequency of a
// transform's index for the frequency axis. Pure functions, any thread.
#pragma once

#include "graphing/state.h"

namespace graphing {

// v on a linear axis; log10 v on a logarithmic one, NaN for v <= 0 (and
// for a value that is NaN already).
double ToAxis(AxisScale scale, double v);

// Whether a value that is a number becomes a gap on such an axis.
bool GapOnAxis(AxisScale scale, double v);

// The frequency of index k of a transform of n points taken dt apart:
// k / (n dt) for k up to n / 2, (k - n) / (n dt) above, so the upper half of
// the indices are the negative frequencies (for an even n the index n / 2 is
// the positive 1 / (2 dt)).
double FrequencyOf(double k, double n, double dt);
// Whether index k lies in the upper (negative) half of n.
bool UpperHalf(double k, double n);

// The X value a point of file f stands for when its counter or time mark is
// x: its frequency when the options give a sample interval (n the file's
// lines), otherwise x.
double XShown(const AxisOptions& options, const GraphFile& f, double x);
// The X position of a point of file f whose X value (a counter or a time
// mark) is x: XShown on the X axis's scale.
double XOnAxis(const AxisOptions& options, const GraphFile& f, double x);

}  // namespace graphing
