// The text screen's 8 x 16 font (screen_font.h): the graph font's glyphs and
// the further 8 x 8 drawings below, each row doubled; the accented letters made
// from a letter and an accent; the shades, blocks and box-drawing characters
// made from their lines. The table is built once, on first use.
#include "platform/screen_font.h"

#include <string_view>

#include "platform/graph_font.h"

namespace con::font {

namespace {

using Rows8 = std::array<std::string_view, 8>;

struct Drawing {
  uint8_t code;
  Rows8 rows;
};

constexpr std::string_view _ = "........";

// The characters of the code page that the graph font does not draw, at
// 8 x 8 in the graph font's manner ('#' a pixel set). Letters stand in
// columns 1-5, rows 0-6, with row 7 for descenders.
// clang-format off
constexpr Drawing kDrawings[] = {
  // The control range's screen symbols.
  {1,   {".######.", "#......#", "#.#..#.#", "#......#", "#.####.#", "#..##..#", "#......#", ".######."}},
  {2,   {".######.", "########", "##.##.##", "########", "##....##", "###..###", "########", ".######."}},
  {3,   {".##..##.", "########", "########", "########", ".######.", "..####..", "...##...", _}},
  {5,   {"...##...", "..####..", "..####..", "##.##.##", "########", "##.##.##", "...##...", "..####.."}},
  {6,   {"...##...", "..####..", ".######.", "########", "########", ".#.##.#.", "...##...", "..####.."}},
  {7,   {_, _, "...##...", "..####..", "..####..", "...##...", _, _}},
  {8,   {"########", "########", "###..###", "##....##", "##....##", "###..###", "########", "########"}},
  {10,  {"########", "##....##", "#..##..#", "#.####.#", "#.####.#", "#..##..#", "##....##", "########"}},
  {11,  {"....####", "......##", ".....#.#", "..###..#", ".#...#..", ".#...#..", ".#...#..", "..###..."}},
  {12,  {"..###...", ".#...#..", ".#...#..", ".#...#..", "..###...", "...#....", ".#####..", "...#...."}},
  {13,  {"...##...", "...#.#..", "...#..#.", "...#....", "...#....", ".###....", "####....", ".##....."}},
  {14,  {"..######", "..#....#", "..######", "..#....#", "..#....#", ".##...##", "###..###", ".#....#."}},
  {18,  {"...#....", "..###...", ".#.#.#..", "...#....", ".#.#.#..", "..###...", "...#....", _}},
  {19,  {".#..#...", ".#..#...", ".#..#...", ".#..#...", ".#..#...", _, ".#..#...", _}},
  {20,  {"..#####.", ".####.#.", ".####.#.", "..###.#.", "....#.#.", "....#.#.", "....#.#.", _}},
  {21,  {"..####..", ".#......", "..###...", ".#...#..", "..###...", ".....#..", ".####...", _}},
  {23,  {"...#....", "..###...", ".#.#.#..", "...#....", ".#.#.#..", "..###...", "...#....", ".#####.."}},
  {26,  {_, "....#...", ".....#..", "#######.", ".....#..", "....#...", _, _}},
  {27,  {_, "..#.....", ".#......", "#######.", ".#......", "..#.....", _, _}},
  {28,  {_, _, ".#......", ".#......", ".#......", ".######.", _, _}},
  {29,  {_, "..#..#..", ".#....#.", "########", ".#....#.", "..#..#..", _, _}},
  {127, {_, "...#....", "..#.#...", ".#...#..", ".#...#..", ".#...#..", ".#####..", _}},
  // Letters and signs of the upper half that are not an accented letter.
  {145, {_, _, ".##.##..", "...#..#.", ".######.", "#..#....", ".##.###.", _}},
  {146, {"..#####.", ".#.#....", "#..#....", "#######.", "#..#....", "#..#....", "#..####.", _}},
  {155, {"...#....", "..####..", ".#.#....", ".#.#....", ".#.#....", "..####..", "...#....", _}},
  {156, {"..##....", ".#..#...", ".#......", "####....", ".#......", ".#...#..", "######..", _}},
  {157, {".#...#..", "..#.#...", ".#####..", "...#....", ".#####..", "...#....", "...#....", _}},
  {158, {"###.....", "#..#....", "#..#.#..", "###.###.", "#....#..", "#....#.#", "#.....#.", _}},
  {159, {"....##..", "...#..#.", "...#....", ".#####..", "...#....", "...#....", "#..#....", ".##....."}},
  {166, {"..###...", ".....#..", "..####..", ".#...#..", "..####..", _, ".#####..", _}},
  {167, {"..###...", ".#...#..", ".#...#..", ".#...#..", "..###...", _, ".#####..", _}},
  {168, {"...#....", _, "...#....", "..#.....", ".#......", ".#...#..", "..###...", _}},
  {169, {_, _, _, ".#####..", ".#......", ".#......", _, _}},
  {170, {_, _, _, ".#####..", ".....#..", ".....#..", _, _}},
  {171, {".#...#..", "##..#...", ".#.#....", ".##.##..", ".#....#.", "....##..", "...#....", "...####."}},
  {172, {".#...#..", "##..#...", ".#.#....", ".##..#..", ".#..##..", "...#.#..", "...####.", ".....#.."}},
  {173, {"...#....", _, "...#....", "...#....", "...#....", "...#....", "...#....", _}},
  {174, {_, "..#..#..", ".#..#...", "#..#....", ".#..#...", "..#..#..", _, _}},
  {175, {_, "#..#....", ".#..#...", "..#..#..", ".#..#...", "#..#....", _, _}},
  // Greek letters and mathematical signs.
  {224, {_, _, "..##.#..", ".#..#...", ".#..#...", ".#..#...", "..##.#..", _}},
  {225, {"..###...", ".#...#..", ".#..#...", ".#.##...", ".#...#..", ".#...#..", ".#.##...", ".#......"}},
  {226, {".#####..", ".#......", ".#......", ".#......", ".#......", ".#......", ".#......", _}},
  {227, {_, _, "######..", ".#..#...", ".#..#...", ".#..#...", ".#..#...", _}},
  {228, {".#####..", ".#......", "..#.....", "...#....", "..#.....", ".#......", ".#####..", _}},
  {229, {_, _, "..####..", ".#..#...", ".#...#..", ".#...#..", "..###...", _}},
  {230, {_, _, ".#...#..", ".#...#..", ".#...#..", ".#..##..", ".###.#..", ".#......"}},
  {231, {_, _, ".#####..", "...#....", "...#....", "...#....", "....##..", _}},
  {232, {".#####..", "...#....", "..###...", ".#.#.#..", ".#.#.#..", "..###...", "...#....", ".#####.."}},
  {233, {"..###...", ".#...#..", ".#...#..", ".#####..", ".#...#..", ".#...#..", "..###...", _}},
  {234, {"..###...", ".#...#..", ".#...#..", ".#...#..", "..#.#...", "..#.#...", ".##.##..", _}},
  {235, {"...##...", "..#.....", "...#....", "..###...", ".#...#..", ".#...#..", "..###...", _}},
  {236, {_, _, ".##.##..", "#..#..#.", "#..#..#.", ".##.##..", _, _}},
  {237, {_, "...#....", "..###...", ".#.#.#..", ".#.#.#..", "..###...", "...#....", "...#...."}},
  {238, {_, _, "..####..", ".#......", ".####...", ".#......", "..####..", _}},
  {239, {_, "..###...", ".#...#..", ".#...#..", ".#...#..", ".#...#..", ".#...#..", _}},
  {240, {_, ".#####..", _, ".#####..", _, ".#####..", _, _}},
  {241, {"...#....", "...#....", ".#####..", "...#....", "...#....", _, ".#####..", _}},
  {242, {"..#.....", "...#....", "....#...", "...#....", "..#.....", _, ".#####..", _}},
  {243, {"....#...", "...#....", "..#.....", "...#....", "....#...", _, ".#####..", _}},
  // The halves of the integral sign join with the cell above or below.
  {244, {"....##..", "...#..#.", "...#....", "...#....", "...#....", "...#....", "...#....", "...#...."}},
  {245, {"...#....", "...#....", "...#....", "...#....", "...#....", "...#....", "#..#....", ".##....."}},
  {246, {_, "...#....", _, ".#####..", _, "...#....", _, _}},
  {247, {_, ".##..#..", "#..##...", _, ".##..#..", "#..##...", _, _}},
  {248, {"..##....", ".#..#...", ".#..#...", "..##....", _, _, _, _}},
  {249, {_, _, _, "..##....", "..##....", _, _, _}},
  {250, {_, _, _, "...#....", _, _, _, _}},
  {251, {"....###.", "....#...", "....#...", "....#...", "#...#...", ".#..#...", "..#.#...", "...##..."}},
  {252, {".###....", ".#..#...", ".#..#...", ".#..#...", _, _, _, _}},
  {253, {".##.....", "...#....", "..#.....", ".###....", _, _, _, _}},
  {254, {_, _, "..####..", "..####..", "..####..", "..####..", _, _}},
};
// clang-format on

// Accents at full size: the rows of the glyph they take.
struct AccentRow {
  int row;
  std::string_view pixels;
};
using Accent = std::array<AccentRow, 3>;
constexpr Accent kAcute = {{{1, "....#..."}, {2, "...#...."}, {2, "...#...."}}};
constexpr Accent kGrave = {{{1, "..#....."}, {2, "...#...."}, {2, "...#...."}}};
constexpr Accent kCircumflex = {{{1, "...#...."}, {2, "..#.#..."}, {2, "..#.#..."}}};
constexpr Accent kDiaeresis = {{{1, "..#.#..."}, {2, "..#.#..."}, {2, "..#.#..."}}};
constexpr Accent kRing = {{{0, "...#...."}, {1, "..#.#..."}, {2, "...#...."}}};
constexpr Accent kTilde = {{{1, ".##.#..."}, {2, ".#.##..."}, {2, ".#.##..."}}};
constexpr Accent kCedilla = {{{14, "...#...."}, {15, "..##...."}, {15, "..##...."}}};

// The dotless i that carries an accent (code 0 here: the i without its dot).
constexpr uint8_t kDotlessI = 0;

struct Accented {
  uint8_t code;
  uint8_t letter;
  const Accent* accent;
};

// clang-format off
constexpr Accented kAccented[] = {
  {128, 'C', &kCedilla},   {129, 'u', &kDiaeresis}, {130, 'e', &kAcute},      {131, 'a', &kCircumflex},
  {132, 'a', &kDiaeresis}, {133, 'a', &kGrave},     {134, 'a', &kRing},       {135, 'c', &kCedilla},
  {136, 'e', &kCircumflex},{137, 'e', &kDiaeresis}, {138, 'e', &kGrave},      {139, kDotlessI, &kDiaeresis},
  {140, kDotlessI, &kCircumflex}, {141, kDotlessI, &kGrave}, {142, 'A', &kDiaeresis}, {143, 'A', &kRing},
  {144, 'E', &kAcute},     {147, 'o', &kCircumflex},{148, 'o', &kDiaeresis},  {149, 'o', &kGrave},
  {150, 'u', &kCircumflex},{151, 'u', &kGrave},     {152, 'y', &kDiaeresis},  {153, 'O', &kDiaeresis},
  {154, 'U', &kDiaeresis}, {160, 'a', &kAcute},     {161, kDotlessI, &kAcute},{162, 'o', &kAcute},
  {163, 'u', &kAcute},     {164, 'n', &kTilde},     {165, 'N', &kTilde},
};
// clang-format on

// Lines of the box-drawing characters: per arm none, single or double.
enum Line : uint8_t { kNone = 0, kSingle = 1, kDouble = 2 };
struct Arms {
  uint8_t code;
  Line up, down, left, right;
};

// clang-format off
constexpr Arms kBoxes[] = {
  {179, kSingle, kSingle, kNone,   kNone},   {180, kSingle, kSingle, kSingle, kNone},
  {181, kSingle, kSingle, kDouble, kNone},   {182, kDouble, kDouble, kSingle, kNone},
  {183, kNone,   kDouble, kSingle, kNone},   {184, kNone,   kSingle, kDouble, kNone},
  {185, kDouble, kDouble, kDouble, kNone},   {186, kDouble, kDouble, kNone,   kNone},
  {187, kNone,   kDouble, kDouble, kNone},   {188, kDouble, kNone,   kDouble, kNone},
  {189, kDouble, kNone,   kSingle, kNone},   {190, kSingle, kNone,   kDouble, kNone},
  {191, kNone,   kSingle, kSingle, kNone},   {192, kSingle, kNone,   kNone,   kSingle},
  {193, kSingle, kNone,   kSingle, kSingle}, {194, kNone,   kSingle, kSingle, kSingle},
  {195, kSingle, kSingle, kNone,   kSingle}, {196, kNone,   kNone,   kSingle, kSingle},
  {197, kSingle, kSingle, kSingle, kSingle}, {198, kSingle, kSingle, kNone,   kDouble},
  {199, kDouble, kDouble, kNone,   kSingle}, {200, kDouble, kNone,   kNone,   kDouble},
  {201, kNone,   kDouble, kNone,   kDouble}, {202, kDouble, kNone,   kDouble, kDouble},
  {203, kNone,   kDouble, kDouble, kDouble}, {204, kDouble, kDouble, kNone,   kDouble},
  {205, kNone,   kNone,   kDouble, kDouble}, {206, kDouble, kDouble, kDouble, kDouble},
  {207, kSingle, kNone,   kDouble, kDouble}, {208, kDouble, kNone,   kSingle, kSingle},
  {209, kNone,   kSingle, kDouble, kDouble}, {210, kNone,   kDouble, kSingle, kSingle},
  {211, kDouble, kNone,   kNone,   kSingle}, {212, kSingle, kNone,   kNone,   kDouble},
  {213, kNone,   kSingle, kNone,   kDouble}, {214, kNone,   kDouble, kNone,   kSingle},
  {215, kDouble, kDouble, kSingle, kSingle}, {216, kSingle, kSingle, kDouble, kDouble},
  {217, kSingle, kNone,   kSingle, kNone},   {218, kNone,   kSingle, kNone,   kSingle},
};
// clang-format on

// Where the lines lie: a single line on the middle band, a double line on
// the two bands beside it (columns for vertical lines, rows for horizontal).
constexpr int kSingleColumn = 3, kSingleRow = 7;          // and the next one
constexpr int kOuterColumn = 1, kInnerColumn = 5;         // left and right line
constexpr int kOuterRow = 5, kInnerRow = 9;               // upper and lower line

uint8_t Bits(std::string_view row) {
  uint8_t bits = 0;
  for (size_t i = 0; i < 8 && i < row.size(); ++i)
    if (row[i] == '#') bits = static_cast<uint8_t>(bits | (0x80 >> i));
  return bits;
}

Glyph Doubled(const gfx::font::Glyph& g) {
  Glyph out{};
  for (int r = 0; r < 8; ++r) out[2 * r] = out[2 * r + 1] = g[r];
  return out;
}

Glyph DoubledRows(const Rows8& rows) {
  gfx::font::Glyph g{};
  for (int r = 0; r < 8; ++r) g[r] = Bits(rows[r]);
  return Doubled(g);
}

// A capital letter a little lower and shorter (its seven rows in rows 4-13),
// so that an accent fits above it.
Glyph Lowered(const gfx::font::Glyph& g) {
  constexpr int kHeights[7] = {1, 2, 1, 2, 1, 2, 1};
  Glyph out{};
  int row = 4;
  for (int r = 0; r < 7; ++r)
    for (int k = 0; k < kHeights[r]; ++k) out[row++] = g[r];
  return out;
}

Glyph AccentedGlyph(const Accented& a) {
  gfx::font::Glyph letter;
  if (a.letter == kDotlessI) {
    letter = gfx::font::GlyphOf('i');
    letter[0] = 0;
  } else {
    letter = gfx::font::GlyphOf(a.letter);
  }
  const bool capital = a.letter >= 'A' && a.letter <= 'Z';
  // A capital with a cedilla keeps its height: the cedilla hangs below.
  Glyph out = capital && a.accent != &kCedilla ? Lowered(letter) : Doubled(letter);
  for (const AccentRow& r : *a.accent) out[r.row] = static_cast<uint8_t>(out[r.row] | Bits(r.pixels));
  return out;
}

// The pixels of a horizontal band: columns from..to (inclusive).
uint8_t Span(int from, int to) {
  uint8_t bits = 0;
  for (int x = from; x <= to; ++x) bits = static_cast<uint8_t>(bits | (0x80 >> x));
  return bits;
}

void FillRect(Glyph& g, int x1, int y1, int x2, int y2) {
  for (int y = y1; y <= y2; ++y) g[y] = static_cast<uint8_t>(g[y] | Span(x1, x2));
}

void ClearRect(Glyph& g, int x1, int y1, int x2, int y2) {
  for (int y = y1; y <= y2; ++y) g[y] = static_cast<uint8_t>(g[y] & ~Span(x1, x2));
}

// A box-drawing glyph from its arms. Double arms go first: each fills the
// band of both its lines from its edge to the far side of the lines across
// it, then its gap is cleared from the edge through the middle, which leaves
// the corners and joins of double lines. Single arms are drawn last, over
// those gaps where they must cross: a single arm meeting a double line that
// passes through stops at its near line, one meeting a double corner goes on
// to its far line, and one whose opposite arm is single too runs straight on.
Glyph BoxGlyph(const Arms& a) {
  Glyph g{};
  const Line vertical = a.up > a.down ? a.up : a.down;
  const Line horizontal = a.left > a.right ? a.left : a.right;
  // How far into the cell a vertical arm reaches (rows) and a horizontal one
  // (columns), from the top or left; the bottom and right are mirrored.
  const int acrossTop = horizontal == kDouble ? kOuterRow : kSingleRow;
  const int acrossBottom = horizontal == kDouble ? kInnerRow + 1 : kSingleRow + 1;
  const int acrossLeft = vertical == kDouble ? kOuterColumn : kSingleColumn;
  const int acrossRight = vertical == kDouble ? kInnerColumn + 1 : kSingleColumn + 1;

  constexpr int last = kGlyphHeight - 1, right = kGlyphWidth - 1;
  constexpr int bandLeft = kOuterColumn, bandRight = kInnerColumn + 1;
  constexpr int bandTop = kOuterRow, bandBottom = kInnerRow + 1;
  constexpr int gapLeft = kSingleColumn, gapRight = kSingleColumn + 1;
  constexpr int gapTop = kSingleRow, gapBottom = kSingleRow + 1;

  if (a.up == kDouble) FillRect(g, bandLeft, 0, bandRight, acrossBottom);
  if (a.down == kDouble) FillRect(g, bandLeft, acrossTop, bandRight, last);
  if (a.left == kDouble) FillRect(g, 0, bandTop, acrossRight, bandBottom);
  if (a.right == kDouble) FillRect(g, acrossLeft, bandTop, right, bandBottom);
  if (a.up == kDouble) ClearRect(g, gapLeft, 0, gapRight, gapBottom);
  if (a.down == kDouble) ClearRect(g, gapLeft, gapTop, gapRight, last);
  if (a.left == kDouble) ClearRect(g, 0, gapTop, gapRight, gapBottom);
  if (a.right == kDouble) ClearRect(g, gapLeft, gapTop, right, gapBottom);

  // A single arm's reach where it meets a double line across it.
  const bool horizontalThrough = a.left == kDouble && a.right == kDouble;
  const bool verticalThrough = a.up == kDouble && a.down == kDouble;
  if (a.up == kSingle) {
    const int end = a.down == kSingle ? last : horizontal != kDouble ? gapBottom
                    : horizontalThrough ? kOuterRow + 1 : bandBottom;
    FillRect(g, gapLeft, 0, gapRight, end);
  }
  if (a.down == kSingle) {
    const int begin = a.up == kSingle ? 0 : horizontal != kDouble ? gapTop
                      : horizontalThrough ? kInnerRow : bandTop;
    FillRect(g, gapLeft, begin, gapRight, last);
  }
  if (a.left == kSingle) {
    const int end = a.right == kSingle ? right : vertical != kDouble ? gapRight
                    : verticalThrough ? kOuterColumn + 1 : bandRight;
    FillRect(g, 0, gapTop, end, gapBottom);
  }
  if (a.right == kSingle) {
    const int begin = a.left == kSingle ? 0 : vertical != kDouble ? gapLeft
                      : verticalThrough ? kInnerColumn : bandLeft;
    FillRect(g, begin, gapTop, right, gapBottom);
  }
  return g;
}

using Table = std::array<Glyph, 256>;

Table BuildTable() {
  Table t{};
  for (int c = 33; c <= 126; ++c) t[c] = Doubled(gfx::font::GlyphOf(static_cast<uint8_t>(c)));
  for (int c = 1; c < 32; ++c)
    if (gfx::font::HasGlyph(static_cast<uint8_t>(c))) t[c] = Doubled(gfx::font::GlyphOf(static_cast<uint8_t>(c)));
  for (const Drawing& d : kDrawings) t[d.code] = DoubledRows(d.rows);
  for (const Accented& a : kAccented) t[a.code] = AccentedGlyph(a);
  for (const Arms& a : kBoxes) t[a.code] = BoxGlyph(a);
  // Shades: a quarter, a half and three quarters of the pixels, in patterns
  // of two rows that tile across cells.
  for (int y = 0; y < kGlyphHeight; ++y) {
    const bool even = y % 2 == 0;
    t[176][y] = even ? 0x22 : 0x88;
    t[177][y] = even ? 0x55 : 0xAA;
    t[178][y] = even ? 0xDD : 0x77;
  }
  // Blocks: full, lower half, left half, right half, upper half.
  for (int y = 0; y < kGlyphHeight; ++y) {
    t[219][y] = 0xFF;
    t[220][y] = y >= kGlyphHeight / 2 ? 0xFF : 0x00;
    t[221][y] = 0xF0;
    t[222][y] = 0x0F;
    t[223][y] = y < kGlyphHeight / 2 ? 0xFF : 0x00;
  }
  return t;  // 0, 32 and 255 stay blank
}

}  // namespace

const Glyph& GlyphOf(uint8_t c) {
  static const Table table = BuildTable();
  return table[c];
}

}  // namespace con::font
