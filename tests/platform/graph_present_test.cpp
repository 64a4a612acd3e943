// Showing the frame: where the view stands in the terminal, the sixel image
// chafa makes (decoded back with sixel2png and compared with the frame), the
// PNG files of the views (read back with libpng) and their numbering.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/graph.h"
#include "platform/graph_png.h"
#include "platform/graph_present.h"
#include "platform/headless.h"
#include "support/file_size_limit.h"
#include "support/png_image.h"
#include "support/temp_dir.h"
#include "support/unprivileged.h"

namespace {

namespace fs = std::filesystem;
using gfx::present::Mode;
using testsupport::Image;
using testsupport::ReadPng;

// Sixteen blocks of 160 x 120, one in each colour, drawn as lines.
void DrawColourBlocks() {
  for (int c = 0; c < 16; ++c) {
    gfx::SetColor(c);
    const int x0 = (c % 4) * 160, y0 = (c / 4) * 120;
    for (int y = y0; y < y0 + 120; ++y) gfx::Line(x0, y, x0 + 159, y);
  }
}

void StartGraphics() {
  int driver = gfx::kDetect, mode = 0;
  gfx::InitGraph(driver, mode, "");
  ASSERT_EQ(gfx::GraphResult(), gfx::grOk);
}

// Each colour channel within tol.
bool Near(uint32_t a, uint32_t b, int tol) {
  for (int shift : {16, 8, 0}) {
    if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) >
        tol) {
      return false;
    }
  }
  return true;
}

TEST(GraphPlacement, TheViewFillsTheTerminalCentredWithItsShapeKept) {
  struct Case {
    Mode mode;
    int columns, rows, cellW, cellH;
    int left, top, width, height;
  };
  const Case cases[] = {
      // 80 x 25 cells twice as high as wide: 25 rows are 50 units high,
      // 4:3 of that is 66.7 columns.
      {Mode::kSymbols, 80, 25, 0, 0, 7, 0, 66, 25},
      // A wide terminal of 10 x 20 pixel cells: height decides (49 rows
      // of 20 pixels, the last row kept free), 980 * 4 / 3 = 1306 pixels.
      {Mode::kSixel, 200, 50, 10, 20, 35, 0, 130, 49},
      // A tall terminal: width decides, 800 pixels wide, 600 high (37
      // whole rows), centred in the 79 rows above the free one.
      {Mode::kKitty, 100, 80, 8, 16, 0, 21, 100, 37},
  };
  for (const Case& c : cases) {
    const auto p = gfx::present::PlaceView(c.mode, c.columns, c.rows, c.cellW, c.cellH);
    EXPECT_EQ(p.left, c.left) << c.columns << "x" << c.rows;
    EXPECT_EQ(p.top, c.top) << c.columns << "x" << c.rows;
    EXPECT_EQ(p.columns, c.width) << c.columns << "x" << c.rows;
    EXPECT_EQ(p.rows, c.height) << c.columns << "x" << c.rows;
  }
}

// A sixel view stays within the largest image the terminal shows (xterm
// as a VT340 shows nothing of a larger one), 4:3 kept; other modes have no
// such limit.
TEST(GraphPresent, ASixelViewFitsTheTerminalsSixelLimit) {
  using gfx::present::PixelLimit;
  struct Case {
    int columns, rows, cellW, cellH;
    PixelLimit limit;
  };
  const Case cases[] = {
      {100, 51, 10, 16, {800, 480}},  // a window 800 pixels tall
      {200, 60, 10, 20, {1000, 1000}},
      {80, 25, 8, 16, {400, 2000}},  // the width limits
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.columns << "x" << c.rows << " limit " << c.limit.width << "x"
                                    << c.limit.height);
    const auto p = gfx::present::PlaceView(Mode::kSixel, c.columns, c.rows, c.cellW, c.cellH, c.limit);
    EXPECT_LE(p.columns * c.cellW, c.limit.width);
    EXPECT_LE(p.rows * c.cellH, c.limit.height);
    // The largest 4:3 area within both, to a cell.
    const double w = std::min({double(c.columns) * c.cellW, double(c.limit.width),
                               (double(c.rows - 1) * c.cellH) * 4 / 3, double(c.limit.height) * 4 / 3});
    EXPECT_GE(p.columns * c.cellW, w - 2 * c.cellW);
    EXPECT_NEAR(double(p.columns * c.cellW) / (p.rows * c.cellH), 4.0 / 3.0, 0.1);
    const auto unlimited = gfx::present::PlaceView(Mode::kKitty, c.columns, c.rows, c.cellW, c.cellH, c.limit);
    EXPECT_EQ(unlimited.columns, gfx::present::PlaceView(Mode::kKitty, c.columns, c.rows, c.cellW, c.cellH).columns);
  }
  // The image sent is within the limit: its raster attributes say its size.
  con::headless::Start();
  StartGraphics();
  DrawColourBlocks();
  const std::string out = gfx::present::RenderView(Mode::kSixel, 100, 51, 10, 16, {800, 480});
  gfx::CloseGraph();
  const size_t raster = out.find('"');
  ASSERT_NE(raster, std::string::npos);
  int pan = 0, pad = 0, width = 0, height = 0;
  ASSERT_EQ(std::sscanf(out.c_str() + raster, "\"%d;%d;%d;%d", &pan, &pad, &width, &height), 4);
  EXPECT_LE(width, 800);
  EXPECT_LE(height, 480);
  EXPECT_GE(width, 600);
}

TEST(GraphPresent, ModesAreNamedAsTheEnvironmentNamesThem) {
  Mode m = Mode::kSymbols;
  EXPECT_TRUE(gfx::present::ParseMode("sixel", m));
  EXPECT_EQ(m, Mode::kSixel);
  EXPECT_TRUE(gfx::present::ParseMode("kitty", m));
  EXPECT_EQ(m, Mode::kKitty);
  EXPECT_TRUE(gfx::present::ParseMode("iterm", m));
  EXPECT_EQ(m, Mode::kIterm);
  EXPECT_TRUE(gfx::present::ParseMode("symbols", m));
  EXPECT_EQ(m, Mode::kSymbols);
  EXPECT_FALSE(gfx::present::ParseMode("ascii", m));
  EXPECT_EQ(m, Mode::kSymbols);
}

TEST(GraphPresent, SixelImageDecodesToTheFrameAtReducedSize) {
  if (std::system("command -v sixel2png >/dev/null 2>&1") != 0) GTEST_SKIP() << "no sixel2png";
  testsupport::TempDir dir;
  con::headless::Start();
  StartGraphics();
  DrawColourBlocks();
  // 80 x 25 cells of 8 x 16 pixels: 24 rows of 16 = 384 pixels high, 512 wide.
  const std::string out = gfx::present::RenderView(Mode::kSixel, 80, 25, 8, 16);
  gfx::CloseGraph();
  const size_t begin = out.find("\x1bP");
  const size_t end = out.find("\x1b\\", begin);
  ASSERT_NE(begin, std::string::npos);
  ASSERT_NE(end, std::string::npos);
  // The image starts at the top of the placement, centred: column 9, row 1.
  EXPECT_NE(out.rfind("\x1b[1;9H", begin), std::string::npos);
  testsupport::WriteFile(dir.Path("view.six"), out.substr(begin, end + 2 - begin));
  ASSERT_EQ(std::system(("sixel2png -i " + dir.Path("view.six") + " -o " + dir.Path("view.png") +
                         " 2>/dev/null")
                            .c_str()),
            0);
  const Image image = ReadPng(dir.Path("view.png"));
  ASSERT_EQ(image.width, 512);
  ASSERT_GE(image.height, 384);
  // The middle of each block shows its colour (sixel colours are given in
  // percent, so a channel may be off by a few steps).
  for (int c = 0; c < 16; ++c) {
    const int x = ((c % 4) * 160 + 80) * 512 / 640, y = ((c / 4) * 120 + 60) * 384 / 480;
    EXPECT_TRUE(Near(image.At(x, y), gfx::kPalette[static_cast<size_t>(c)], 4))
        << "colour " << c << " shows as " << std::hex << image.At(x, y);
  }
  // Over the whole image, nearly every pixel is the colour of the frame
  // pixel it stands for (only the block edges may blend).
  int wrong = 0;
  for (int y = 0; y < 384; ++y) {
    for (int x = 0; x < 512; ++x) {
      const int colour = gfx::ShownColour(x * 640 / 512, y * 480 / 384);
      wrong += !Near(image.At(x, y), gfx::kPalette[static_cast<size_t>(colour)], 4);
    }
  }
  EXPECT_LT(wrong, 512 * 384 / 50);
}

TEST(GraphPresent, KittyAndItermImagesUseTheirOwnProtocols) {
  con::headless::Start();
  StartGraphics();
  DrawColourBlocks();
  const std::string kitty = gfx::present::RenderView(Mode::kKitty, 80, 25, 8, 16);
  const std::string iterm = gfx::present::RenderView(Mode::kIterm, 80, 25, 8, 16);
  gfx::CloseGraph();
  EXPECT_NE(kitty.find("\x1b_G"), std::string::npos);
  EXPECT_EQ(kitty.find("\x1bP"), std::string::npos);
  EXPECT_NE(iterm.find("\x1b]1337;File="), std::string::npos);
}

// Symbol mode writes the picture in cells: every character is a block
// symbol or one of the texts; on the Linux console only the half blocks of
// its font are used.
TEST(GraphPresent, SymbolsAreBlocksAndTheTextsCharacters) {
  con::headless::Start();
  StartGraphics();
  gfx::SetBkColor(1);
  gfx::SetColor(15);
  gfx::Rectangle(100, 100, 500, 400);
  gfx::Line(100, 100, 500, 400);
  gfx::SetColor(14);
  gfx::OutTextXY(200, 420, "Qz");
  const char* term = std::getenv("TERM");
  const std::string saved = term ? term : "";
  std::u32string allowed[2];
  for (int linux = 0; linux < 2; ++linux) {
    setenv("TERM", linux ? "linux" : "xterm-256color", 1);
    std::string out = gfx::present::RenderView(Mode::kSymbols, 80, 25, 0, 0);
    // Drop the control sequences, keep what is shown.
    std::string shown;
    for (size_t i = 0; i < out.size(); ++i) {
      if (out[i] == '\x1b') {
        while (i < out.size() && !std::isalpha(static_cast<unsigned char>(out[i])) ) ++i;
        if (i < out.size() && out[i] == '[') ++i;
        while (i < out.size() && !std::isalpha(static_cast<unsigned char>(out[i]))) ++i;
        continue;
      }
      shown += out[i];
    }
    EXPECT_NE(shown.find("Qz"), std::string::npos) << linux;
    std::set<std::string> symbols;
    for (size_t i = 0; i < shown.size();) {
      const auto b = static_cast<unsigned char>(shown[i]);
      const size_t len = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
      symbols.insert(shown.substr(i, len));
      i += len;
    }
    symbols.erase("Q");
    symbols.erase("z");
    symbols.erase(" ");
    const std::set<std::string> half = {"\u2580", "\u2584", "\u2588"};
    const std::set<std::string> blocks = {"\u2580", "\u2584", "\u2588", "\u258C", "\u2590",
                                          "\u2596", "\u2597", "\u2598", "\u2599", "\u259A",
                                          "\u259B", "\u259C", "\u259D", "\u259E", "\u259F"};
    EXPECT_FALSE(symbols.empty()) << linux << shown;
    for (const auto& sym : symbols) {
      EXPECT_TRUE((linux ? half : blocks).count(sym)) << linux << " shows " << sym;
    }
  }
  if (term) {
    setenv("TERM", saved.c_str(), 1);
  } else {
    unsetenv("TERM");
  }
  gfx::CloseGraph();
}

class GraphPng : public ::testing::Test {
 protected:
  void SetUp() override { setenv("ESTIMO_GRAPH_PNG", dir_.Host().c_str(), 1); }
  void TearDown() override {
    unsetenv("ESTIMO_GRAPH_PNG");
    gfx::CloseGraph();
  }
  // One view: graphics opened, drawn, shown while the program waits for a
  // key, closed.
  static void View(int bk) {
    con::headless::Start(con::headless::Text("x"));
    StartGraphics();
    gfx::SetBkColor(bk);
    DrawColourBlocks();
    gfx::SetColor(15);
    gfx::OutTextXY(10, 10, "PNG");
    con::ReadKey();
  }
  testsupport::TempDir dir_{false};
};

TEST_F(GraphPng, EachViewIsWrittenAsAPngEqualToTheFrame) {
  View(1);
  const Image image = ReadPng(dir_.Path("graph-001.png"));
  ASSERT_EQ(image.width, gfx::kWidth);
  ASSERT_EQ(image.height, gfx::kHeight);
  EXPECT_TRUE(image.colourMapped);
  int wrong = 0;
  for (int y = 0; y < gfx::kHeight; ++y) {
    for (int x = 0; x < gfx::kWidth; ++x) {
      wrong += image.At(x, y) != gfx::kPalette[static_cast<size_t>(gfx::ShownColour(x, y))];
    }
  }
  EXPECT_EQ(wrong, 0);
  // The block of colour 0 shows the background, blue.
  EXPECT_EQ(image.At(80, 60), gfx::kPalette[1]);
  gfx::CloseGraph();
  View(0);
  EXPECT_TRUE(fs::exists(dir_.Path("graph-002.png")));
  EXPECT_EQ(ReadPng(dir_.Path("graph-002.png")).At(80, 60), gfx::kPalette[0]);
  EXPECT_FALSE(fs::exists(dir_.Path("graph-003.png")));
}

TEST_F(GraphPng, NumberingGoesOnFromTheHighestThere) {
  testsupport::WriteFile(dir_.Path("graph-041.png"), "x");
  testsupport::WriteFile(dir_.Path("graph-7.png"), "x");
  testsupport::WriteFile(dir_.Path("graph-999x.png"), "x");
  testsupport::WriteFile(dir_.Path("other-500.png"), "x");
  EXPECT_EQ(gfx::png::NextPngPath(dir_.Host()), dir_.Path("graph-042.png"));
  View(1);
  EXPECT_TRUE(fs::exists(dir_.Path("graph-042.png")));
  EXPECT_EQ(ReadPng(dir_.Path("graph-042.png")).width, gfx::kWidth);
  testsupport::WriteFile(dir_.Path("graph-1200.png"), "x");
  EXPECT_EQ(gfx::png::NextPngPath(dir_.Host()), dir_.Path("graph-1201.png"));
}

TEST_F(GraphPng, NothingIsWrittenWithoutTheVariableOrToADirectoryThatIsNone) {
  unsetenv("ESTIMO_GRAPH_PNG");
  View(1);
  EXPECT_TRUE(fs::is_empty(dir_.Host()));
  gfx::CloseGraph();
  std::string reason;
  EXPECT_FALSE(gfx::png::WritePng(dir_.Path("no/such/dir/graph-001.png"), gfx::Frame(), 1, &reason));
  EXPECT_EQ(reason, "path not found");
}

// A PNG goes beside the old one and is renamed over it when whole: a write
// that fails (a full disk, here a file size limit) leaves the old picture as
// it was and nothing beside it.
TEST_F(GraphPng, APngReplacesTheOldFileWholeOrNotAtAll) {
  con::headless::Start();
  StartGraphics();
  DrawColourBlocks();
  const std::string path = dir_.Path("graph-001.png");
  testsupport::WriteFile(path, "old picture");
  EXPECT_EQ(testsupport::WithFileSizeLimit(100, [&] {
              std::string reason;
              return !gfx::png::WritePng(path, gfx::Frame(), 1, &reason) && reason == "disk write error" ? 0 : 1;
            }),
            0);
  EXPECT_EQ(testsupport::ReadFile(path), "old picture");
  int entries = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir_.Host())) ++entries;
  EXPECT_EQ(entries, 1);
  std::string reason;
  EXPECT_TRUE(gfx::png::WritePng(path, gfx::Frame(), 1, &reason)) << reason;
  EXPECT_EQ(ReadPng(path).width, gfx::kWidth);
}

// A folder that does not exist, or may not be written, is said on the
// view's bottom row, once, however often the view is shown or changes.
TEST_F(GraphPng, AFolderThatCannotTakeThePngIsSaidOnceOnTheView) {
  struct Case { std::string dir, line; };
  const std::string missing = dir_.Path("no-such-folder");
  fs::create_directory(dir_.Path("locked"));
  testsupport::OpenToEveryone(dir_.Host());
  ::chmod(dir_.Path("locked").c_str(), 0555);
  const Case cases[] = {
      {missing, "No PNG written: folder " + missing + " does not exist"},
      {dir_.Path("locked"), "No PNG written: folder " + dir_.Path("locked") + " cannot be written"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dir);
    setenv("ESTIMO_GRAPH_PNG", c.dir.c_str(), 1);
    EXPECT_TRUE(testsupport::AsUnprivileged([&] {
      con::headless::Start(con::headless::Text("xyz"));
      StartGraphics();
      DrawColourBlocks();
      con::ReadKey();
      int said = 0;
      bool bottom = false;
      for (const gfx::TextItem& t : gfx::TextItems()) {
        if (t.text != c.line) continue;
        ++said;
        bottom = t.bottom == gfx::kHeight - 1 && t.left == 0;
      }
      // The view changes and takes another line on its bottom row (as a
      // print says its result): it is shown again, and the PNG's line does
      // not come back over the other.
      gfx::SetColor(15);
      gfx::Line(0, 0, 100, 100);
      gfx::WriteStatusLine("ANOTHER LINE");
      con::ReadKey();
      con::ReadKey();
      const bool kept = gfx::TextItems().back().text == "ANOTHER LINE";
      gfx::CloseGraph();
      return said == 1 && bottom && kept;
    }));
  }
  ::chmod(dir_.Path("locked").c_str(), 0755);
  EXPECT_TRUE(fs::is_empty(dir_.Path("locked")));
}

}  // namespace

namespace {

// A picture of the view's own: one colour, and the sizes it was asked for.
struct Source {
  std::vector<std::pair<int, int>> asked;
  gfx::present::PictureSource Make() {
    return [this](int w, int h) {
      asked.emplace_back(w, h);
      std::vector<uint8_t> rgba(static_cast<size_t>(w) * h * 4);
      for (size_t i = 0; i < rgba.size(); i += 4) {
        rgba[i] = 0x12;
        rgba[i + 1] = 0x34;
        rgba[i + 2] = 0x56;
        rgba[i + 3] = 0xFF;
      }
      return rgba;
    };
  }
};

}  // namespace

// A picture source is drawn at the placement's own pixels in the pixel
// modes (the cell size the terminal tells, times the cells), at its fixed
// size when the terminal tells none, and not at all in symbol mode.
TEST(PictureSource, PixelModesAskItAtThePlacementsPixels) {
  con::headless::Start();
  StartGraphics();
  Source source;
  gfx::present::SetPictureSource(source.Make());
  EXPECT_TRUE(gfx::present::HasPictureSource());
  const gfx::present::Placement p = gfx::present::PlaceView(Mode::kSixel, 100, 40, 10, 20);
  const std::string sixel = gfx::present::RenderView(Mode::kSixel, 100, 40, 10, 20);
  ASSERT_EQ(source.asked.size(), 1u);
  EXPECT_EQ(source.asked[0], std::make_pair(p.columns * 10, p.rows * 20));
  EXPECT_NE(sixel.find("\x1bP"), std::string::npos);  // a sixel image
  gfx::present::RenderView(Mode::kKitty, 100, 40, 0, 0);
  ASSERT_EQ(source.asked.size(), 2u);
  EXPECT_EQ(source.asked[1], std::make_pair(gfx::present::kSourceWidth, gfx::present::kSourceHeight));
  gfx::present::RenderView(Mode::kSymbols, 100, 40, 10, 20);
  EXPECT_EQ(source.asked.size(), 2u);
  gfx::CloseGraph();
  EXPECT_FALSE(gfx::present::HasPictureSource());
}

TEST_F(GraphPng, AViewWithAPictureSourceIsWrittenAsThatPicture) {
  con::headless::Start(con::headless::Text("x"));
  StartGraphics();
  DrawColourBlocks();
  Source source;
  gfx::present::SetPictureSource(source.Make());
  con::ReadKey();
  const Image image = ReadPng(dir_.Path("graph-001.png"));
  ASSERT_EQ(image.width, gfx::present::kSourceWidth);
  ASSERT_EQ(image.height, gfx::present::kSourceHeight);
  EXPECT_FALSE(image.colourMapped);
  EXPECT_EQ(image.At(0, 0), 0x123456u);
  EXPECT_EQ(image.At(image.width - 1, image.height - 1), 0x123456u);
}
