// EditFile: the programs' call of the text editor kit. The kit opens the
// named file directly (no keystrokes are pushed into it) and returns when the
// user leaves; the screen is then cleared as the video mode set did.
#include "common/editfile.h"

#include <string>

#include "platform/console.h"
#include "platform/editor.h"

namespace common {

void EditFile(std::string_view name, std::span<const WindowRect> table,
              std::string_view newFileText) {
  std::string file = name.empty() ? std::string(" ") : std::string(name);
  SelectWindow(table, 0);
  edit::RunEditor(file, newFileText);
  con::Window(1, 1, con::kColumns, con::kRows);
  con::TextBackground(0);
  con::TextColor(7);
  con::ClrScr();
}

}  // namespace common
