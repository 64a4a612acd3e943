// The graphics library on the headless console: detection and results,
// viewports and the current position, lines (both ends, clipping on and
// off), rectangles, colours and the background.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/console_screen.h"
#include "platform/graph.h"
#include "platform/headless.h"

namespace {

using Pixel = std::pair<int, int>;

class GraphTest : public ::testing::Test {
 protected:
  void SetUp() override {
    con::headless::Start();
    int driver = gfx::kDetect, mode = 0;
    gfx::InitGraph(driver, mode, "");
    ASSERT_EQ(gfx::GraphResult(), gfx::grOk);
  }
  void TearDown() override { gfx::CloseGraph(); }

  // Every pixel of the frame that is not the background value 0.
  static std::set<Pixel> Drawn() {
    std::set<Pixel> drawn;
    const auto& f = gfx::Frame();
    for (int y = 0; y < gfx::kHeight; ++y) {
      for (int x = 0; x < gfx::kWidth; ++x) {
        if (f[static_cast<size_t>(y) * gfx::kWidth + x] != 0) drawn.insert({x, y});
      }
    }
    return drawn;
  }
};

// The ideal line's pixels, one per step along the longer axis: the pixel
// nearest the exact line, a tie going towards the end point (computed in
// floating point, apart from the library's integer steps).
std::vector<Pixel> ReferenceLine(long x0, long y0, long x1, long y1) {
  std::vector<Pixel> pixels;
  const long dx = x1 - x0, dy = y1 - y0;
  const long n = std::max(std::labs(dx), std::labs(dy));
  for (long i = 0; i <= n; ++i) {
    auto near = [&](long start, long d) {
      // i * |d| / n, exact whenever it is a half (so ties are seen as ties).
      const long double exact =
          n == 0 ? 0.0L : static_cast<long double>(i * std::labs(d)) / static_cast<long double>(n);
      const long step = static_cast<long>(std::floor(exact + 0.5L));
      return start + (d < 0 ? -step : step);
    };
    pixels.push_back({static_cast<int>(near(x0, dx)), static_cast<int>(near(y0, dy))});
  }
  return pixels;
}

std::set<Pixel> Inside(const std::vector<Pixel>& pixels, int x1, int y1, int x2, int y2) {
  std::set<Pixel> in;
  for (auto [x, y] : pixels) {
    if (x >= x1 && x <= x2 && y >= y1 && y <= y2) in.insert({x, y});
  }
  return in;
}

TEST_F(GraphTest, DetectsTheVgaHighModeOnTheHeadlessConsole) {
  int driver = -5, mode = -5;
  gfx::DetectGraph(driver, mode);
  EXPECT_EQ(driver, gfx::kVga);
  EXPECT_EQ(mode, gfx::kVgaHi);
  int low = 0, high = 0;
  gfx::GetModeRange(driver, low, high);
  EXPECT_EQ(high, gfx::kVgaHi);
  EXPECT_LE(low, high);
  EXPECT_EQ(gfx::GetMaxX(), 639);
  EXPECT_EQ(gfx::GetMaxY(), 479);
  EXPECT_TRUE(gfx::GraphActive());
}

TEST_F(GraphTest, ResultCodesAreKeptUntilReadAndHaveMessagesOfTheirOwn) {
  gfx::SetGraphMode(7);
  EXPECT_EQ(gfx::GraphResult(), gfx::grInvalidMode);
  EXPECT_EQ(gfx::GraphResult(), gfx::grOk);  // reading resets it
  gfx::SetViewPort(10, 10, 5, 5, true);
  EXPECT_EQ(gfx::GraphResult(), gfx::grError);
  int driver = gfx::kVga, mode = 0;  // VGA has only its high mode here
  gfx::InitGraph(driver, mode, "");
  EXPECT_EQ(gfx::GraphResult(), gfx::grInvalidMode);
  EXPECT_TRUE(gfx::GraphActive());  // the running graphics stay
  gfx::CloseGraph();
  gfx::SetGraphMode(gfx::kVgaHi);
  EXPECT_EQ(gfx::GraphResult(), gfx::grNoInitGraph);
  driver = gfx::kVga;
  mode = gfx::kVgaHi;
  gfx::InitGraph(driver, mode, "");
  EXPECT_EQ(gfx::GraphResult(), gfx::grOk);
  std::set<std::string> messages;
  for (int code : {gfx::grOk, gfx::grNoInitGraph, gfx::grNotDetected, gfx::grInvalidMode,
                   gfx::grError, -99}) {
    const std::string text = gfx::GraphErrorMsg(code);
    EXPECT_FALSE(text.empty()) << code;
    messages.insert(text);
  }
  EXPECT_EQ(messages.size(), 6u);
}

TEST(GraphDetect, WithoutAScreenGraphicsDoNotStart) {
  con::headless::Start();
  con::detail::ActiveBackend() = con::detail::Backend::kNone;
  int driver = gfx::kDetect, mode = 0;
  gfx::InitGraph(driver, mode, "");
  const int result = gfx::GraphResult();
  con::headless::Start();
  EXPECT_EQ(result, gfx::grNotDetected);
  EXPECT_LT(driver, 0);
  EXPECT_FALSE(gfx::GraphActive());
  EXPECT_NE(gfx::GraphErrorMsg(result).find("80 x 25"), std::string::npos);
}

TEST_F(GraphTest, InitGraphClearsAndResetsEverything) {
  gfx::SetColor(4);
  gfx::SetBkColor(2);
  gfx::SetViewPort(10, 10, 100, 100, false);
  gfx::Line(0, 0, 50, 50);
  int driver = gfx::kDetect, mode = 0;
  gfx::InitGraph(driver, mode, "");
  EXPECT_TRUE(Drawn().empty());
  EXPECT_EQ(gfx::GetColor(), 15);
  EXPECT_EQ(gfx::GetBkColor(), 0);
  EXPECT_TRUE(gfx::TextItems().empty());
  gfx::PutPixel(0, 0, 3);
  EXPECT_EQ(gfx::ShownColour(0, 0), 3);  // the viewport is the whole frame again
}

TEST_F(GraphTest, LinesHaveBothEndsAndTheReferencePixels) {
  struct Case {
    int x0, y0, x1, y1;
  };
  const Case cases[] = {
      {10, 10, 10, 10},   {0, 0, 639, 479},   {639, 0, 0, 479},  {5, 100, 600, 100},
      {300, 5, 300, 470}, {20, 30, 27, 200},  {400, 300, 13, 290}, {100, 100, 103, 101},
      {50, 60, 40, 20},   {0, 479, 639, 478},
  };
  for (const Case& c : cases) {
    gfx::ClearViewPort();
    gfx::Line(c.x0, c.y0, c.x1, c.y1);
    const auto ref = ReferenceLine(c.x0, c.y0, c.x1, c.y1);
    const std::set<Pixel> expected(ref.begin(), ref.end());
    const auto drawn = Drawn();
    EXPECT_EQ(drawn, expected) << c.x0 << "," << c.y0 << " " << c.x1 << "," << c.y1;
    EXPECT_TRUE(drawn.count({c.x0, c.y0}) && drawn.count({c.x1, c.y1}));
    // Every pixel lies within half a pixel of the exact line.
    for (auto [x, y] : drawn) {
      const double len = std::hypot(c.x1 - c.x0, c.y1 - c.y0);
      if (len == 0) continue;
      const double dist =
          std::fabs((c.y1 - c.y0) * (x - c.x0) - (c.x1 - c.x0) * (y - c.y0)) / len;
      EXPECT_LE(dist, 0.5 + 1e-9) << x << "," << y;
    }
  }
}

TEST_F(GraphTest, LineToDrawsFromTheCurrentPositionAndMovesIt) {
  gfx::MoveTo(10, 20);
  gfx::LineTo(30, 20);
  EXPECT_EQ(gfx::GetX(), 30);
  EXPECT_EQ(gfx::GetY(), 20);
  gfx::LineTo(30, 40);
  const auto drawn = Drawn();
  EXPECT_EQ(drawn.size(), 21u + 20u);
  EXPECT_TRUE(drawn.count({10, 20}) && drawn.count({30, 20}) && drawn.count({30, 40}));
}

TEST_F(GraphTest, ViewportCoordinatesAreRelativeToItsCorner) {
  gfx::SetViewPort(100, 50, 300, 200, true);
  EXPECT_EQ(gfx::GetX(), 0);
  EXPECT_EQ(gfx::GetY(), 0);
  gfx::SetColor(12);
  gfx::PutPixel(0, 0, 9);
  gfx::Line(10, 5, 20, 5);
  EXPECT_EQ(gfx::ShownColour(100, 50), 9);
  EXPECT_EQ(gfx::ShownColour(110, 55), 12);
  EXPECT_EQ(gfx::ShownColour(120, 55), 12);
  EXPECT_EQ(gfx::ShownColour(10, 5), 0);
  // A refused viewport leaves the old one.
  gfx::SetViewPort(-1, 0, 700, 10, true);
  EXPECT_EQ(gfx::GraphResult(), gfx::grError);
  gfx::PutPixel(1, 1, 5);
  EXPECT_EQ(gfx::ShownColour(101, 51), 5);
}

TEST_F(GraphTest, ClippingOnCutsLinesAtTheViewport) {
  const int vx1 = 100, vy1 = 50, vx2 = 300, vy2 = 200;
  struct Case {
    int x0, y0, x1, y1;  // viewport-relative
  };
  const Case cases[] = {
      {-50, 10, 250, 120},        {100, -40, 130, 300},      {-100000, 5, 100000, 140},
      {90, 70, 90000, 71000},     {-20, -20, -5, -1},        {250, 160, 150, 75},
      {-3000, 3000, 3000, -3000}, {0, 150, 200, 150},
  };
  for (const Case& c : cases) {
    gfx::SetViewPort(0, 0, gfx::kWidth - 1, gfx::kHeight - 1, true);
    gfx::ClearViewPort();
    gfx::SetViewPort(vx1, vy1, vx2, vy2, true);
    gfx::Line(c.x0, c.y0, c.x1, c.y1);
    const auto expected =
        Inside(ReferenceLine(c.x0 + vx1, c.y0 + vy1, c.x1 + vx1, c.y1 + vy1), vx1, vy1, vx2, vy2);
    const auto drawn = Drawn();
    for (auto [x, y] : drawn) {
      EXPECT_TRUE(x >= vx1 && x <= vx2 && y >= vy1 && y <= vy2) << x << "," << y;
    }
    // The visible part is exactly the part of the whole line inside.
    EXPECT_EQ(drawn, expected) << c.x0 << "," << c.y0 << " " << c.x1 << "," << c.y1;
  }
}

TEST_F(GraphTest, ClippedLinesKeepThePixelsOfTheWholeLine) {
  // The same line drawn whole and through a small viewport: the pixels
  // inside agree exactly, so clipping moves no pixel.
  gfx::Line(-700, 30, 900, 400);
  std::set<Pixel> whole;
  for (auto p : Drawn()) {
    if (p.first >= 200 && p.first <= 260 && p.second >= 100 && p.second <= 300) whole.insert(p);
  }
  gfx::ClearViewPort();
  gfx::SetViewPort(200, 100, 260, 300, true);
  gfx::Line(-900, -70, 700, 300);
  EXPECT_EQ(Drawn(), whole);
  EXPECT_FALSE(whole.empty());
}

TEST_F(GraphTest, ClippingOffDrawsBeyondTheViewportButNotBeyondTheFrame) {
  gfx::SetViewPort(100, 50, 300, 200, false);
  gfx::Line(-50, 10, 250, 10);  // from x 50 to 350 on row 60
  auto drawn = Drawn();
  EXPECT_EQ(drawn.size(), 301u);
  EXPECT_TRUE(drawn.count({50, 60}) && drawn.count({350, 60}));
  gfx::SetViewPort(0, 0, gfx::kWidth - 1, gfx::kHeight - 1, true);
  gfx::ClearViewPort();
  EXPECT_TRUE(Drawn().empty());
  gfx::SetViewPort(100, 50, 300, 200, false);
  gfx::Line(-200, 0, 700, 0);  // leaves the frame on both sides
  drawn = Drawn();
  EXPECT_EQ(drawn.size(), static_cast<size_t>(gfx::kWidth));
  // The viewport clears only its own area.
  gfx::ClearViewPort();
  drawn = Drawn();
  EXPECT_EQ(drawn.size(), static_cast<size_t>(gfx::kWidth - 201));
}

TEST_F(GraphTest, RectangleDrawsItsFourEdges) {
  gfx::SetViewPort(20, 30, 400, 400, true);
  gfx::SetColor(14);
  gfx::Rectangle(10, 20, 50, 40);
  const auto drawn = Drawn();
  EXPECT_EQ(drawn.size(), 2u * 41u + 2u * 19u);
  for (int x = 30; x <= 70; ++x) {
    EXPECT_EQ(gfx::ShownColour(x, 50), 14);
    EXPECT_EQ(gfx::ShownColour(x, 70), 14);
  }
  for (int y = 50; y <= 70; ++y) {
    EXPECT_EQ(gfx::ShownColour(30, y), 14);
    EXPECT_EQ(gfx::ShownColour(70, y), 14);
  }
  EXPECT_EQ(gfx::ShownColour(50, 60), 0);
}

TEST_F(GraphTest, BackgroundColourShowsInEveryPixelOfValueZero) {
  gfx::SetColor(15);
  gfx::Line(0, 0, 9, 0);
  gfx::SetBkColor(1);
  EXPECT_EQ(gfx::GetBkColor(), 1);
  EXPECT_EQ(gfx::ShownColour(5, 0), 15);
  EXPECT_EQ(gfx::ShownColour(5, 1), 1);
  EXPECT_EQ(gfx::ShownColour(639, 479), 1);
  // Drawing in colour 0 draws the background, whatever it becomes later.
  gfx::SetColor(0);
  gfx::Line(0, 0, 4, 0);
  EXPECT_EQ(gfx::ShownColour(2, 0), 1);
  gfx::SetBkColor(3);
  EXPECT_EQ(gfx::ShownColour(2, 0), 3);
  EXPECT_EQ(gfx::ShownColour(7, 0), 15);
  EXPECT_EQ(gfx::ShownColour(-1, 0), -1);
}

}  // namespace
