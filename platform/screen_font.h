// The text screen's font: one 8 x 16 glyph for each of the 256 code page 437
// characters, our own drawing, for the pictures of text screens
// (screen_png.h). The letters, digits and signs of printable ASCII and the
// symbols the graphs use are the graph font's 8 x 8 glyphs (graph_font.h) with
// every row doubled; the other characters of the code page (the control range's
// screen symbols, accented letters, Greek letters and signs) are drawn at 8 x 8
// the same way and doubled, the accented capitals with their letter a little
// lower to make room for the accent. The shades, blocks and box-drawing
// characters are made at full size so that they join across cells: a single
// line is 2 pixels thick on the middle of the cell (columns 3-4, rows 7-8), a
// double line two such lines with a 2-pixel gap (columns 1-2 and 5-6, rows
// 5-6 and 9-10), and every line that leaves a cell meets the line of its
// neighbour at the shared edge. Characters 0, 32 and 255 are blank.
//
// A glyph is 16 rows from top to bottom; in each row bit 7 is the leftmost
// pixel.
//
// Threads: any thread (a constant table).
#pragma once

#include <array>
#include <cstdint>

namespace con::font {

constexpr int kGlyphWidth = 8;
constexpr int kGlyphHeight = 16;

using Glyph = std::array<uint8_t, kGlyphHeight>;

// The glyph of a code page 437 character.
const Glyph& GlyphOf(uint8_t c);

}  // namespace con::font
