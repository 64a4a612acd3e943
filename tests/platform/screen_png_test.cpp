// A text screen as a PNG: each cell's glyph in its foreground colour on its
// background colour, 8 x 16 pixels a cell, the cursor as a bar under its
// cell; the file written whole or not at all.
#include "platform/screen_png.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/console.h"
#include "platform/graph.h"
#include "platform/graph_png.h"
#include "platform/headless.h"
#include "platform/screen_font.h"
#include "support/png_image.h"
#include "support/temp_dir.h"

namespace {

namespace hl = con::headless;
using testsupport::ReadPng;

// The colour a pixel of cell (x, y) (1-based) should have, from the font.
uint32_t Expected(const con::Cell& cell, int gx, int gy) {
  const bool set = (con::font::GlyphOf(cell.ch)[gy] & (0x80 >> gx)) != 0;
  return gfx::kPalette[set ? cell.Foreground() : cell.Background()];
}

class ScreenPng : public ::testing::Test {
 protected:
  void SetUp() override {
    hl::Start();
    con::Window(1, 1, 80, 25);
    con::TextBackground(1);
    con::ClrScr();
    con::GotoXY(3, 2);
    con::TextColor(14);
    con::Write("A\xE8");  // A, Φ
    con::TextBackground(4);
    con::TextColor(15 + 16);  // white, blinking
    con::GotoXY(80, 24);
    con::Write("\xDC");  // ▄ at the right edge
  }
  testsupport::TempDir dir_;
};

TEST_F(ScreenPng, EveryCellIsItsGlyphInItsColours) {
  ASSERT_TRUE(con::png::WriteScreenPng(dir_.Path("s.png"), con::png::ScreenCells()));
  const auto image = ReadPng(dir_.Path("s.png"));
  ASSERT_EQ(image.width, 640);
  ASSERT_EQ(image.height, 400);
  EXPECT_TRUE(image.colourMapped);
  int wrong = 0;
  for (int y = 1; y <= 25; ++y)
    for (int x = 1; x <= 80; ++x) {
      const con::Cell cell = con::CellAt(x, y);
      for (int gy = 0; gy < 16; ++gy)
        for (int gx = 0; gx < 8; ++gx)
          wrong += image.At((x - 1) * 8 + gx, (y - 1) * 16 + gy) != Expected(cell, gx, gy);
    }
  EXPECT_EQ(wrong, 0);
  // Spot checks that do not go through the font: the blue background, the
  // yellow stroke of A's left side, the blinking block drawn lit.
  EXPECT_EQ(image.At(0, 0), gfx::kPalette[1]);
  EXPECT_EQ(image.At(16 + 1, 16 + 6), gfx::kPalette[14]);
  EXPECT_EQ(image.At(639, 23 * 16 + 15), gfx::kPalette[15]);
  EXPECT_EQ(image.At(639, 23 * 16), gfx::kPalette[4]);
}

TEST_F(ScreenPng, TheCursorIsABarUnderItsCell) {
  const auto cells = con::png::ScreenCells();
  const auto plain = con::png::ScreenPicture(cells);
  const auto shown = con::png::ScreenPicture(cells, 5, 2);  // a blank cell on blue, text colour 7
  int changed = 0;
  for (size_t i = 0; i < plain.size(); ++i) changed += plain[i] != shown[i];
  EXPECT_EQ(changed, 16) << "two rows of eight pixels";
  const size_t bar = (16 + 14) * 640 + 4 * 8;
  for (size_t i = bar; i < bar + 8; ++i) EXPECT_EQ(shown[i], cells[80 + 4].Foreground());
}

TEST_F(ScreenPng, AFileIsReplacedWholeOrLeftAsItWas) {
  testsupport::WriteFile(dir_.Path("s.png"), "old");
  ASSERT_TRUE(con::png::WriteScreenPng(dir_.Path("s.png"), con::png::ScreenCells()));
  EXPECT_EQ(ReadPng(dir_.Path("s.png")).width, 640);
  EXPECT_FALSE(con::png::WriteScreenPng(dir_.Path("none/s.png"), con::png::ScreenCells()));
  EXPECT_FALSE(con::png::WriteScreenPng(dir_.Path("s.png"), {}));
  EXPECT_EQ(ReadPng(dir_.Path("s.png")).width, 640);
  int entries = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir_.Host())) ++entries;
  EXPECT_EQ(entries, 1) << "no temporary file left beside it";
  EXPECT_FALSE(gfx::png::WritePalettePng(dir_.Path("t.png"), 2, 2, {1, 2, 3}));
}

}  // namespace
