// ESTIMO's text-window tables: the main table (whole screen, the parameters
// menu's inner window and framed area, the status window and the band under
// the menu) and the title table (whole screen, the upper row of the title
// animation), with the fixed rectangles of the functions menu and the
// settings of the two menus' file pickers.
#pragma once

#include <array>

#include "common/picker.h"
#include "common/screen.h"

namespace frontend {

enum MainWindow : int {
  kWholeScreen = 0,
  kParametersInner = 1,   // inner window of the parameters menu
  kParametersFrame = 2,   // framed area of the parameters menu
  kStatusWindow = 3,      // status and key-hint text
  kStatusBand = 4,        // band under the parameters menu
};

constexpr std::array<common::WindowRect, 5> kMainWindows{{
    {1, 1, 80, 25},
    {2, 3, 79, 20},
    {1, 1, 80, 21},
    {15, 23, 77, 25},
    {1, 22, 80, 25},
}};

enum TitleWindow : int {
  kTitleScreen = 0,
  kTitleUpperRow = 1,  // upper row of the title animation
};

constexpr std::array<common::WindowRect, 2> kTitleWindows{{
    {1, 1, 80, 25},
    {10, 1, 70, 7},
}};

// The name field of the functions menu: 23 columns by 2 rows.
constexpr common::WindowRect kNameField{8, 20, 30, 21};
constexpr int kNameFieldWidth = kNameField.x2 - kNameField.x1 + 1;

// The settings of the functions-menu and the parameters-menu pickers (the
// two records are alike): rectangle (1,22)-(80,25) in the suite's picker
// colours. The mask and the chosen name are left alone.
inline void FillPickerRecord(common::PickerRecord& rec) {
  rec.left = 1;
  rec.top = 22;
  rec.right = 80;
  rec.bottom = 25;
  common::SetPickerColours(rec);
}

}  // namespace frontend
