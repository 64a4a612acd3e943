// Numeric field entry: the one routine by which a program reads a number
// typed at a prompt.
#pragma once

#include "platform/real48.h"

namespace common {

// Reads a number of at most maxChars characters at the cursor, in the colours
// current at the call. Only "+", "-", ".", "0"-"9", "E" and "e" are taken
// (echoed at the cursor); Backspace removes the last character; Enter ends the
// text, and so does the maxChars-th character, at once. maxChars is taken in
// 1..80 (a field of 0 characters could never be answered).
//
// An empty answer keeps result (the caller's default) unless an answer is
// required. A text is converted by num::DecimalToReal; a text that does not
// convert stores 0 in result, drops the keys already waiting (the rest of a
// paste, typed ahead for the text that failed; keys typed while the message
// shows are kept), shows "Bad Entry" at the start position for 700 ms,
// blanks 9 columns there and asks again from an empty text, so a later
// empty optional answer returns 0, not the earlier default. The cursor stays
// after the last character typed; the caller writes its own line break.
//
// The double form fails on a value beyond the range of double. The 6-byte
// real form treats a value that converts but lies beyond the largest 6-byte
// real (about 1.7e38, see real48.h) as a bad entry as well, rather than
// clamping it silently; a value too small for it is stored as 0.
void EnterNumber(int maxChars, bool required, double& result);
void EnterNumber(int maxChars, bool required, num::Real48& result);

// The same entry for a question that Escape may leave (a dialogue the user
// can give up at any question): Escape ends it and gives false, result as
// the caller gave it. Otherwise true, with the rules above except one: an
// empty optional answer keeps the caller's value (the default the prompt
// shows) also after a Bad Entry.
bool EnterNumberOrEscape(int maxChars, bool required, double& result);
bool EnterNumberOrEscape(int maxChars, bool required, num::Real48& result);

}  // namespace common
