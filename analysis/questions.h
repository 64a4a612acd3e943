// The questions of ANALYX's function dialogues, each of which Escape leaves:
// a number (the numeric entry, at most 10 characters), a name (the console's
// line input, at most common::kMaxNameLength characters) and a Y/N key. Each
// gives false on Escape; the function then goes back to the functions menu
// and writes nothing.
#pragma once

#include <string>
#include <string_view>

namespace analysis {

// Writes the prompt and reads a number; an empty optional answer keeps
// answer (the default the prompt stands for), also after a Bad Entry.
bool AskNumber(std::string_view prompt, bool required, double& answer);
// Writes the prompt and reads a whole number of at most high; an empty
// answer keeps value (the count the prompt shows). Any other answer (a
// fraction, a number above high) is refused: the refusal on the next line in
// light red, then the prompt again on the line after it.
bool AskWholeNumber(std::string_view prompt, long high, std::string_view refusal, long& value);
// Reads a name at the cursor (the prompt is the caller's).
bool AskName(std::string& name);
// Reads Y, y, N or n into yes.
bool AskYesNo(bool& yes);

}  // namespace analysis
