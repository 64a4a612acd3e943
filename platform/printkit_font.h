// DEFFONT.GLF, the printer kit's stroke font, and its reader.
//
// The file is text. Its first line is "GLF1". Then, in any order, with lines
// starting with "#" and empty lines ignored:
//   cell W H       the character cell in design units (advance W, height H)
//   origin X Y     added to every point of a glyph
//   C p p p / p p  one glyph: C is its code page 437 code (0-255), then its
//                  strokes, separated by "/"; each stroke is a polyline of
//                  points "x,y" (design units, y growing downwards).
// The last line is "end": a file without it was cut short and is refused,
// and nothing after it is read. A stroke of one point is a dot. A code
// without a glyph is drawn as nothing and still advances by one cell.
//
// A font file is at most kMaxFontBytes long (the shipped font is 4 KB; 256
// glyphs of long lines fit many times over): a larger file is refused
// without being read, so that no file can make the kit read or keep more.
//
// Threads: ParseStrokeFont on any thread (it has no state); the drawing
// calls on the program's thread of control only (they draw on the page).
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace prn {

struct GlyphPoint {
  int x = 0, y = 0;
};
using Stroke = std::vector<GlyphPoint>;

struct StrokeFont {
  int cellWidth = 0, cellHeight = 0;
  std::array<std::vector<Stroke>, 256> glyphs;
};

constexpr size_t kMaxFontBytes = 256 * 1024;

// Parses the font text; false with why when it is not a whole font ("line 7:
// bad point", "cut short: no end line", "empty").
bool ParseStrokeFont(std::string_view text, StrokeFont& font, std::string& error);
// Reads the font from the file; false with why, said of the file: "does not
// open", "cannot be read", "is larger than 256 KB", "is damaged (line 7: bad
// point)".
bool LoadStrokeFont(const std::string& path, StrokeFont& font, std::string& error);

}  // namespace prn
