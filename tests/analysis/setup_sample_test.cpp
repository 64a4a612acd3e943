// The bottom panel's file sample and the notes of the right panel: the
// header of each file (also after moving back), the square root and the
// jump lines, lines to read, full-width lines, and the line of a token that
// is no number.
#include <string>

#include "setup_fixture.h"

namespace graphing::testing_setup {
namespace {

constexpr int kLightRed = 12;

using SetupSample = SetupFixture;

TEST_F(SetupSample, TheHeaderOfFileTwoAfterMovingBackFromFileThree) {
  dir_.Put("three.dat", ThreeColumns(8));
  dir_.Put("one.dat", "1\r\n2\r\n");
  dir_.Put("two.dat", "1 4\r\n9 16\r\n");
  ASSERT_TRUE(Start("THREE.DAT", Reader() + OpenByName("ONE.DAT") + OpenByName("TWO.DAT", Reader("", "", "", true)) +
                                     hl::Keys({key::kEnter})));
  EXPECT_EQ(G().currentFile, 3);
  EXPECT_EQ(hl::Text(28, 17, 53), "There are 2 columns of data (square root plotted)    ");
  EXPECT_EQ(hl::Text(1, 18, 4), "1 4 ");  // the sample shows the file as it is
  ASSERT_TRUE(More(Up() + hl::Keys({key::kEnter})));
  EXPECT_EQ(G().currentFile, 2);
  EXPECT_EQ(hl::Text(28, 17, 53), Padded("There is 1 column of data", 53));
  EXPECT_EQ(hl::Text(1, 18, 2), "1 ");
  ASSERT_TRUE(More(Up() + hl::Keys({key::kEnter})));
  EXPECT_EQ(hl::Text(28, 17, 53), Padded("There are 3 columns of data", 53));
}

TEST_F(SetupSample, SquareRootAndJumpLines) {
  std::string file = "HEAD\r\n";
  for (int i = 1; i <= 20; ++i) file += std::to_string(i * i) + " " + std::to_string(4 * i * i) + "\r\n";
  dir_.Put("sq.dat", file);
  ASSERT_TRUE(Start("SQ.DAT", Reader("", "", "1", true) + hl::Keys({key::kEnter})));
  EXPECT_EQ(hl::Text(28, 17, 49), "There are 2 columns of data (square root plotted)");
  // Header left out, every second line shown.
  for (int i = 0; i < 7; ++i) {
    const int n = 1 + 2 * i;
    EXPECT_EQ(hl::Text(1, 18 + i, 80), Padded(std::to_string(n * n) + " " + std::to_string(4 * n * n), 80)) << i;
  }
  const GraphFile& f = F(1);
  ASSERT_EQ(f.lineCount, 10);
  for (int i = 0; i < 10; ++i) {
    EXPECT_DOUBLE_EQ(f.series[1][i], 1 + 2 * i);
    EXPECT_DOUBLE_EQ(f.series[2][i], 2 * (1 + 2 * i));
  }
}

TEST_F(SetupSample, FiveLinesToReadOfThree) {
  dir_.Put("three.dat", ThreeColumns(3));
  ASSERT_TRUE(Start("THREE.DAT", Reader("", "5") + hl::Keys({key::kEnter})));
  EXPECT_EQ(F(1).lineCount, 3);
  EXPECT_EQ(hl::Text(1, 20, 9), "3 30 300 ");
  for (int y = 21; y <= 24; ++y) EXPECT_EQ(hl::Text(1, y, 80), std::string(80, ' ')) << y;
}

// Lines of the full 80 columns take their row each; the seventh does not
// scroll the panel (its bar stays on row 17).
TEST_F(SetupSample, FullWidthLines) {
  std::string file;
  for (int i = 1; i <= 9; ++i) file += std::to_string(i) + " " + std::string(78, static_cast<char>('0' + i)) + "\r\n";
  dir_.Put("wide.dat", file);
  ASSERT_TRUE(Start("WIDE.DAT", Reader() + hl::Keys({key::kEnter})));
  EXPECT_EQ(hl::Text(1, 17, 20), "  ** FILE  SAMPLE **");
  for (int i = 1; i <= 6; ++i) EXPECT_EQ(hl::Text(1, 17 + i, 80), file.substr((i - 1) * 82, 80)) << i;
  EXPECT_EQ(hl::Text(1, 24, 79), file.substr(6 * 82, 79));
  EXPECT_EQ(hl::At(1, 25).Background(), 7);
}

// A byte-order mark at the start of the file is not shown; a line of 300
// characters shows its first 80.
TEST_F(SetupSample, AByteOrderMarkAndALongLine) {
  const std::string wide = "1 " + std::string(298, '2');
  dir_.Put("bom.dat", "\xEF\xBB\xBF" "1 2\r\n" + wide + "\r\n3 4\r\n");
  ASSERT_TRUE(Start("BOM.DAT", Reader() + hl::Keys({key::kEnter})));
  EXPECT_EQ(hl::Text(1, 18, 4), "1 2 ");
  EXPECT_EQ(hl::Text(1, 19, 80), wide.substr(0, 80));
  EXPECT_EQ(hl::Text(1, 20, 4), "3 4 ");
  EXPECT_EQ(hl::Text(28, 17, 27), "There are 2 columns of data");
}

TEST_F(SetupSample, TheLineOfATokenThatIsNoNumber) {
  dir_.Put("bad.dat", "X Y\r\n1 2\r\n3 4\r\n5 ?\r\n7 8\r\n");
  ASSERT_TRUE(Start("BAD.DAT", Reader() + hl::Keys({key::kEnter})));
  EXPECT_EQ(F(1).lineCount, 2);
  EXPECT_EQ(hl::Text(31, 1, 50), Padded("  Not a number in line 4: data read up to it", 50));
  EXPECT_EQ(hl::At(33, 1).Foreground(), kLightRed);
  EXPECT_EQ(hl::CursorY(), 3);
  // The sample still shows the file as it is.
  EXPECT_EQ(hl::Text(1, 20, 4), "5 ? ");
}

}  // namespace
}  // namespace graphing::testing_setup
