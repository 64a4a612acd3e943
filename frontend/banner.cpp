// The title screen. The banner reads "ESTIMO" in the lower row, drawn
// letter by letter and column by column, under an empty upper row with a
// plain joining bar between the two.
#include "frontend/banner.h"

#include "common/screen.h"
#include "frontend/windows.h"
#include "common/credits.h"
#include "platform/console.h"

namespace frontend {

const std::array<std::array<std::string_view, kGlyphRows>, kGlyphCount> kGlyphs{{
    {"BUUUUU   ", "BLLLL    ", "B        ", "UUUUUU   "},  // E
    {"BUUUUUU  ", "BLLLLLL  ", "      B  ", "UUUUUUU  "},  // S
    {"UUBUU    ", "  B      ", "  B      ", "  U      "},  // T
    {"UUBUU    ", "  B      ", "  B      ", "UUUUU    "},  // I
    {"BL   LB  ", "B ULU B  ", "B     B  ", "U     U  "},  // M
    {"BUUUUB   ", "B    B   ", "B    B   ", "UUUUUU   "},  // O
    {"         ", "  LLLLL  ", "  UUUUU  ", "         "},  // joining bar
}};

char GlyphCell(char letter) {
  switch (letter) {
    case 'B': return static_cast<char>(219);
    case 'L': return static_cast<char>(220);
    case '[': return static_cast<char>(221);
    case ']': return static_cast<char>(222);
    case 'U': return static_cast<char>(223);
    default: return ' ';
  }
}

namespace {

constexpr int kStepMs = 3;

// A wait of the animation: steps of 3 ms that end when a key is pressed;
// such a key sets the skip flag and every waiting key is read and dropped.
bool Wait(int steps, bool& skip) {
  for (int i = 0; i <= steps; ++i) {
    if (con::KeyPressed()) {
      skip = true;
      while (con::KeyPressed()) con::ReadKey();
      return true;
    }
    if (i < steps) con::Delay(kStepMs);
  }
  return false;
}

// A glyph drawn row by row from its top left cell.
void DrawGlyph(int glyph, int x, int y) {
  for (int row = 0; row < kGlyphRows; ++row) {
    con::GotoXY(x, y + row);
    for (int c = 0; c < kGlyphWidth[glyph]; ++c) con::Write(GlyphCell(kGlyphs[glyph][row][c]));
  }
}

// A glyph drawn column by column, with a wait of d steps after each column
// and of 2 steps after the glyph. True when a key ended it.
bool DrawGlyphByColumns(int glyph, int x, int y, int d, bool& skip) {
  for (int c = 0; c < kGlyphWidth[glyph]; ++c) {
    for (int row = 0; row < kGlyphRows; ++row) {
      con::GotoXY(x + c, y + row);
      con::Write(GlyphCell(kGlyphs[glyph][row][c]));
    }
    if (Wait(d, skip)) return true;
  }
  return Wait(2, skip);
}

// The upper row's step: its window cleared. It holds no glyphs; the step
// keeps its place in the sequence, so that the reveal keeps its order.
void DrawWord() {
  common::SelectWindow(kTitleWindows, kTitleUpperRow);
  con::ClrScr();
  common::SelectWindow(kTitleWindows, kTitleScreen);
}

void WriteAt(int x, int y, std::string_view text) {
  con::GotoXY(x, y);
  con::Write(text);
}

// The animation; false when a key cut it short.
bool Animate() {
  bool skip = false;
  DrawWord();
  if (Wait(210, skip)) return false;
  DrawGlyph(kJoin, 36, 7);
  constexpr int kLowerRow = 12;
  if (DrawGlyphByColumns(kLetterE, 19, kLowerRow, 2, skip)) return false;
  if (DrawGlyphByColumns(kLetterS, 26, kLowerRow, 5, skip)) return false;
  if (DrawGlyphByColumns(kLetterT, 34, kLowerRow, 12, skip)) return false;
  DrawWord();
  if (DrawGlyphByColumns(kLetterI, 41, kLowerRow, 20, skip)) return false;
  if (DrawGlyphByColumns(kLetterM, 48, kLowerRow, 28, skip)) return false;
  DrawWord();
  if (DrawGlyphByColumns(kLetterO, 56, kLowerRow, 40, skip)) return false;
  return !skip;
}

}  // namespace

void ShowBanner() {
  common::SelectWindow(kTitleWindows, kTitleScreen);
  con::TextBackground(common::kDarkYellow);
  con::TextColor(common::kYellow);
  con::ClrScr();
  WriteAt(25, 18, "A Kalman Filter Tutorial Program");
  WriteAt(24, 20, "Version 2.0  1991, 1992, 2026");
  for (const common::CreditLine& line : common::kCreditLines) WriteAt(line.column, line.row, line.text);
  if (Animate()) common::PauseOrKey(5);
}

}  // namespace frontend
