#include "common/line_entry.h"

#include "platform/console.h"
#include "platform/key_codes.h"

namespace common {

namespace {

// Moves the cursor one cell back, to the end of the row above at the start
// of a row (a typed line may have wrapped).
void StepBack() {
  if (con::WhereX() > 1) {
    con::GotoXY(con::WhereX() - 1, con::WhereY());
  } else if (con::WhereY() > 1) {
    con::GotoXY(con::WindowRight() - con::WindowLeft() + 1, con::WhereY() - 1);
  }
}

}  // namespace

bool ReadLineOrEscape(int max, std::string& line) {
  std::string typed;
  for (;;) {
    const int key = con::ReadKey();
    if (key == con::key::kExtended) {
      con::ReadKey();  // the scan code of an extended key: not part of a line
    } else if (key == con::key::kEscape) {
      return false;
    } else if (key == con::key::kEnter || key == con::key::kCtrlEnter) {
      con::WriteLn();
      line = typed;
      return true;
    } else if (key == con::key::kBackspace) {
      if (!typed.empty()) {
        typed.pop_back();
        StepBack();
        con::Write(' ');
        StepBack();
      }
    } else if (key >= ' ' && static_cast<int>(typed.size()) < max) {
      typed.push_back(static_cast<char>(key));
      con::Write(static_cast<char>(key));
    }
  }
}

bool ReadYesNoOrEscape(bool& yes) {
  for (;;) {
    const int key = con::ReadKey();
    if (key == con::key::kExtended) {
      con::ReadKey();
    } else if (key == con::key::kEscape) {
      return false;
    } else if (key == 'Y' || key == 'y' || key == 'N' || key == 'n') {
      yes = key == 'Y' || key == 'y';
      return true;
    }
  }
}

}  // namespace common
