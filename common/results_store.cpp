// The store dialogue: asks for an output file name, guards an existing file
// with an overwrite question, and asks again when a file cannot be created.
#include <string>

#include "common/limits.h"
#include "common/results.h"
#include "platform/console.h"

namespace common {

bool StoreResultDialog(std::string_view firstPrompt, dos::TextFile& out) {
  con::ClrScr();
  con::GotoXY(5, 3);
  con::Write(firstPrompt);
  con::GotoXY(5, 4);
  con::Write("please enter file name - ");
  for (;;) {
    std::string name = con::ReadLine(kMaxNameLength);
    if (name.empty()) return false;

    dos::TextFile probe;
    if (dos::OpenRead(probe, name) == dos::kOk) {
      dos::Close(probe);
      con::GotoXY(5, 5);
      con::Write("Overwrite Existing File ? (Y/N)");
      bool yes = ReadYesNo();
      con::GotoXY(5, 5);
      con::Write(std::string(31, ' '));
      if (!yes) return false;
    }

    // The stored result replaces an old file only once it is whole
    // (CloseOutputFile): a failed write leaves the old file as it was.
    if (dos::CreateReplacement(out, name) == dos::kOk) return true;
    con::GotoXY(5, 4);
    con::Write("Please reenter file name - ");
    // The name typed before would show through behind the new one.
    con::ClrEol();
  }
}

}  // namespace common
