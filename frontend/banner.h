// The title screen: the credit block on dark yellow and the block-letter
// animation of the banner, which spells ESTIMO; any key cuts the animation
// short.
#pragma once

#include <array>
#include <string_view>

namespace frontend {

// Draws the title screen and runs its animation (about 3 s of 3 ms steps),
// then waits up to 2.5 s. A key pressed during the animation ends it after
// the current step, all waiting keys are dropped, and no pause follows; the
// credit block stays on the screen.
void ShowBanner();

// The banner's glyphs, 4 rows of 9 cells each; in these strings 'B' is the
// full block (219), 'L' the lower half (220), 'U' the upper half (223), '['
// the left half (221), ']' the right half (222), ' ' a blank. The lower row
// spells the product name, ESTIMO, one letter per glyph (kLetterE ...
// kLetterO, in that order, left to right); the upper row stays empty, and
// kJoin is a plain bar between the rows.
constexpr int kGlyphRows = 4;
enum Glyph : int { kLetterE, kLetterS, kLetterT, kLetterI, kLetterM, kLetterO, kJoin, kGlyphCount };
extern const std::array<std::array<std::string_view, kGlyphRows>, kGlyphCount> kGlyphs;
// Cells used per row (the rest of the 9 are blank); the widths of the
// letters set the pace of their column-by-column reveal.
constexpr std::array<int, kGlyphCount> kGlyphWidth{7, 8, 7, 7, 8, 7, 9};
// The code page 437 character of a glyph cell letter.
char GlyphCell(char letter);

}  // namespace frontend
