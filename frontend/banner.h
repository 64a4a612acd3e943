// The title screen: the credit block on dark yellow and the block-letter
// animation of the banner; any key cuts the animation short.
#pragma once

#include <array>
#include <string_view>

namespace frontend {

// Draws the title screen and runs its animation (about 3 s of 3 ms steps),
// then waits up to 2.5 s. A key pressed during the animation ends it after
// the current step, all waiting keys are dropped, and no pause follows; the
// credit block stays on the screen.
void ShowBanner();

// The nine banner glyphs, 4 rows of 9 cells each; in these strings 'B' is
// the full block (219), 'L' the lower half (220), 'U' the upper half (223),
// '[' the left half (221), ']' the right half (222), ' ' a blank.
constexpr int kGlyphCount = 9;
constexpr int kGlyphRows = 4;
extern const std::array<std::array<std::string_view, kGlyphRows>, kGlyphCount> kGlyphs;
// Cells used per row: 7, except glyphs 3 and 7 (8) and glyph 4 (9).
constexpr std::array<int, kGlyphCount> kGlyphWidth{7, 7, 7, 8, 9, 7, 7, 8, 7};
// The code page 437 character of a glyph cell letter.
char GlyphCell(char letter);

}  // namespace frontend
