// Frame diff to ANSI terminal output.
#include "platform/console_render.h"

#include <array>

#include "platform/cp437.h"

namespace con::render {

namespace {

// DOS colour number (blue 1, green 2, cyan 3, red 4, ...) to ANSI (red 1,
// green 2, yellow 3, blue 4, ...).
constexpr std::array<int, 8> kAnsiColour = {0, 4, 2, 6, 1, 5, 3, 7};

void AppendNumber(std::string& out, int n) { out += std::to_string(n); }

void MoveTo(std::string& out, int x, int y) {
  out += "\x1b[";
  AppendNumber(out, y);
  out += ';';
  AppendNumber(out, x);
  out += 'H';
}

}  // namespace

std::string AttrSequence(uint8_t attr) {
  const int fg = attr & 0x0F;
  const int bg = (attr >> 4) & 0x07;
  std::string out = "\x1b[0;";
  if (attr & 0x80) out += "5;";
  AppendNumber(out, (fg < 8 ? 30 : 90) + kAnsiColour[static_cast<size_t>(fg & 7)]);
  out += ';';
  AppendNumber(out, 40 + kAnsiColour[static_cast<size_t>(bg)]);
  out += 'm';
  return out;
}

std::string RenderFrame(const detail::Frame& shown, int shownX, int shownY,
                        const detail::Frame& next, int x, int y, bool full) {
  std::string out;
  if (full) out += "\x1b[?25l\x1b[0m\x1b[2J";
  int lastAttr = -1;
  for (int row = 0; row < kRows; ++row) {
    int at = -1;  // column where the terminal's cursor stands after the last cell sent
    for (int col = 0; col < kColumns; ++col) {
      const Cell& cell = next[static_cast<size_t>(row)][static_cast<size_t>(col)];
      const Cell& old = shown[static_cast<size_t>(row)][static_cast<size_t>(col)];
      if (!full && cell.ch == old.ch && cell.attr == old.attr) continue;
      if (out.empty()) out += "\x1b[?25l";  // no flicker of the cursor while cells change
      if (at != col) MoveTo(out, col + 1, row + 1);
      if (cell.attr != lastAttr) {
        out += AttrSequence(cell.attr);
        lastAttr = cell.attr;
      }
      cp437::AppendUtf8(out, cp437::ToUnicode(cell.ch));
      at = col + 1;
    }
  }
  if (out.empty() && x == shownX && y == shownY) return out;
  MoveTo(out, x, y);
  out += "\x1b[?25h";
  return out;
}

}  // namespace con::render
