// The text-window table of the two processors that list and store matrices,
// STEADYX and COVRUN: the whole screen, the menu and dialogue area inside the
// frame, the framed area that carries the result titles, and the area of the
// computation progress, messages and result lists; with the result lists'
// page size and the row of their "[ESC] to exit" line.
#pragma once

#include "common/screen.h"

namespace common {

enum ProcessorWindow : int {
  kProcessorScreen = 0,
  kProcessorMenu = 1,    // menu and store dialogue
  kProcessorFramed = 2,  // framed area; result titles
  kProcessorList = 3,    // computation progress, messages and result lists
};

inline constexpr WindowRect kProcessorWindows[] = {
    {1, 1, 80, 25},
    {6, 4, 79, 14},
    {1, 1, 80, 15},
    {6, 6, 79, 14},
};

constexpr int kProcessorListPageSize = 7;
constexpr int kProcessorListEndRow = 9;

}  // namespace common
