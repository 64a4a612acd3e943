// ComputeAxisRanges: the automatic range of a data graph from its files'
// time marks and plotted columns, whether any curve is plotted, and the plot
// range of the view (the automatic range, or the manual one per axis), made
// sound so that every axis has a positive width.
//
// Ranges are in axis units (axes_scale.h). A linear axis of values as they
// are takes the columns' stored ranges (widened by 5 % when read) and, for
// automatic time marks, 0 .. lineCount. A logarithmic axis, or an X axis of
// frequencies, takes the extent of the positions of the points themselves,
// widened by 5 % of it at each end; the gaps (values of 0 or less on a
// logarithmic axis) are left out of it and counted in setup.gaps. A manual
// end is taken on the axis's scale; one of 0 or less on a logarithmic axis
// gives way to the automatic end. Called on the program's one thread.
#pragma once

#include "graphing/state.h"

namespace graphing {

void ComputeAxisRanges(GraphSetup& setup);

}  // namespace graphing
