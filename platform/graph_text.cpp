// Text in the default 8 x 8 font: justification, direction, size, width,
// and the list of texts drawn (TextItems) for presenters that set them as
// characters.
//
// The justified box: horizontally, left puts the box's left edge at x,
// centre its middle (x - width / 2), right ends it just before x
// (x - width); vertically, top puts its top row at y, centre y - height / 2,
// bottom ends it just above y (y - height). For vertical text the box is one
// character high across (8 x size pixels wide) and as long as the text, and
// the text runs upwards: its first character stands at the bottom, each
// glyph turned a quarter turn anticlockwise.
#include <algorithm>
#include <bit>

#include "platform/graph_font.h"
#include "platform/graph_state.h"

namespace gfx {

using detail::graph;

namespace {

constexpr int kMaxCharSize = 10;

int Size() { return std::max(graph.text.charSize, 1); }

// Sets one glyph pixel of the given size at absolute (x, y), clipped.
void Block(int64_t x, int64_t y, int size, uint8_t c, int64_t cx1, int64_t cy1, int64_t cx2,
           int64_t cy2) {
  for (int64_t py = std::max(y, cy1); py <= std::min(y + size - 1, cy2); ++py) {
    for (int64_t px = std::max(x, cx1); px <= std::min(x + size - 1, cx2); ++px) {
      graph.frame[static_cast<size_t>(py) * kWidth + static_cast<size_t>(px)] = c;
    }
  }
}

// Draws text with its justified box's anchor at (x, y), viewport-relative.
void DrawText(int x, int y, std::string_view text) {
  if (text.empty()) return;
  const int size = Size();
  const int64_t cell = 8 * size;
  const int64_t length = cell * static_cast<int64_t>(text.size());
  const bool vertical = graph.text.direction == kVertDir;
  const int64_t boxW = vertical ? cell : length, boxH = vertical ? length : cell;
  int64_t left = int64_t{graph.vx1} + x, top = int64_t{graph.vy1} + y;
  if (graph.text.horiz == kCenterText) left -= boxW / 2;
  if (graph.text.horiz == kRightText) left -= boxW;
  if (graph.text.vert == kCenterText) top -= boxH / 2;
  if (graph.text.vert == kBottomText) top -= boxH;

  int64_t cx1 = 0, cy1 = 0, cx2 = kWidth - 1, cy2 = kHeight - 1;
  if (graph.clip) {
    cx1 = std::max<int64_t>(graph.vx1, 0);
    cy1 = std::max<int64_t>(graph.vy1, 0);
    cx2 = std::min<int64_t>(graph.vx2, kWidth - 1);
    cy2 = std::min<int64_t>(graph.vy2, kHeight - 1);
  }
  const int64_t right = left + boxW - 1, bottom = top + boxH - 1;
  if (right < cx1 || left > cx2 || bottom < cy1 || top > cy2) return;

  const auto c = static_cast<uint8_t>(graph.colour);
  if (!vertical && size == 1 && left >= cx1 && right <= cx2 && top >= cy1 && bottom <= cy2) {
    // The common case (labels, curve symbols): one pixel per glyph bit and
    // nothing to clip, so each glyph row goes straight into its frame row.
    for (size_t k = 0; k < text.size(); ++k) {
      const font::Glyph& g = font::GlyphOf(static_cast<uint8_t>(text[k]));
      const size_t x0 = static_cast<size_t>(left) + 8 * k;
      for (int r = 0; r < 8; ++r) {
        uint8_t* row = graph.frame.data() + static_cast<size_t>(top + r) * kWidth + x0;
        // Only the set bits of the row (bit 7 is column 0).
        for (unsigned bits = g[static_cast<size_t>(r)]; bits != 0; bits &= bits - 1)
          row[7 - std::countr_zero(bits)] = c;
      }
    }
  } else {
    for (size_t k = 0; k < text.size(); ++k) {
      const font::Glyph& g = font::GlyphOf(static_cast<uint8_t>(text[k]));
      for (int r = 0; r < 8; ++r) {
        for (int col = 0; col < 8; ++col) {
          if ((g[static_cast<size_t>(r)] & (0x80 >> col)) == 0) continue;
          int64_t px, py;
          if (vertical) {
            // Glyph pixel (col, r) turned anticlockwise: the glyph's top row
            // becomes its left column, its left column its bottom row.
            px = left + int64_t{r} * size;
            py = bottom + 1 - cell * static_cast<int64_t>(k + 1) + int64_t{7 - col} * size;
          } else {
            px = left + cell * static_cast<int64_t>(k) + int64_t{col} * size;
            py = top + int64_t{r} * size;
          }
          Block(px, py, size, c, cx1, cy1, cx2, cy2);
        }
      }
    }
  }
  TextItem item;
  item.left = static_cast<int>(std::clamp<int64_t>(left, -kWidth, 2 * kWidth));
  item.top = static_cast<int>(std::clamp<int64_t>(top, -kHeight, 2 * kHeight));
  item.right = static_cast<int>(std::clamp<int64_t>(right, -kWidth, 2 * kWidth));
  item.bottom = static_cast<int>(std::clamp<int64_t>(bottom, -kHeight, 2 * kHeight));
  item.colour = graph.colour;
  item.direction = graph.text.direction;
  item.horiz = graph.text.horiz;
  item.vert = graph.text.vert;
  item.clipped = graph.clip;
  item.text = std::string(text);
  graph.items.push_back(std::move(item));
  ++graph.generation;
}

}  // namespace

void SetTextJustify(int horiz, int vert) {
  if (horiz < kLeftText || horiz > kRightText || vert < kBottomText || vert > kTopText) {
    graph.result = grError;
    return;
  }
  graph.text.horiz = horiz;
  graph.text.vert = vert;
}

void SetTextStyle(int font, int direction, int size) {
  if (font != kDefaultFont || (direction != kHorizDir && direction != kVertDir) || size < 0) {
    graph.result = grError;
    return;
  }
  graph.text.direction = direction;
  graph.text.charSize = std::clamp(size, 1, kMaxCharSize);
}

TextSettings GetTextSettings() { return graph.text; }

void OutText(std::string_view text) {
  DrawText(graph.cpx, graph.cpy, text);
  if (graph.text.horiz == kLeftText && graph.text.direction == kHorizDir) {
    graph.cpx += TextWidth(text);
  }
}

void OutTextXY(int x, int y, std::string_view text) { DrawText(x, y, text); }

int TextWidth(std::string_view text) {
  return static_cast<int>(std::min<size_t>(text.size(), 1 << 20)) * 8 * Size();
}

int TextHeight(std::string_view /*text*/) { return 8 * Size(); }

std::string ShortenMiddle(std::string_view text, size_t width) {
  if (text.size() <= width) return std::string(text);
  if (width <= 3) return std::string(width, '.');
  const size_t keep = width - 3;
  return std::string(text.substr(0, keep / 2)) + "..." + std::string(text.substr(text.size() - (keep - keep / 2)));
}

std::string StatusLineText() { return graph.statusLine; }

void WriteStatusLine(std::string_view text) {
  constexpr int kRow = 8;
  constexpr int kStatusColour = 15;
  // The settings, restored below.
  struct {
    int vx1, vy1, vx2, vy2;
    bool clip;
    int cpx, cpy, colour;
    TextSettings text;
  } const saved{graph.vx1, graph.vy1, graph.vx2, graph.vy2, graph.clip, graph.cpx, graph.cpy, graph.colour, graph.text};
  SetViewPort(0, kHeight - kRow, kWidth - 1, kHeight - 1, false);
  ClearViewPort();
  graph.colour = kStatusColour;
  graph.text = TextSettings{};  // the default font at size 1
  graph.text.horiz = kLeftText;
  graph.text.vert = kTopText;
  DrawText(0, 0, text.substr(0, kStatusColumns));
  graph.statusLine = std::string(text.substr(0, kStatusColumns));
  graph.vx1 = saved.vx1;
  graph.vy1 = saved.vy1;
  graph.vx2 = saved.vx2;
  graph.vy2 = saved.vy2;
  graph.clip = saved.clip;
  graph.cpx = saved.cpx;
  graph.cpy = saved.cpy;
  graph.colour = saved.colour;
  graph.text = saved.text;
}

}  // namespace gfx
