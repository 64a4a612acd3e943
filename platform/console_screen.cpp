// The screen core shared by both backends: DOS text-mode semantics of the
// current window, the cursor, the attribute, clearing, and writing with wrap
// and scroll. The backends only read the cell buffer (the terminal sends the
// cells that changed; the headless screen hands them to tests).
#include <algorithm>

#include "platform/console_screen.h"
#include "platform/console_state.h"

namespace con {

namespace {

using detail::console;

// Scrolls the current window up one line; the new bottom line is blank in the
// current attribute.
void ScrollWindowUp() {
  auto& s = console.screen;
  for (int y = s.top; y < s.bottom; ++y) {
    auto& to = s.cells[y - 1];
    const auto& from = s.cells[y];
    std::copy(from.begin() + (s.left - 1), from.begin() + s.right, to.begin() + (s.left - 1));
  }
  auto& last = s.cells[s.bottom - 1];
  std::fill(last.begin() + (s.left - 1), last.begin() + s.right, Cell{' ', s.attr});
}

// Moves the cursor down one line, scrolling the window at its bottom.
void LineFeed() {
  auto& s = console.screen;
  if (s.cursorY < s.bottom) {
    ++s.cursorY;
  } else {
    ScrollWindowUp();
  }
}

// Puts one character at the cursor; control bytes act (CR, LF, BS, BEL)
// unless the text is shown as glyphs.
void PutChar(uint8_t c, bool glyph = false) {
  auto& s = console.screen;
  switch (glyph ? 0 : c) {
    case '\r':
      s.cursorX = s.left;
      return;
    case '\n':
      LineFeed();
      return;
    case '\b':
      if (s.cursorX > s.left) --s.cursorX;
      return;
    case '\a':
      Tone(800, 100);
      return;
    default:
      break;
  }
  s.cells[s.cursorY - 1][s.cursorX - 1] = Cell{c, s.attr};
  // As on DOS the cursor leaves the last column at once: a character written
  // at the window's right edge moves it to the next line (scrolling the
  // window when that was its bottom line).
  if (s.cursorX < s.right) {
    ++s.cursorX;
  } else {
    s.cursorX = s.left;
    LineFeed();
  }
}

}  // namespace

void Window(int x1, int y1, int x2, int y2) {
  if (x1 < 1 || y1 < 1 || x2 > kColumns || y2 > kRows || x1 > x2 || y1 > y2) return;
  auto& s = console.screen;
  s.left = x1;
  s.top = y1;
  s.right = x2;
  s.bottom = y2;
  s.cursorX = x1;
  s.cursorY = y1;
}

int WindowLeft() { return console.screen.left; }
int WindowTop() { return console.screen.top; }
int WindowRight() { return console.screen.right; }
int WindowBottom() { return console.screen.bottom; }

void GotoXY(int x, int y) {
  auto& s = console.screen;
  if (x < 1 || y < 1 || x > s.right - s.left + 1 || y > s.bottom - s.top + 1) return;
  s.cursorX = s.left + x - 1;
  s.cursorY = s.top + y - 1;
}

int WhereX() { return console.screen.cursorX - console.screen.left + 1; }
int WhereY() { return console.screen.cursorY - console.screen.top + 1; }

void TextColor(int colour) {
  auto& s = console.screen;
  int fg = colour & 0x0F;
  if (colour > 0x0F) fg |= 0x80;
  s.attr = static_cast<uint8_t>((s.attr & 0x70) | fg);
}

void TextBackground(int colour) {
  auto& s = console.screen;
  s.attr = static_cast<uint8_t>((s.attr & 0x8F) | ((colour & 0x07) << 4));
}

void HighVideo() { console.screen.attr = static_cast<uint8_t>(console.screen.attr | 0x08); }
void LowVideo() { console.screen.attr = static_cast<uint8_t>(console.screen.attr & ~0x08); }
int CurrentAttr() { return console.screen.attr; }

void ClrScr() {
  auto& s = console.screen;
  for (int y = s.top; y <= s.bottom; ++y) {
    auto& row = s.cells[y - 1];
    std::fill(row.begin() + (s.left - 1), row.begin() + s.right, Cell{' ', s.attr});
  }
  s.cursorX = s.left;
  s.cursorY = s.top;
}

void ClrEol() {
  auto& s = console.screen;
  auto& row = s.cells[s.cursorY - 1];
  std::fill(row.begin() + (s.cursorX - 1), row.begin() + s.right, Cell{' ', s.attr});
}

void Write(std::string_view text) {
  for (char c : text) PutChar(static_cast<uint8_t>(c));
}

void Write(char c) { PutChar(static_cast<uint8_t>(c)); }

void WriteGlyphs(std::string_view cells) {
  for (char c : cells) PutChar(static_cast<uint8_t>(c), true);
}

void WriteLn(std::string_view text) {
  Write(text);
  PutChar('\r');
  PutChar('\n');
}

Cell CellAt(int x, int y) {
  if (x < 1 || y < 1 || x > kColumns || y > kRows) return Cell{};
  return console.screen.cells[y - 1][x - 1];
}

void ResetScreen() {
  auto& s = console.screen;
  for (auto& row : s.cells) row.fill(Cell{});
  s.left = 1;
  s.top = 1;
  s.right = kColumns;
  s.bottom = kRows;
  s.cursorX = 1;
  s.cursorY = 1;
  s.attr = 0x07;
}

}  // namespace con
