// Opening and closing the graphics screen around one graph.
//
// OpenGraphics pauses one second (messages of the print set-up stay readable
// in that time), switches the screen to graphics in the adapter's highest
// mode, opens the printer page when a print is asked for (when no page opens
// the graph is shown on the screen only and printRequested is cleared), sets
// the blue background and white drawing colour and selects the plot area
// (graph.area) with clipping on. When graphics cannot start (no terminal, or
// one smaller than 80 x 25) the library's message is written in the current
// text window and, with the terminal given back, on standard error, and the
// program ends with exit code 1.
//
// PrintAndClosePage sends the page to the printer with a page eject, turns
// page output off and releases the page. CloseGraphics returns the screen to
// text mode (redrawn whole) with both outputs off.
#pragma once

namespace graphing {

void OpenGraphics(bool& printRequested);
void PrintAndClosePage();
void CloseGraphics();

}  // namespace graphing
