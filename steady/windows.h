// STEADYX's text-window table: the whole screen, the menu and dialogue area
// inside the frame, the framed area that carries the result titles, and the
// area of the computation progress and the result lists.
#pragma once

#include "common/screen.h"

namespace steady {

enum SteadyWindow : int {
  kWholeScreen = 0,
  kMenuWindow = 1,    // menu and store dialogue
  kFramedWindow = 2,  // framed area; result titles
  kListWindow = 3,    // computation progress and result lists
};

inline constexpr common::WindowRect kSteadyWindows[] = {
    {1, 1, 80, 25},
    {6, 4, 79, 14},
    {1, 1, 80, 15},
    {6, 6, 79, 14},
};

// The result lists' page size and the row of their "[ESC] to exit" line.
constexpr int kListPageSize = 7;
constexpr int kListEndRow = 9;

}  // namespace steady
