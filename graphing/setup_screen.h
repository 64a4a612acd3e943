// The graph setup screen of the graphing function, in text mode: the left
// panel's menu for the current file (time mark, plotted columns A, B and C,
// scaling of both axes, format, labels) with the key lines, the right panel
// where every prompt appears from its row 3 and whose rows 14 and 15 show
// the axis options with their keys (G grid, H and V logarithmic X and Y
// axes, D the sample interval of a transform's table) and the M key that
// turns the look of the graphs (classic or modern, graph.look; it stays for
// the program's later graphs), and the bottom panel's sample of the current
// file under a green bar with its column count.
//
// RunSetupScreen draws the screen, reads a key and handles it, and repeats
// until Enter (view), Ctrl-Enter (print: graph.setup.printRequested set) or
// Escape confirmed with Y (graph.setup.terminate set). Letters count in
// either case; an extended key is read whole, and of those only Up and Down
// do anything; any other key draws the screen again.
#pragma once

#include <array>

#include "common/screen.h"

namespace graphing {

// The graph setup screen's window table: the left, right and bottom panels;
// row 16 and row 25 stay as the cleared screen left them.
enum SetupPanel : int { kLeftPanel = 0, kRightPanel = 1, kBottomPanel = 2 };
constexpr std::array<common::WindowRect, 3> kGraphSetupWindows{{
    {1, 1, 30, 15},
    {31, 1, 80, 15},
    {1, 17, 80, 24},
}};
void SelectSetupPanel(SetupPanel panel);

// The whole screen for the current file, from scratch, including a fresh
// reading of its sample; the right panel is left selected with the cursor
// at its column 1, row 3, white on blue. A file whose reading stopped at a
// token that is no number has that said on the right panel's row 1.
void DrawSetupScreen();

void RunSetupScreen();

}  // namespace graphing
