// Answers that the user may refuse with Escape, for the dialogues that
// Escape leaves at any question: a line typed at the cursor and a Y/N key.
// Each gives false on Escape; the caller then goes back without using the
// answer.
#pragma once

#include <string>

namespace common {

// The console's line input (con::ReadLine) that Escape leaves: a line typed
// at the cursor with echo, Backspace removing the last character, Enter (or
// Ctrl-Enter) ending it with the cursor on the next line; extended keys and
// control keys are passed over; at most max characters are kept. On Escape
// gives false and line is left as it was.
bool ReadLineOrEscape(int max, std::string& line);

// Reads keys until Y, y, N or n (yes := Y or y) and gives true, or until
// Escape and gives false. Both codes of an extended key are passed over.
bool ReadYesNoOrEscape(bool& yes);

}  // namespace common
