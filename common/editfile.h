// Editing a file in the text editor: starts the full-screen editor on a named
// file and returns when the user leaves it. The screen is cleared on return;
// the caller redraws its own screen.
#pragma once

#include <span>
#include <string_view>

#include "common/screen.h"

namespace common {

// Edits the named file (an empty name becomes a single space); the table is
// the program's window table, whose window 0 (the whole screen) is selected.
// A file that does not exist yet starts with newFileText (empty: nothing),
// which the user completes; leaving at once creates no file.
void EditFile(std::string_view name, std::span<const WindowRect> table,
              std::string_view newFileText = {});

}  // namespace common
