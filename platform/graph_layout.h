// Where the texts of a graph go in symbol mode, as characters in the cells of
// the terminal (graph_present.h): the 8 x 8 font is too fine for character
// cells, so every text of TextItems() is set as real characters, and a cell
// row holds what several pixel rows of the frame hold. The layout keeps every
// text readable however the rows fall:
//
// - Marks (texts drawn with clipping on: the symbols of the curves, the
//   markers of the stems) stand in the cells nearest to where they were
//   drawn, over the picture, within it; a later one overwrites an earlier.
// - Labels (texts drawn with clipping off: tick labels, titles, axis labels,
//   legends, the line of the view's bottom row) are set after the marks.
//   Their blanks at either end are left out. Horizontal labels drawn on the
//   same pixel row form one line of the layout: in it, a label that lies
//   within another (a legend symbol on its sample line) is set over it, one
//   that begins less than a character after another ends (a legend name
//   after its symbol) follows it at once. Runs that would touch keep a blank
//   between them by moving right, those after them too, and the line moves
//   back left as far as it would run beyond the terminal; only when the
//   runs and their blanks are longer than the terminal's width are the
//   longest cut, each alike, with "~" as its last character (the legend of
//   four files of 15-character names stands whole at 80 columns). A line takes the cell row nearest to its pixel row; when that
//   row holds another line across the same columns, it takes the nearest row
//   that holds no other line there and no picture, else the nearest that
//   holds no other line there. Lines may use the whole width of the
//   terminal, beyond the picture's columns.
// - A vertical label is a column of characters read from top to bottom,
//   centred on its box; one longer than the picture's rows shows its first
//   characters and "~" in the last row. It takes the column nearest to its
//   own, leftwards first, that no horizontal label crosses.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/graph.h"
#include "platform/graph_present.h"

namespace gfx::present {

// A text as laid out: code page 437 characters from (row, column) on, along
// the row or (vertical) down the column; rows count from the top of the
// placement, columns from the left edge of the terminal.
struct CellText {
  int row = 0, column = 0;
  bool vertical = false;
  int colour = 15;
  std::string text;
};

// Lays the texts out for a placement in a terminal of terminalColumns
// columns; picture(column, row) tells whether the picture shows anything in
// that cell. Marks come first in the result, in drawing order, then labels.
std::vector<CellText> LayOutTexts(const std::vector<TextItem>& items, const Placement& placement,
                                  int terminalColumns,
                                  const std::function<bool(int column, int row)>& picture);

}  // namespace gfx::present
