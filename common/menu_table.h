// The processors' menus as constant tables: each line stands at a column and
// row of the current window, is a yellow heading or a label whose key letter
// is lit, and is shown always or only in some states of the program.
//
// Each program keeps its own constexpr table and its own numbering of the
// "shown" conditions, and tells DrawMenuTable which of them hold now.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

namespace common {

struct MenuLine {
  int column, row;        // in the current window
  std::string_view text;
  bool heading;           // true: yellow (14); false: WriteHotLabel, 10 then 7
  int shown;              // index of the condition under which the line stands
};

// Writes every line of the table whose condition holds (conditions[shown];
// an index outside conditions counts as false) at its position in the
// current window; nothing is cleared. The text colour is left light grey (7).
void DrawMenuTable(std::span<const MenuLine> table, std::span<const bool> conditions);

}  // namespace common
