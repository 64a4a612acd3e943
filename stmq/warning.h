// The warnings of PHIQGEN's computations, written in the work window in one
// manner: the current line is ended, then "WARNING:", the text of the
// warning, a blank line and "< Hit any key to continue >", each on its own
// line; then the program waits until a key is waiting.
#pragma once

#include <string_view>

namespace stmq {

// Writes the warning and waits for a key, which is left unread, so that the
// next key read of the program (the result list) receives it. In the batch
// form (pq.batch) the warning goes to standard error instead, as
// "PHIQGEN: warning: <text>", and nothing is waited for.
void ShowWarning(std::string_view text);

// Waits until a key is waiting, without reading it; at once in the batch form.
void WaitForKey();

}  // namespace stmq
