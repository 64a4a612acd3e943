#include "stmq/warning.h"

#include "platform/console.h"

namespace stmq {

void WaitForKey() {
  // On the terminal the wait sleeps between polls; the headless console
  // moves its clock to a scripted key after a run of polls by itself.
  while (!con::KeyPressed()) {
    if (con::TerminalActive()) con::Delay(10);
  }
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
