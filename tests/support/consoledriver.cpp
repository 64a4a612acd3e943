// A small text program for the terminal tests of the console: on the
// terminal backend it clears the screen to yellow on blue, writes "READY"
// and three code page 437 glyphs, then writes "k=<code> " for every key it
// reads, so that a test sees the DOS codes its keys gave; "q" ends it with
// exit code 5. It ends with exit code 1 when the terminal cannot start.
#include <string>

#include "platform/console.h"

namespace {

constexpr int kBlue = 1, kYellow = 14;
constexpr int kQuitCode = 5;

}  // namespace

int main() {
  if (!con::StartTerminal()) return 1;
  con::TextBackground(kBlue);
  con::TextColor(kYellow);
  con::ClrScr();
  con::Write("READY \xE8\x11\xD9");
  con::GotoXY(1, 3);
  for (;;) {
    const int key = con::ReadKey();
    con::Write("k=" + std::to_string(key) + " ");
    if (key == 'q') con::EndProgram(kQuitCode);
  }
}
