// Drawing of a processor's menu table.
#include "common/menu_table.h"

#include "common/screen.h"
#include "platform/console.h"

namespace common {

void DrawMenuTable(std::span<const MenuLine> table, std::span<const bool> conditions) {
  for (const MenuLine& line : table) {
    // The range is checked before the subscript: with three conditions, a line whose shown is 3 or
    // -1 is passed over without reading the span. The cast only matches the unsigned type of
    // size().
    const bool shown = line.shown >= 0 && static_cast<size_t>(line.shown) < conditions.size() &&
                       conditions[static_cast<size_t>(line.shown)];
    if (!shown) continue;
    con::GotoXY(line.column, line.row);
    if (line.heading) {
      con::TextColor(kYellow);
      con::Write(line.text);
    } else {
      WriteHotLabel(line.text, kLightGreen, kLightGrey);
    }
  }
  con::TextColor(kLightGrey);
}

}  // namespace common
