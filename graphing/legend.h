// DrawTitlesAndLegend: the axis labels, the two title lines and the legend
// of a data graph, in yellow and the curve colours, placed relative to the
// plot area's corner with clipping off. The legend gives each file a column
// 0.2 MX wide (file 1's names at -0.1 MX) and each curve a fixed row (A,
// then B 0.03 MY lower, then C); a curve without a legend name leaves its
// row empty, and the symbol comes before the name unless the format is
// Lines. A column whose names would reach the next file's sample or symbol
// moves that file's column right, a blank after its longest name, so that
// no legend line crosses a name (four files of 15-character names fit).
// Unless the format is Symbols, a sample line ends just before the name
// (under the symbol when the format has both): on the screen three line
// characters in the curve's colour, on the page a line of the curve's
// pattern, so that curves that all print black can be told apart, three
// periods of the pattern long (0.8 inch) as far as the picture's width
// leaves room for with every name whole. Leaves colour 15, the plot area
// with clipping on, horizontal text of size 1, justification left, bottom.
#pragma once

#include "graphing/state.h"

namespace graphing {

void DrawTitlesAndLegend(const GraphSetup& setup);

}  // namespace graphing
