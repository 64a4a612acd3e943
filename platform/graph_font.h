// The 8 x 8 bitmap font of the graphics library (the default font, font 0):
// one glyph per code page 437 character that the suite writes on a graph,
// that is printable ASCII 32-126 and the symbols of the curve table and the
// key hints (4 diamond, 9 ring, 15 sun, 16 right triangle, 17 left
// triangle, 22 thick bar, 24 up arrow, 25 down arrow, 30 up triangle, 31
// down triangle), and 196, the horizontal line of the legend's samples. A character without a glyph of its own is drawn as a
// small hollow box, so that it never vanishes silently.
//
// A glyph is 8 rows from top to bottom; in each row bit 7 is the leftmost
// pixel. Letters and digits stand in columns 1-5 with rows 0-6 above the
// base line and row 7 for descenders; the symbols use the whole cell.
//
// Threads: any thread (a constant table).
#pragma once

#include <array>
#include <cstdint>

namespace gfx::font {

using Glyph = std::array<uint8_t, 8>;

// The glyph drawn for a character (the hollow box when it has none).
const Glyph& GlyphOf(uint8_t c);
// True when the font has a glyph of its own for the character.
bool HasGlyph(uint8_t c);

}  // namespace gfx::font
