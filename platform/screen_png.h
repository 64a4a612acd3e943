// A text screen as a picture: the 80 x 25 cells drawn with the text screen's
// own font (screen_font.h), a cell of 8 x 16 pixels, so 640 x 400 pixels in
// the 16 VGA colours of graph.h (a cell's foreground 0-15 on its background
// 0-7; a blinking cell is drawn as it shows when lit). The cursor, when
// given, is drawn as the DOS text cursor: the two bottom pixel rows of its
// cell in the cell's foreground colour. The PNG is written as the graphs'
// PNGs are (graph_png.h): beside its target, renamed over it when whole.
//
// Threads: the program's thread of control only, as graph_png.h.
#pragma once

#include <string>
#include <vector>

#include "platform/console.h"

namespace con::png {

constexpr int kScreenWidth = kColumns * 8;   // 640
constexpr int kScreenHeight = kRows * 16;    // 400

// The cells of the screen now, row by row (con::CellAt).
std::vector<Cell> ScreenCells();

// The picture of cells (kColumns * kRows, row by row) as palette indices,
// row by row; cursorX, cursorY are the cursor's screen column and row
// (1-based), 0 for none.
std::vector<uint8_t> ScreenPicture(const std::vector<Cell>& cells, int cursorX = 0, int cursorY = 0);

// Writes that picture as a PNG file; false when it cannot be written (or
// cells is not a whole screen).
bool WriteScreenPng(const std::string& path, const std::vector<Cell>& cells, int cursorX = 0, int cursorY = 0);

}  // namespace con::png
