// The status band under the front end's menus (rows 22-25): the red
// "CHECKING DATA..." band whose status window (15,23)-(77,25) takes the
// messages that follow, and the clearing of the band.
#pragma once

namespace frontend {

// Band (1,22)-(80,25) red, text white, cleared; the status window becomes
// current and holds "     CHECKING DATA... " with the cursor after it.
void ShowCheckingData();

// Band (1,22)-(80,25) black, text white, cleared; then background blue and
// the whole screen as window.
void ClearStatusArea();

}  // namespace frontend
