// Numeric field entry: the one routine by which a program reads a number
// typed at a prompt.
#pragma once

#include "platform/real48.h"

namespace common {

// Reads a number of at most maxChars characters at the cursor. An empty
// answer keeps result (the caller's default) unless an answer is required;
// a text that does not convert shows "Bad Entry" for 700 ms and asks again
// (result holds 0 after a failed conversion).
void EnterNumber(int maxChars, bool required, double& result);
void EnterNumber(int maxChars, bool required, num::Real48& result);

}  // namespace common
