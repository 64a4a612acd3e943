// The title screen. The banner reads "KALM" in the upper row (glyphs 0-3), a
// joining bar under it (glyph 4), and "SMOOTH" in the lower row (glyphs 5, 3,
// 6, 6, 7, 8: the M of the upper row and a doubled O), drawn glyph by glyph
// and, in the lower row, column by column.
#include "frontend/banner.h"

#include "common/screen.h"
#include "frontend/windows.h"
#include "platform/console.h"

namespace frontend {

const std::array<std::array<std::string_view, kGlyphRows>, kGlyphCount> kGlyphs{{
    {"B  LU    ", "BLU      ", "B UL     ", "U   U    "},  // 0 K
    {"LBUUBL   ", "B    B   ", "BUUUUB   ", "U    U   "},  // 1 A
    {"B        ", "B        ", "B        ", "UUUUUU   "},  // 2 L
    {"BL   LB  ", "B ULU B  ", "B     B  ", "U     U  "},  // 3 M (both rows)
    {"         ", "  LLLLL  ", "  UUUUU  ", "         "},  // 4 joining bar
    {"BUUUUU   ", "BLLLLL   ", "     B   ", "UUUUUU   "},  // 5 S
    {"BUUUUB   ", "B    B   ", "B    B   ", "UUUUUU   "},  // 6 O (twice)
    {"UUUBUUU  ", "   B     ", "   B     ", "   U     "},  // 7 T
    {"B    B   ", "BLLLLB   ", "B    B   ", "U    U   "},  // 8 H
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

// The upper row with each glyph moved by its offset from row 3.
void DrawWord(int o1, int o2, int o3, int o4) {
  common::SelectWindow(kTitleWindows, kTitleUpperRow);
  con::ClrScr();
  common::SelectWindow(kTitleWindows, kTitleScreen);
  DrawGlyph(0, 26, 3 + o1);
  DrawGlyph(1, 33, 3 + o2);
  DrawGlyph(2, 40, 3 + o3);
  DrawGlyph(3, 47, 3 + o4);
}

void WriteAt(int x, int y, std::string_view text) {
  con::GotoXY(x, y);
  con::Write(text);
}

// The animation; false when a key cut it short.
bool Animate() {
  bool skip = false;
  DrawWord(0, -1, 0, 1);
  if (Wait(210, skip)) return false;
  DrawGlyph(4, 36, 7);
  constexpr int kLowerRow = 12;
  if (DrawGlyphByColumns(5, 19, kLowerRow, 2, skip)) return false;
  if (DrawGlyphByColumns(3, 26, kLowerRow, 5, skip)) return false;
  if (DrawGlyphByColumns(6, 34, kLowerRow, 12, skip)) return false;
  DrawWord(0, 0, 0, 1);
  if (DrawGlyphByColumns(6, 41, kLowerRow, 20, skip)) return false;
  if (DrawGlyphByColumns(7, 48, kLowerRow, 28, skip)) return false;
  DrawWord(0, 0, 0, 0);
  if (DrawGlyphByColumns(8, 56, kLowerRow, 40, skip)) return false;
  return !skip;
}

}  // namespace

void ShowBanner() {
  common::SelectWindow(kTitleWindows, kTitleScreen);
  con::TextBackground(common::kDarkYellow);
  con::TextColor(common::kYellow);
  con::ClrScr();
  WriteAt(25, 18, "A Kalman Filter Tutorial Program");
  WriteAt(26, 19, "Written by the Course Software Group");
  WriteAt(24, 20, "Version 2.0  1991, 1992, 2026");
  WriteAt(34, 22, "Included with");
  WriteAt(26, 23, "Random Processes and State");
  WriteAt(27, 24, "Estimation: A Course Text");
  if (Animate()) common::PauseOrKey(5);
}

}  // namespace frontend
