// The stroke font: reading DEFFONT.GLF, and text style, width and output on
// the page.
#include <cmath>
#include <fstream>

#include "platform/dosfs.h"
#include "platform/printkit_state.h"

namespace prn {

namespace {

// At most six characters are taken, sign included, so values run from -99999 to 999999 and r
// cannot overflow. A plus sign or a blank is refused, and v keeps its old value on failure.
bool ParseInt(std::string_view s, int& v) {
  if (s.empty() || s.size() > 6) return false;
  size_t i = 0;
  bool neg = false;
  if (s[0] == '-') {
    neg = true;
    i = 1;
  }
  // A lone "-" has no digits and is not a number.
  if (i == s.size()) return false;
  int r = 0;
  for (; i < s.size(); ++i) {
    if (s[i] < '0' || s[i] > '9') return false;
    r = r * 10 + (s[i] - '0');
  }
  v = neg ? -r : r;
  return true;
}

// The words are views into the line, valid only while the font text lives. Runs of blanks give no
// empty words, so the parser may look at w[0][0] once it knows the list is not empty.
std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> w;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    size_t j = i;
    while (j < line.size() && line[j] != ' ' && line[j] != '\t') ++j;
    if (j > i) w.push_back(line.substr(i, j - i));
    i = j;
  }
  return w;
}

// Justified box corner of a text anchored at (x, y) in absolute dots.
void BoxCorner(int x, int y, double boxW, double boxH, double& left, double& top) {
  // 0 puts the left edge at x, 1 the centre, 2 the right edge: a box 30 dots wide at x = 100
  // starts at 100, 85 or 70. Vertically, 2 hangs the box below y and 0 stands it on y.
  left = page.horiz == 0 ? x : page.horiz == 1 ? x - boxW / 2 : x - boxW;
  top = page.vert == 2 ? y : page.vert == 1 ? y - boxH / 2 : y - boxH;
}

// With text size 20, a cell 10 units high and a factor of 3/2, a design unit is 20 / 10 * 3 / 2 =
// 3 dots. It divides by the cell height, so callers first check that this is above zero.
double AlongUnit() {  // dots per design unit along the writing direction
  return static_cast<double>(page.textSize) / page.font.cellHeight * page.xMul / page.xDiv;
}
double AcrossUnit() {  // dots per design unit across it
  return static_cast<double>(page.textSize) / page.font.cellHeight * page.yMul / page.yDiv;
}

void DrawText(int x, int y, std::string_view text) {
  // The cell height is tested before the units are computed, because both divide by it.
  if (!page.open || text.empty() || page.font.cellHeight <= 0) return;
  const double along = AlongUnit(), across = AcrossUnit();
  const double len = static_cast<double>(text.size()) * page.font.cellWidth * along;
  const double height = page.font.cellHeight * across;
  const bool vertical = page.direction == 1;
  double left = 0, top = 0;
  // Vertical text swaps the sides of its box: the length runs up the page and the cell height
  // across it.
  BoxCorner(page.vx1 + x, page.vy1 + y, vertical ? height : len, vertical ? len : height, left,
            top);
  for (size_t i = 0; i < text.size(); ++i) {
    // Without the unsigned cast, codes from 128 up could become negative indexes where char is
    // signed.
    const auto& glyph = page.font.glyphs[static_cast<unsigned char>(text[i])];
    // The start stays in design units and is scaled together with the point, so rounding errors do
    // not add up along the text.
    const double start = static_cast<double>(i) * page.font.cellWidth;
    for (const Stroke& s : glyph) {
      // Glyph (u, v): u along the writing direction, v down across it. Vertical
      // text is turned a quarter anticlockwise: u runs up from the box's
      // bottom, v runs right from its left edge.
      auto map = [&](const GlyphPoint& p, double& px, double& py) {
        const double u = (start + p.x) * along, v = p.y * across;
        if (vertical) {
          px = left + v;
          py = top + len - u;
        } else {
          px = left + u;
          py = top + v;
        }
      };
      double ax = 0, ay = 0;
      // The parser stores no empty stroke, so a first point is always there.
      map(s[0], ax, ay);
      // The loop below needs two points; a dot is drawn as a line of no length, which gives one
      // pen dot.
      if (s.size() == 1) DrawLineAbsF(ax, ay, ax, ay);
      for (size_t k = 1; k < s.size(); ++k) {
        double bx = 0, by = 0;
        map(s[k], bx, by);
        DrawLineAbsF(ax, ay, bx, by);
        ax = bx;
        ay = by;
      }
    }
  }
}

}  // namespace

// Succeeds only at an "end" line that follows a cell line. The font is cleared at the start and
// again on each failure, so a caller never holds half a font.
bool ParseStrokeFont(std::string_view text, StrokeFont& font, std::string& error) {
  font = StrokeFont{};
  int originX = 0, originY = 0, lineNo = 0;
  bool header = false;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    pos = end + 1;
    ++lineNo;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // Returns false itself, so that a check can report and leave in one statement.
    auto fail = [&](const char* why) {
      error = "line " + std::to_string(lineNo) + ": " + why;
      font = StrokeFont{};
      return false;
    };
    if (!header) {
      // The first line must match exactly; even a comment or an empty line before it is refused.
      if (line != "GLF1") return fail("not a GLF1 font");
      header = true;
      continue;
    }
    auto w = Words(line);
    if (w.empty() || w[0][0] == '#') continue;
    if (w[0] == "end" && w.size() == 1) {
      // A cell line sets at least 1, so zero here means there was none.
      if (font.cellHeight == 0) return fail("no cell line before the end");
      return true;  // nothing after the end line is read
    }
    if (w[0] == "cell" || w[0] == "origin") {
      int a = 0, b = 0;
      if (w.size() != 3 || !ParseInt(w[1], a) || !ParseInt(w[2], b)) return fail("bad numbers");
      if (w[0] == "cell") {
        if (a < 1 || b < 1 || a > 1000 || b > 1000) return fail("bad cell");
        font.cellWidth = a;
        font.cellHeight = b;
      } else {
        originX = a;
        originY = b;
      }
      continue;
    }
    if (w[0] != "C" || w.size() < 2) return fail("unknown line");
    int code = 0;
    if (!ParseInt(w[1], code) || code < 0 || code > 255) return fail("bad code");
    // One empty stroke is open from the start, so that a point always has a stroke to go to.
    std::vector<Stroke> strokes(1);
    for (size_t k = 2; k < w.size(); ++k) {
      if (w[k] == "/") {
        // Two separators in a row, or one before the first point, are refused here; one at the end
        // of the line is let through and dropped below.
        if (strokes.back().empty()) return fail("empty stroke");
        strokes.emplace_back();
        continue;
      }
      const size_t comma = w[k].find(',');
      int x = 0, y = 0;
      if (comma == std::string_view::npos || !ParseInt(w[k].substr(0, comma), x) ||
          !ParseInt(w[k].substr(comma + 1), y))
        return fail("bad point");
      strokes.back().push_back({x + originX, y + originY});
    }
    // This also leaves a code without points, such as "C 32", with no strokes at all.
    if (strokes.back().empty()) strokes.pop_back();
    // A second line for the same code replaces the first.
    font.glyphs[static_cast<size_t>(code)] = std::move(strokes);
  }
  error = header ? "cut short: no end line" : "empty";
  font = StrokeFont{};
  return false;
}

bool LoadStrokeFont(const std::string& path, StrokeFont& font, std::string& error) {
  font = StrokeFont{};
  // The kit is given DOS names (C:\...\DEFFONT.GLF, in upper case): the
  // host file is found ignoring case, as every lookup of a DOS name is.
  const std::string host = dos::HostPath(path);
  std::ifstream in(host, std::ios::binary);
  if (host.empty() || !in) {
    error = "does not open";
    return false;
  }
  // One byte more than a font may have tells a file that is too large,
  // without reading the rest of it.
  std::string text(kMaxFontBytes + 1, '\0');
  // A file shorter than the buffer sets the stream's eof and fail flags, which is the normal case.
  // The count gives its true length, and only bad() tells of a read error.
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  text.resize(static_cast<size_t>(in.gcount()));
  if (in.bad()) {
    error = "cannot be read";
    return false;
  }
  if (text.size() > kMaxFontBytes) {
    error = "is larger than " + std::to_string(kMaxFontBytes / 1024) + " KB";
    return false;
  }
  if (ParseStrokeFont(text, font, error)) return true;
  error = "is damaged (" + error + ")";
  return false;
}

// An unknown direction leaves the whole style as it was, while a size below 1 becomes 1. The
// number is only stored here: DrawText draws with the loaded font whatever it is.
void PageSetTextStyle(int font, int direction, int size) {
  if (direction != 0 && direction != 1) return;
  page.fontNumber = font;
  page.direction = direction;
  page.textSize = size < 1 ? 1 : size;
}

void PageGetUserCharSize(int& xMul, int& xDiv, int& yMul, int& yDiv) {
  xMul = page.xMul;
  xDiv = page.xDiv;
  yMul = page.yMul;
  yDiv = page.yDiv;
}

// One bad value refuses all four. A divisor of 0 would break the unit computation; a multiplier of
// 0 is allowed and flattens the text.
void PageSetUserCharSize(int xMul, int xDiv, int yMul, int yDiv) {
  if (xMul < 0 || yMul < 0 || xDiv < 1 || yDiv < 1) return;
  page.xMul = xMul;
  page.xDiv = xDiv;
  page.yMul = yMul;
  page.yDiv = yDiv;
}

// Measured along the writing direction, so for vertical text it is the height taken up. Five
// characters of a cell 8 by 10 at size 20 with factors of 1 give 5 * 8 * 2 = 80 dots.
int PageTextWidth(std::string_view text) {
  if (!page.open || page.font.cellHeight <= 0) return 0;
  return static_cast<int>(std::lround(static_cast<double>(text.size()) * page.font.cellWidth * AlongUnit()));
}

// Only horizontal, left-justified text moves the current position, so that the next call carries
// on where this one ended.
void PageOutText(std::string_view text) {
  DrawText(page.cpx, page.cpy, text);
  if (page.direction == 0 && page.horiz == 0) page.cpx += PageTextWidth(text);
}

void PageOutTextXY(int x, int y, std::string_view text) { DrawText(x, y, text); }

}  // namespace prn
