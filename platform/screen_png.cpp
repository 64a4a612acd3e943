// Drawing the text screen's cells into a picture (screen_png.h).
#include "platform/screen_png.h"

#include "platform/graph_png.h"
#include "platform/screen_font.h"

namespace con::png {

std::vector<Cell> ScreenCells() {
  std::vector<Cell> cells;
  cells.reserve(static_cast<size_t>(kColumns) * kRows);
  // CellAt counts from 1, so cell (x, y) lands at index (y - 1) * kColumns + x - 1, the order in
  // which ScreenPicture reads the list.
  for (int y = 1; y <= kRows; ++y)
    for (int x = 1; x <= kColumns; ++x) cells.push_back(CellAt(x, y));
  return cells;
}

std::vector<uint8_t> ScreenPicture(const std::vector<Cell>& cells, int cursorX, int cursorY) {
  std::vector<uint8_t> pixels(static_cast<size_t>(kScreenWidth) * kScreenHeight, 0);
  // A list of any other size gives a picture of index 0 throughout; indexing a shorter one below
  // would run past its end.
  if (cells.size() != static_cast<size_t>(kColumns) * kRows) return pixels;
  for (int row = 0; row < kRows; ++row) {
    for (int col = 0; col < kColumns; ++col) {
      const Cell& cell = cells[static_cast<size_t>(row) * kColumns + col];
      const font::Glyph& glyph = font::GlyphOf(cell.ch);
      const auto fg = static_cast<uint8_t>(cell.Foreground());
      const auto bg = static_cast<uint8_t>(cell.Background());
      // The loops count from 0 and the cursor from 1, so a cursor of 0 matches no cell.
      const bool cursor = col + 1 == cursorX && row + 1 == cursorY;
      for (int gy = 0; gy < font::kGlyphHeight; ++gy) {
        const bool underline = cursor && gy >= font::kGlyphHeight - 2;
        // Cell row 1, column 2, glyph row 3 starts at (16 + 3) * 640 + 16 = 12176.
        uint8_t* out = pixels.data() + (static_cast<size_t>(row) * font::kGlyphHeight + gy) * kScreenWidth +
                       static_cast<size_t>(col) * font::kGlyphWidth;
        for (int gx = 0; gx < font::kGlyphWidth; ++gx)
          out[gx] = underline || (glyph[gy] & (0x80 >> gx)) != 0 ? fg : bg;
      }
    }
  }
  return pixels;
}

bool WriteScreenPng(const std::string& path, const std::vector<Cell>& cells, int cursorX, int cursorY) {
  // Checked here as well, since ScreenPicture would return a blank picture and that would be
  // written as a success.
  if (cells.size() != static_cast<size_t>(kColumns) * kRows) return false;
  return gfx::png::WritePalettePng(path, kScreenWidth, kScreenHeight, ScreenPicture(cells, cursorX, cursorY));
}

}  // namespace con::png
