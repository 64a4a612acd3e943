// The parameters menu: the grid of the mode's parameters, each cell with its
// label and data file name; arrows move the green selection, a typed key
// starts a name, Enter picks a file (picker) and edits it (editor), Ctrl-Enter
// hands the set to the checks, Escape goes back to the functions menu.
//
// Cell geometry, in the coordinates of the inner window (2,3)-(79,20): odd
// positions at x = 1, even ones at x = 40; rows y = 1, 5, 9, 13 for positions
// 1-2, 3-4, 5-6, 7-8. A cell covers x..x+37, y..y+4; its label stands at
// (x+1, y+1); its name field is the screen window (x+3, y+4)-(x+35, y+5).
#pragma once

#include <array>
#include <string>

#include "common/picker.h"
#include "common/screen.h"
#include "frontend/state.h"

namespace frontend {

// Top left corner of a cell in the inner window.
struct CellCorner {
  int x;
  int y;
};
CellCorner ParameterCell(int position);
// The name field of a cell, in screen coordinates (33 columns by 2 rows).
common::WindowRect NameFieldOf(int position);


// Runs the menu on the slot names for the mode: names come in by position
// and go back by slot (unused slots unchanged). The selection starts on the
// parameter that the last failed check named (fe.faultPosition, which is
// then cleared), otherwise on position 1. Sets fe.back when left with
// Escape and fe.changed when anything was edited.
void EditParameters(SlotNames& slotNames, int mode);

// Draws the whole menu screen for fe.menu.mode with fe.menu.names.
void DrawParametersMenu();
// The key hints under the menu (rows 22-25).
void DrawKeyHints();
// Draws cell from as unselected and cell to as selected (green, dark-yellow
// frame, black text); the name field of to becomes the current window.
void MoveSelection(int from, int to);

// Before a file is edited: selects the cell's name field and, for positions
// 2, 4 and 6 (Q, R, initial covariance) outside STMQCOMPUTE, writes
// "REMINDER: Symmetric Matrix" on its second row (white on green) with a
// 550 Hz tone of 50 ms and a wait of 400 ms.
void RemindSymmetricMatrix(int position, int mode);

// The name a pick gives a cell: the chosen name alone when the picker's
// directory (dir, full path form with its final backslash, or the pattern
// it stopped at after Escape) is the current directory, otherwise the
// directory followed by the chosen name; when that is longer than a
// parameter file line can hold (78 characters) and the file lies below the
// current directory, the name relative to the current directory, if that
// fits.
std::string PickedName(const std::string& dir, const std::string& chosen);

}  // namespace frontend
