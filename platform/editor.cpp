// The editor's main loop: open the file, draw, act on keys until the user
// leaves.
#include "platform/console.h"
#include "platform/editor.h"

namespace edit {

void RunEditor(std::string_view name, std::string_view newText) {
  Editor e;
  OpenEditor(e, name, newText);
  con::Window(1, 1, con::kColumns, con::kRows);
  con::TextBackground(1);
  con::TextColor(15);
  con::ClrScr();
  DrawEditor(e);
  while (!e.done) {
    ProcessKey(e);
    if (!e.done) DrawEditor(e);
  }
}

}  // namespace edit
