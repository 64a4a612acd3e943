// DEFFONT.GLF, the printer kit's stroke font, and its reader.
//
// The file is text. Its first line is "GLF1". Then, in any order, with lines
// starting with "#" and empty lines ignored:
//   cell W H       the character cell in design units (advance W, height H)
//   origin X Y     added to every point of a glyph
//   C p p p / p p  one glyph: C is its code page 437 code (0-255), then its
//                  strokes, separated by "/"; each stroke is a polyline of
//                  points "x,y" (design units, y growing downwards).
// A stroke of one point is a dot. A code without a glyph is drawn as
// nothing and still advances by one cell.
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

// Parses the font text; false with the line and why when it is not a font.
bool ParseStrokeFont(std::string_view text, StrokeFont& font, std::string& error);
// Reads the font from the file; false when it cannot be read or parsed.
bool LoadStrokeFont(const std::string& path, StrokeFont& font);

}  // namespace prn
