// Round trips of the printer kit's encoders: the PCL and ESC/P streams, the
// PNG and the PDF of a drawn page are decoded by small decoders of their own
// (support/print_decoders.h, pdftoppm for the PDF) and compared dot for dot
// with the page image.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/printkit.h"
#include "support/print_decoders.h"
#include "support/temp_dir.h"

namespace prn {
namespace {

using testsupport::DotGrid;

const std::string kFontDir = std::string(ESTIMO_SOURCE_DIR) + "/share";

// A page with a frame, diagonals, a curve of short lines and text in both
// directions, so that every band and every pin sees black and white.
void DrawTestPage(int type, int mode, int orientation, double w, double h) {
  PageOpen(type, mode, orientation, false, w, h, kFontDir);
  ASSERT_EQ(PageResult(), kPageOk);
  const int mx = PageMaxX(), my = PageMaxY();
  PageSetColor(15);
  PageRectangle(0, 0, mx, my);
  PageMoveTo(0, 0);
  PageLineTo(mx, my);
  PageMoveTo(mx / 3, my);
  PageLineTo(mx, 1);
  for (int i = 0; i < 40; ++i) {
    PageMoveTo(mx * i / 40, my / 2 + (i % 7) * my / 30);
    PageLineTo(mx * (i + 1) / 40, my / 2 + ((i + 3) % 7) * my / 30);
  }
  PageSetTextStyle(0, 0, std::max(8, my / 20));
  PageSetTextJustify(0, 2);
  PageOutTextXY(mx / 10, my / 10, "Graph 1.5E+03 x");
  PageSetTextStyle(0, 1, std::max(8, my / 25));
  PageOutTextXY(mx / 20, my / 2, "Amplitude");
}

DotGrid FromPage(const PageImage& p) {
  DotGrid g = testsupport::Grid(p.width, p.height);
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x)
      if (p.Dot(x, y)) g.Set(x, y);
  return g;
}

// The picture as it lies on the paper in landscape: paper column c, row r
// show graph dot (r, height - 1 - c).
DotGrid Turned(const DotGrid& g) {
  DotGrid t = testsupport::Grid(g.height, g.width);
  for (int r = 0; r < t.height; ++r)
    for (int c = 0; c < t.width; ++c)
      if (g.At(r, g.height - 1 - c)) t.Set(c, r);
  return t;
}

int Differences(const DotGrid& a, const DotGrid& b) {
  if (a.width != b.width || a.height != b.height) return -1;
  int n = 0;
  for (size_t i = 0; i < a.dots.size(); ++i) n += a.dots[i] != b.dots[i];
  return n;
}

// Black dots of a with no black dot of b within one dot, the outermost
// rows and columns left out (a renderer may drop a dot cut by the page edge).
int FarDots(const DotGrid& a, const DotGrid& b) {
  int n = 0;
  for (int y = 1; y + 1 < a.height; ++y)
    for (int x = 1; x + 1 < a.width; ++x) {
      if (!a.At(x, y)) continue;
      bool near = false;
      for (int dy = -1; dy <= 1 && !near; ++dy)
        for (int dx = -1; dx <= 1 && !near; ++dx) near = b.At(x + dx, y + dy);
      n += !near;
    }
  return n;
}

class EncodeTest : public testing::Test {
 protected:
  void TearDown() override { PageClose(); }
};

TEST_F(EncodeTest, PclCarriesEveryRasterRowAndEjectsThePage) {
  for (int orientation : {0, 1}) {
    for (int mode : {4, 15, 20}) {
      SCOPED_TRACE(testing::Message() << "mode " << mode << " orientation " << orientation);
      DrawTestPage(100, mode, orientation, orientation ? 9 : 7, orientation ? 7 : 6);
      const std::string job = EncodePcl(Page(), orientation, true);
      const testsupport::PclJob j = testsupport::DecodePcl(job);
      ASSERT_TRUE(j.ok);
      EXPECT_TRUE(j.resetFirst);
      EXPECT_TRUE(j.resetLast);
      EXPECT_TRUE(j.formFeed);
      EXPECT_TRUE(j.rasterEnded);
      EXPECT_EQ(j.orientation, 0);  // portrait: a landscape graph comes turned
      EXPECT_EQ(j.resolution, mode == 4 ? 75 : mode == 15 ? 150 : 300);
      EXPECT_EQ(j.rowsStarted, 1);
      const DotGrid graph = FromPage(Page());
      const DotGrid paper = orientation ? Turned(graph) : graph;
      ASSERT_EQ(static_cast<int>(j.rows.size()), paper.height);
      EXPECT_EQ(Differences(testsupport::PclToGrid(j, paper.width), paper), 0);
      // Without the eject no form feed is sent.
      EXPECT_FALSE(testsupport::DecodePcl(EncodePcl(Page(), orientation, false)).formFeed);
    }
  }
}

TEST_F(EncodeTest, EscpBandsMeetWithoutGapsForEveryDotMatrixMode) {
  // Family, mode; the paper's units per inch, the bit-image command expected.
  struct Case { int type, mode, unit, imageCmd; };
  const Case cases[] = {
      {3, 1, 216, 0},  {3, 11, 216, 1}, {3, 18, 216, 3}, {0, 11, 216, 1}, {7, 18, 216, 3},
      {6, 0, 180, 0},  {6, 9, 180, 1},  {6, 16, 180, 39}, {8, 0, 720, 0}, {8, 13, 720, 1},
      {8, 19, 720, 3}, {9, 9, 180, 1},  {9, 21, 180, 40}, {10, 16, 180, 39}, {10, 21, 180, 40},
  };
  for (const Case& c : cases) {
    for (int orientation : {0, 1}) {
      SCOPED_TRACE(testing::Message() << c.type << "/" << c.mode << " orientation " << orientation);
      DrawTestPage(c.type, c.mode, orientation, orientation ? 9 : 7, orientation ? 7 : 6);
      int across = 0, along = 0;
      ASSERT_TRUE(ModeDensity(c.type, c.mode, across, along));
      const DotGrid graph = FromPage(Page());
      const DotGrid paper = orientation ? Turned(graph) : graph;
      ASSERT_EQ(paper.width * 1.0 / across, orientation ? 7.0 : 7.0);
      // Pins are one dot row apart unless the family interlaces: 8-pin heads
      // at 72 (nine-pin) or 60 dots per inch, 24-pin heads at 180.
      const int pinDpi = c.type <= 5 || c.type == 7 ? 72 : along == 180 ? 180 : 60;
      DotGrid decoded = testsupport::Grid(paper.width, paper.height);
      const std::string job = EncodeEscp(Page(), c.type, c.mode, orientation, true);
      const testsupport::EscpJob j = testsupport::DecodeEscp(job, c.unit, along, along / pinDpi, decoded);
      ASSERT_TRUE(j.ok);
      EXPECT_TRUE(j.resetFirst);
      EXPECT_TRUE(j.formFeed);
      ASSERT_FALSE(j.modes.empty());
      for (int m : j.modes) EXPECT_EQ(m, c.imageCmd);
      EXPECT_EQ(Differences(decoded, paper), 0);
    }
  }
}

TEST_F(EncodeTest, PngShowsThePageBlackOnWhiteAtItsDensity) {
  DrawTestPage(kTypePng, 15, 1, 9, 7);
  uint32_t ppm = 0;
  const DotGrid png = testsupport::DecodePng1(EncodePng(Page()), &ppm);
  EXPECT_EQ(Differences(png, FromPage(Page())), 0);
  EXPECT_EQ(ppm, 5906u);  // 150 dots per inch in dots per metre
}

TEST_F(EncodeTest, PdfOpensAndShowsTheSamePicture) {
  if (std::system("command -v pdftoppm >/dev/null 2>&1") != 0) {
    // tools/deps installs poppler-utils: on CI its absence is a failure.
    const char* ci = std::getenv("CI");
    if (ci != nullptr && std::string(ci) == "true") ADD_FAILURE() << "pdftoppm is missing on CI";
    GTEST_SKIP() << "pdftoppm missing";
  }
  testsupport::TempDir dir;
  for (int orientation : {0, 1}) {
    SCOPED_TRACE(orientation);
    DrawTestPage(kTypePdf, 20, orientation, orientation ? 9 : 7, orientation ? 7 : 6);
    dir.Put("page.pdf", EncodePdf(Page()));
    ASSERT_EQ(std::system(("pdftoppm -r 300 -mono " + dir.Path("page.pdf") + " " + dir.Path("out") +
                           " 2>/dev/null").c_str()),
              0);
    const DotGrid shown = testsupport::DecodePbm(dir.Get("out-1.pbm"));
    const DotGrid page = FromPage(Page());
    ASSERT_EQ(shown.width, page.width);
    ASSERT_EQ(shown.height, page.height);
    int black = 0;
    for (uint8_t d : page.dots) black += d;
    ASSERT_GT(black, 1000);
    // Rendered at the page's own density the picture is the page: the
    // renderer's scaling may move a stroke's edge by one dot, no more.
    EXPECT_EQ(FarDots(shown, page), 0);
    EXPECT_EQ(FarDots(page, shown), 0);
    int shownBlack = 0;
    for (uint8_t d : shown.dots) shownBlack += d;
    EXPECT_NEAR(shownBlack, black, (page.width + page.height) * 2 + black / 50);
    dir.Empty();
  }
}

}  // namespace
}  // namespace prn
