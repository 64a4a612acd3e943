// ComputeAxisRanges: the automatic range of a data graph from its files'
// time marks and plotted columns, whether any curve is plotted, and the plot
// range of the view (the automatic range, or the manual one per axis), made
// sound so that every axis has a positive width.
#pragma once

#include "graphing/state.h"

namespace graphing {

void ComputeAxisRanges(GraphSetup& setup);

}  // namespace graphing
