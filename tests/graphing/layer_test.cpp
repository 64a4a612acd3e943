// The drawing layer's page arithmetic and its flags.
#include <cmath>

#include <gtest/gtest.h>

#include "graphing/layer.h"
#include "graphing/page.h"
#include "platform/headless.h"

namespace graphing {
namespace {

class LayerScales : public testing::Test {
 protected:
  void TearDown() override {
    layer.xScale = layer.yScale = 1.0;
    ResetDrawingLayer();
  }
};

TEST_F(LayerScales, ScreenPointsBecomePageDots) {
  // A 640 x 480 screen and a page whose largest coordinates are 839 and 431.
  layer.xScale = 839.0 / 639.0;
  layer.yScale = 431.0 / 479.0;
  EXPECT_EQ(PageX(639), 839);
  EXPECT_EQ(PageY(479), 431);
  EXPECT_EQ(PageX(320), 420);  // 320 * 839 / 639 = 420.1
  EXPECT_EQ(PageY(240), 216);  // 240 * 431 / 479 = 215.95
  EXPECT_EQ(PageX(-10), -13);  // coordinates left of the viewport keep their sign
}

TEST_F(LayerScales, ViewportCoordinatesLandOnTheDotsOfTheirScreenPositions) {
  // A 300 dpi portrait page, 2100 dots across: 90 and 504 each round up
  // (295.6 and 1655.5) while their sum 594 rounds down (1951.2), so the
  // right edge of a plot area from 90 to 594 must land on dot 1951 - 296.
  layer.xScale = 2099.0 / 639.0;
  layer.yScale = 1799.0 / 479.0;
  layer.viewX = 90;
  layer.viewY = 34;
  EXPECT_EQ(PageX(504), 1656);
  EXPECT_EQ(PageRelX(504), PageX(594) - PageX(90));
  EXPECT_EQ(PageRelX(504), 1655);
  EXPECT_EQ(PageRelY(309), PageY(343) - PageY(34));
  EXPECT_EQ(PageRelX(0), 0);
  EXPECT_EQ(PageRelX(-10), PageX(80) - PageX(90));
  layer.viewX = layer.viewY = 0;
  EXPECT_EQ(PageRelX(320), PageX(320));
}

TEST_F(LayerScales, PageCharacterHeights) {
  struct Case {
    double xScale, yScale;
    int font, direction, size;
    int want;
  };
  const Case cases[] = {
      {1.3, 1.0, 0, 1, 1, 10},   // vertical text scales with xScale: round(8 * 1.3)
      {1.3, 2.0, 0, 0, 1, 16},   // horizontal text with yScale
      {1.0, 1.5, 0, 0, 0, 12},   // size 0 counts as 1
      {1.0, 1.0, 0, 0, 3, 24},
      {1.0, 1.0, 1, 0, 4, 35},   // stroked font, size 4: round(28 * 1.259)
      {1.0, 1.0, 2, 0, 0, 35},   // size 0 is 28 high too
      {2.0, 1.0, 1, 1, 1, 40},   // round(16 * 1.259 * 2) = round(40.29)
      {1.0, 1.0, 1, 0, 12, 141}, // beyond the table: 112
      {1.0, 1.0, 1, 0, -1, 141},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.font << " " << c.direction << " " << c.size);
    layer.xScale = c.xScale;
    layer.yScale = c.yScale;
    EXPECT_EQ(PageTextSize(c.font, c.direction, c.size), c.want);
  }
}

TEST(WidthFitRatio, StretchesThePageTextToTheScreenShare) {
  EXPECT_EQ(WidthFitRatio(80, 1.3, 96), 16);   // round(15 * 80 * 1.3 / 96) = round(16.25)
  EXPECT_EQ(WidthFitRatio(80, 1.0, 80), 15);   // same width: 1:1
  EXPECT_EQ(WidthFitRatio(40, 1.0, 120), 5);
  EXPECT_EQ(WidthFitRatio(80, 1.3, 0), 15);    // an unmeasurable text keeps its width
}

TEST(DrawingLayer, NoPageOpensYetAndPageOutputStaysOff) {
  con::headless::Start();
  ResetDrawingLayer();
  EXPECT_FALSE(layer.screenOn);
  EXPECT_FALSE(layer.printerOn);
  int result = 0;
  OpenPrinterPage(3, 11, 0, false, 7.0, 6.0, "", result);
  EXPECT_NE(result, 0);
  EXPECT_FALSE(layer.printerOn);
  ResetDrawingLayer();
}

}  // namespace
}  // namespace graphing
