#include "stmq/warning.h"

#include "platform/console.h"

namespace stmq {

void WaitForKey() {
  con::DropTypedKeys();
  while (!con::KeyPressed()) con::Delay(10);
}

void ShowWarning(std::string_view text) {
  con::WriteLn();
  con::WriteLn("WARNING:");
  con::WriteLn(text);
  con::WriteLn();
  con::WriteLn("< Hit any key to continue >");
  WaitForKey();
}

}  // namespace stmq
