// The automatic and the plot ranges of a data graph.
#include <gtest/gtest.h>

#include "graphing/ranges.h"
#include "graphing/state.h"

namespace graphing {
namespace {

// A file whose column c holds `values`; low and high are the 5 % widened
// range a reading of the file leaves.
void FillColumn(GraphFile& f, int c, std::vector<double> values) {
  // The bounds start beyond the test values and on the wrong sides, so the first value replaces
  // both. An empty list would leave them crossed, so callers pass at least one value.
  double lo = 1.0E25, hi = -1.0E25;
  for (double v : values) {
    lo = std::min(lo, v);
    hi = std::max(hi, v);
  }
  // For {-1, 0, 3, 1} the width is 4 and d is 0.2, which gives -1.2 to 3.2. A constant column gets
  // d = 0 and keeps low equal to high.
  double d = 0.05 * (hi - lo);
  f.series[c] = std::move(values);
  f.low[c] = lo - d;
  f.high[c] = hi + d;
}

// File 1 is open with three filled columns but no curve chosen. Each test sets plotColumn itself
// before it calls ComputeAxisRanges.
class RangesTest : public testing::Test {
 protected:
  void SetUp() override {
    GraphFile& f = setup.files[1];
    f.isOpen = true;
    // This must come before FillColumn, which indexes series, low and high by column without
    // resizing them.
    PrepareColumns(f, 3);
    FillColumn(f, 1, {10, 20, 30, 40});     // time marks
    FillColumn(f, 2, {-1, 0, 3, 1});
    FillColumn(f, 3, {7, 7, 7, 7});         // one distinct value
    f.lineCount = 4;
  }
  GraphSetup setup;
};

TEST_F(RangesTest, AutomaticTimeMarkRunsFromZeroToTheLineCount) {
  setup.files[1].plotColumn[1] = 2;
  ComputeAxisRanges(setup);
  EXPECT_TRUE(setup.anyCurve);
  EXPECT_DOUBLE_EQ(setup.autoRange.xLow, 0.0);
  EXPECT_DOUBLE_EQ(setup.autoRange.xHigh, 4.0);
  EXPECT_DOUBLE_EQ(setup.autoRange.yLow, -1.0 - 0.2);
  EXPECT_DOUBLE_EQ(setup.autoRange.yHigh, 3.0 + 0.2);
  EXPECT_DOUBLE_EQ(setup.plotRange.yLow, -1.2);
}

// The ranges are joined over both files. On X, file 1 gives 8.5 to 41.5 from its time marks and
// file 2 gives 0 to 2 from its line count. On Y, the -50 to 100 of file 2, widened by 7.5 at each
// end, encloses both curves of file 1.
TEST_F(RangesTest, TimeMarkColumnAndSeveralFilesAndCurves) {
  setup.files[1].timeMarkColumn = 1;
  setup.files[1].plotColumn[1] = 2;
  setup.files[1].plotColumn[3] = 3;
  GraphFile& g = setup.files[2];
  g.isOpen = true;
  PrepareColumns(g, 1);
  FillColumn(g, 1, {100, -50});
  g.lineCount = 2;
  g.plotColumn[2] = 1;
  setup.openFiles = 2;
  ComputeAxisRanges(setup);
  EXPECT_DOUBLE_EQ(setup.autoRange.xLow, 0.0);   // file 2 counts from 0
  EXPECT_DOUBLE_EQ(setup.autoRange.xHigh, 41.5); // 40 + 5 % of 30
  EXPECT_DOUBLE_EQ(setup.autoRange.yLow, -57.5);
  EXPECT_DOUBLE_EQ(setup.autoRange.yHigh, 107.5);
}

TEST_F(RangesTest, NoPlotColumnMeansNoCurve) {
  ComputeAxisRanges(setup);
  EXPECT_FALSE(setup.anyCurve);
}

// The automatic range stays at 7 to 7; only the plot range is opened, by a tenth of the value: 7 -
// 0.7 and 7 + 0.7.
TEST_F(RangesTest, ConstantColumnIsWidenedAroundItsValue) {
  setup.files[1].plotColumn[2] = 3;
  ComputeAxisRanges(setup);
  EXPECT_DOUBLE_EQ(setup.autoRange.yLow, 7.0);
  EXPECT_DOUBLE_EQ(setup.autoRange.yHigh, 7.0);
  EXPECT_DOUBLE_EQ(setup.plotRange.yLow, 6.3);
  EXPECT_DOUBLE_EQ(setup.plotRange.yHigh, 7.7);
}

TEST_F(RangesTest, ConstantTimeMarkColumnIsWidenedToo) {
  setup.files[1].timeMarkColumn = 3;
  setup.files[1].plotColumn[1] = 2;
  ComputeAxisRanges(setup);
  EXPECT_DOUBLE_EQ(setup.plotRange.xLow, 6.3);
  EXPECT_DOUBLE_EQ(setup.plotRange.xHigh, 7.7);
}

// Reversed limits are swapped. Equal limits at 0 become -1 to 1, as a tenth of zero would add no
// width.
TEST_F(RangesTest, ManualRangesReplaceTheirAxisAndAreMadeSound) {
  setup.files[1].plotColumn[1] = 2;
  setup.xAuto = false;
  setup.manualXLow = 50;
  setup.manualXHigh = -50;  // given reversed
  setup.yAuto = false;
  setup.manualYLow = 0;
  setup.manualYHigh = 0;    // no width
  ComputeAxisRanges(setup);
  EXPECT_DOUBLE_EQ(setup.plotRange.xLow, -50);
  EXPECT_DOUBLE_EQ(setup.plotRange.xHigh, 50);
  EXPECT_DOUBLE_EQ(setup.plotRange.yLow, -1);
  EXPECT_DOUBLE_EQ(setup.plotRange.yHigh, 1);
  EXPECT_DOUBLE_EQ(setup.autoRange.xHigh, 4.0);  // the automatic range is kept
}

TEST(GraphState, ColumnsBeyondTwentyHaveRangesAndAreReleased) {
  GraphSetup setup;
  GraphFile& f = setup.files[1];
  f.isOpen = true;
  PrepareColumns(f, 30);
  FillColumn(f, 25, {1, 2, 3});
  f.plotColumn[1] = 25;
  f.lineCount = 3;
  ComputeAxisRanges(setup);
  EXPECT_TRUE(setup.anyCurve);
  EXPECT_DOUBLE_EQ(setup.autoRange.yLow, 0.9);
  EXPECT_DOUBLE_EQ(setup.autoRange.yHigh, 3.1);
  ReleaseSeries(setup);
  EXPECT_TRUE(f.series.empty());
  // An emptied vector may keep its memory, so the capacity shows that it was really given back.
  EXPECT_EQ(f.series.capacity(), 0u);
}

}  // namespace
}  // namespace graphing
