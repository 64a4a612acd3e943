// Screen, window and prompt routines shared by every program of the suite.
#include "common/limits.h"
#include "common/screen.h"

#include <cstddef>

#include "platform/console.h"
#include "platform/key_codes.h"

namespace common {

namespace {

constexpr size_t kLabelLength = 40;
constexpr int kPauseStepMs = 500;

// Moves the cursor one column left, to the end of the line above when it
// stands in column 1 (a field longer than its window has wrapped).
void StepBack() {
  int x = con::WhereX();
  int y = con::WhereY();
  if (x > 1) {
    con::GotoXY(x - 1, y);
  } else if (y > 1) {
    con::GotoXY(con::WindowRight() - con::WindowLeft() + 1, y - 1);
  }
}

}  // namespace

void SelectWindow(std::span<const WindowRect> table, int index) {
  if (index < 0 || static_cast<size_t>(index) >= table.size()) return;
  const WindowRect& r = table[static_cast<size_t>(index)];
  con::Window(r.x1, r.y1, r.x2, r.y2);
}

void WriteHotLabel(std::string_view label, int first, int rest) {
  label = label.substr(0, kLabelLength);
  if (label.empty()) {
    con::TextColor(rest);
    return;
  }
  // The high-intensity bit goes on before the first letter and off before the
  // rest, as in ESTIMO, STEADYX and PHIQGEN; the colour set next replaces the
  // whole foreground, so what shows is the colour given.
  con::HighVideo();
  con::TextColor(first);
  con::Write(label.front());
  con::LowVideo();
  con::TextColor(rest);
  con::Write(label.substr(1));
}

void ShowEscHint() {
  con::TextBackground(kBlue);
  con::TextColor(kCyan);
  con::GotoXY(8, 24);
  con::Write("[ESC] To Exit Program");
  con::TextColor(kYellow);
}

void PauseOrKey(int n) {
  int step = 0;
  do {
    con::Delay(kPauseStepMs);
    ++step;
  } while (step < n && !con::KeyPressed());
  // The key that ended the pause is dropped whole: an extended key's scan
  // code left behind would reach the next reader as a typed character (Down
  // would type "P" into a name field).
  if (con::KeyPressed() && con::ReadKey() == con::key::kExtended) con::ReadKey();
}

bool ReadYesNo() {
  for (;;) {
    int key = con::ReadKey();
    if (key == con::key::kExtended) {
      con::ReadKey();
      continue;
    }
    if (key == 'Y' || key == 'y') return true;
    if (key == 'N' || key == 'n') return false;
  }
}

void UpperCase(std::string& name) {
  for (char& ch : name)
    if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
}

std::string StripSpaces(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    if (c != ' ') out.push_back(c);
  }
  return out;
}

void EditTextField(int firstKey, std::string& result) {
  con::GotoXY(1, 1);
  std::string text;
  if (firstKey != 0) text.push_back(static_cast<char>(firstKey));
  con::Write(text);
  for (;;) {
    int key = con::ReadKey();
    if (key == con::key::kExtended) continue;  // an extended key: its scan code follows as a character
    if (key >= '!' && key <= '~') {
      if (text.size() < static_cast<size_t>(kMaxNameLength)) {
        text.push_back(static_cast<char>(key));
        con::Write(static_cast<char>(key));
      }
    } else if (key == con::key::kBackspace) {
      if (!text.empty()) {
        text.pop_back();
        StepBack();
        con::Write(' ');
        StepBack();
      }
    } else if (key == con::key::kEnter) {
      result = StripSpaces(text);
      return;
    } else if (key == con::key::kEscape) {
      return;
    }
  }
}

}  // namespace common
