// Screen, window and prompt routines shared by every program of the suite.
#include "common/screen.h"

#include <algorithm>
#include <cstddef>
#include <string>

#include "platform/ascii.h"
#include "platform/console.h"
#include "platform/key_codes.h"

namespace common {

namespace {

constexpr size_t kLabelLength = 40;
constexpr int kPauseStepMs = 500;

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

namespace {
bool noPauses = false;
}  // namespace

void SetNoPauses(bool on) { noPauses = on; }

void PauseOrKey(int n) {
  if (noPauses) return;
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

void ShowMessageAndWait(std::string_view text) {
  con::ClrScr();
  con::TextColor(kLightRed);
  con::WriteLn();
  const size_t width = static_cast<size_t>(std::max(1, con::WindowRight() - con::WindowLeft() - 2));
  std::string_view rest = text;
  while (!rest.empty()) {
    size_t cut = rest.size();
    if (cut > width) {
      cut = rest.rfind(' ', width);
      if (cut == std::string_view::npos || cut == 0) cut = width;
    }
    con::WriteLn(" " + std::string(rest.substr(0, cut)));
    rest.remove_prefix(cut);
    while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
  }
  con::TextColor(kWhite);
  con::WriteLn();
  con::Write(" < Hit any key to continue >");
  WaitForAnyKey();
  con::TextColor(kLightGrey);
  con::ClrScr();
}

void WaitForAnyKey() {
  con::DropTypedKeys();
  if (con::ReadKey() == con::key::kExtended) con::ReadKey();  // its scan code
}

void UpperCase(std::string& name) {
  for (char& ch : name) ch = ascii::Upper(ch);
}

std::string StripSpaces(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    if (c != ' ') out.push_back(c);
  }
  return out;
}

}  // namespace common
