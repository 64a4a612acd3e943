/*
 * Warnings end in a key wait on the screen, or become one batch message under pq.batch.
 */
#include "stmq/warning.h"

#include <string>

#include "common/batch_output.h"
#include "platform/console.h"
#include "stmq/state.h"

namespace stmq {

void WaitForKey() {
  if (pq.batch) return;
  // Keys typed ahead go first; one left waiting would end the wait at once.
  con::DropTypedKeys();
  while (!con::KeyPressed()) con::Delay(10);
}

void ShowWarning(std::string_view text) {
  if (pq.batch) {
    common::BatchSay("PHIQGEN", "warning: " + std::string(text));
    return;
  }
  con::WriteLn();
  con::WriteLn("WARNING:");
  con::WriteLn(text);
  con::WriteLn();
  con::WriteLn("< Hit any key to continue >");
  WaitForKey();
}

}  // namespace stmq
