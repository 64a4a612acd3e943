// The text screen's 8 x 16 font: every one of the 256 characters has a glyph
// of its own, printable ASCII is the graph font doubled, the blocks and shades
// are what their names say, and the box-drawing characters join across cells
// and hold the lines their names promise.
#include "platform/screen_font.h"

#include <gtest/gtest.h>

#include <bitset>
#include <map>
#include <set>
#include <string>

#include "platform/cp437.h"
#include "platform/graph_font.h"

namespace {

using con::font::Glyph;
using con::font::GlyphOf;
constexpr int kW = con::font::kGlyphWidth, kH = con::font::kGlyphHeight;

bool Pixel(const Glyph& g, int x, int y) { return (g[y] & (0x80 >> x)) != 0; }

int Count(const Glyph& g) {
  int n = 0;
  for (uint8_t row : g) n += static_cast<int>(std::bitset<8>(row).count());
  return n;
}

TEST(ScreenFont, EveryCharacterHasAGlyphOfItsOwn) {
  std::set<Glyph> seen;
  for (int c = 0; c < 256; ++c) {
    const Glyph& g = GlyphOf(static_cast<uint8_t>(c));
    if (c == 0 || c == ' ' || c == 255) {
      EXPECT_EQ(Count(g), 0) << c;
      continue;
    }
    EXPECT_GT(Count(g), 0) << "character " << c << " is blank";
    EXPECT_TRUE(seen.insert(g).second) << "character " << c << " looks like another one";
  }
  EXPECT_EQ(seen.size(), 253u);
}

TEST(ScreenFont, PrintableAsciiIsTheGraphFontWithItsRowsDoubled) {
  for (int c = 33; c <= 126; ++c) {
    const auto& small = gfx::font::GlyphOf(static_cast<uint8_t>(c));
    const Glyph& g = GlyphOf(static_cast<uint8_t>(c));
    for (int y = 0; y < kH; ++y) EXPECT_EQ(g[y], small[y / 2]) << "character " << c << " row " << y;
  }
  // The graph font's symbols too, such as ◄, the Enter arrow's left half.
  for (int y = 0; y < kH; ++y) EXPECT_EQ(GlyphOf(17)[y], gfx::font::GlyphOf(17)[y / 2]);
}

TEST(ScreenFont, BlocksAndShades) {
  for (int y = 0; y < kH; ++y) {
    EXPECT_EQ(GlyphOf(219)[y], 0xFF) << y;                     // █
    EXPECT_EQ(GlyphOf(220)[y], y < kH / 2 ? 0x00 : 0xFF) << y;  // ▄
    EXPECT_EQ(GlyphOf(223)[y], y < kH / 2 ? 0xFF : 0x00) << y;  // ▀
    EXPECT_EQ(GlyphOf(221)[y], 0xF0) << y;                     // ▌
    EXPECT_EQ(GlyphOf(222)[y], 0x0F) << y;                     // ▐
  }
  // ░ ▒ ▓: a quarter, half and three quarters of the pixels, in a pattern
  // that goes on into the cells beside, above and below.
  const int expected[] = {kW * kH / 4, kW * kH / 2, kW * kH * 3 / 4};
  for (int i = 0; i < 3; ++i) {
    const Glyph& g = GlyphOf(static_cast<uint8_t>(176 + i));
    EXPECT_EQ(Count(g), expected[i]) << 176 + i;
    for (int y = 0; y < kH; ++y) {
      EXPECT_EQ(g[y], g[(y + 2) % kH]) << "rows repeat every two, across the cell's bottom edge";
      const uint8_t row = g[y];
      EXPECT_EQ(row >> 4, row & 0x0F) << "columns repeat every four, across the cell's side";
    }
  }
}

// The box-drawing characters by their look, with the lines each sends to the
// cell's edges (up, down, left, right: '.' none, 's' single, 'd' double) and
// how many separate strokes the glyph is made of: single lines join into one;
// a double corner is two, a double T three, the double cross four; a single
// line that meets a double line passing through touches only its near line.
struct BoxCase {
  char32_t shape;
  const char* arms;
  int strokes;
};
constexpr BoxCase kBoxCases[] = {
    {U'│', "ss..", 1}, {U'┤', "sss.", 1}, {U'╡', "ssd.", 1}, {U'╢', "dds.", 2}, {U'╖', ".ds.", 1},
    {U'╕', ".sd.", 1}, {U'╣', "ddd.", 3}, {U'║', "dd..", 2}, {U'╗', ".dd.", 2}, {U'╝', "d.d.", 2},
    {U'╜', "d.s.", 1}, {U'╛', "s.d.", 1}, {U'┐', ".ss.", 1}, {U'└', "s..s", 1}, {U'┴', "s.ss", 1},
    {U'┬', ".sss", 1}, {U'├', "ss.s", 1}, {U'─', "..ss", 1}, {U'┼', "ssss", 1}, {U'╞', "ss.d", 1},
    {U'╟', "dd.s", 2}, {U'╚', "d..d", 2}, {U'╔', ".d.d", 2}, {U'╩', "d.dd", 3}, {U'╦', ".ddd", 3},
    {U'╠', "dd.d", 3}, {U'═', "..dd", 2}, {U'╬', "dddd", 4}, {U'╧', "s.dd", 2}, {U'╨', "d.ss", 1},
    {U'╤', ".sdd", 2}, {U'╥', ".dss", 1}, {U'╙', "d..s", 1}, {U'╘', "s..d", 1}, {U'╒', ".s.d", 1},
    {U'╓', ".d.s", 1}, {U'╫', "ddss", 1}, {U'╪', "ssdd", 1}, {U'┘', "s.s.", 1}, {U'┌', ".s.s", 1},
};

// The pixels on one edge of a glyph, as the positions along it.
std::set<int> Edge(const Glyph& g, char side) {
  std::set<int> at;
  for (int i = 0; i < (side == 'u' || side == 'd' ? kW : kH); ++i) {
    const bool set = side == 'u'   ? Pixel(g, i, 0)
                     : side == 'd' ? Pixel(g, i, kH - 1)
                     : side == 'l' ? Pixel(g, 0, i)
                                   : Pixel(g, kW - 1, i);
    if (set) at.insert(i);
  }
  return at;
}

// What a line of each kind puts on an edge: a single line the middle band, a
// double line two bands beside it; the same for every character, so any
// line meets its neighbour's.
std::set<int> Profile(char kind, bool vertical) {
  if (kind == '.') return {};
  if (vertical) return kind == 's' ? std::set<int>{3, 4} : std::set<int>{1, 2, 5, 6};
  return kind == 's' ? std::set<int>{7, 8} : std::set<int>{5, 6, 9, 10};
}

// Separate strokes: groups of pixels joined side by side or corner to corner.
int Strokes(const Glyph& g) {
  bool seen[kH][kW] = {};
  int strokes = 0;
  for (int y0 = 0; y0 < kH; ++y0)
    for (int x0 = 0; x0 < kW; ++x0) {
      if (!Pixel(g, x0, y0) || seen[y0][x0]) continue;
      ++strokes;
      std::vector<std::pair<int, int>> todo = {{x0, y0}};
      seen[y0][x0] = true;
      while (!todo.empty()) {
        auto [x, y] = todo.back();
        todo.pop_back();
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx) {
            const int nx = x + dx, ny = y + dy;
            if (nx < 0 || ny < 0 || nx >= kW || ny >= kH || seen[ny][nx] || !Pixel(g, nx, ny)) continue;
            seen[ny][nx] = true;
            todo.push_back({nx, ny});
          }
      }
    }
  return strokes;
}

TEST(ScreenFont, BoxDrawingLinesJoinAcrossCells) {
  std::map<char32_t, int> codes;
  for (int c = 128; c < 256; ++c) codes[cp437::ToUnicode(static_cast<uint8_t>(c))] = c;
  for (const BoxCase& b : kBoxCases) {
    ASSERT_TRUE(codes.count(b.shape));
    const int code = codes[b.shape];
    SCOPED_TRACE("character " + std::to_string(code));
    const Glyph& g = GlyphOf(static_cast<uint8_t>(code));
    EXPECT_EQ(Edge(g, 'u'), Profile(b.arms[0], true));
    EXPECT_EQ(Edge(g, 'd'), Profile(b.arms[1], true));
    EXPECT_EQ(Edge(g, 'l'), Profile(b.arms[2], false));
    EXPECT_EQ(Edge(g, 'r'), Profile(b.arms[3], false));
    EXPECT_EQ(Strokes(g), b.strokes);
  }
}

TEST(ScreenFont, TheIntegralsHalvesJoin) {
  EXPECT_EQ(Edge(GlyphOf(244), 'd'), Edge(GlyphOf(245), 'u'));
  EXPECT_FALSE(Edge(GlyphOf(244), 'd').empty());
}

}  // namespace
