// The functions menu: the screen with the mode-type items, the name field
// for the parameter file, the mode-type area, and its keys. It reads and
// writes the program-wide record fe.
#pragma once

namespace frontend {

// Draws the functions menu and reads keys until a mode type is chosen (by
// key, or by Enter while a parameter file's mode type is shown), F3 chose
// the analysis utility (mode 10, previous mode saved), or Escape set exit
// and back.
void SelectFunction();

// Runs the picker when the parameter file name is empty or holds "*", reads
// the first line of the named file and takes its mode type (FindModeType);
// sets mode not recognised when the line names none. The changed flag is not
// touched.
void ChooseParameterFile();

// Shows the mode type (rows 19-20 from column 46, hint in row 24 from column
// 40) or, when it is not recognised, only clears that area; sets mode shown.
// Leaves the background grey.
void ShowModeType();

// Draws the name field (8,20)-(30,21) with the parameter file name: a grey
// bar of 23 columns, or the whole field grey for a longer name. The whole
// screen is the current window afterwards.
void DrawNameField();

// The mode type selected by a functions-menu key ('1'..'8'; F1 and F2 as
// their scan codes 59, 60 with extended set); kNoMode for other keys.
int ModeOfMenuKey(int key, bool extended);

}  // namespace frontend
