// ANALYX's functions menu: the menu screen, its input-file field, the Enter
// action (picker or re-test of a typed name) and the file test.
#pragma once

#include "common/screen.h"

namespace analysis {

// The input field: 24 columns, 2 rows.
constexpr common::WindowRect kInputField{8, 18, 31, 19};
constexpr int kInputFieldWidth = kInputField.x2 - kInputField.x1 + 1;

// Draws the menu and reads keys until a function is chosen (ax.chosenFunction)
// or Escape sets ax.quit. "1", "2", "3", "4", "6" choose a function only when
// the input file is usable (otherwise the shown name is blanked); "5" when it
// is usable or a name is given; Enter runs ChooseInputFile; another character
// 33-126 opens the name field with it, then the file is tested and
// ChooseInputFile runs. Both codes of other extended keys are passed over. On
// leaving, the whole screen is cleared in light grey on black.
void FunctionsMenu();

// With an empty name or one holding "*": the input picker on that pattern
// ("*.*" when empty); a chosen file's directory becomes current and the name
// is the chosen one (empty after Escape). Then the hint and the field are
// drawn again and the file is tested.
void ChooseInputFile();

// Draws the input field (the field stays the current window, grey with blue
// text); with starRule a name "*.*" is emptied first.
void DrawInputField(bool starRule);

// ax.inputUsable := the name is not empty and opens for reading.
void TestInputFile();

}  // namespace analysis
