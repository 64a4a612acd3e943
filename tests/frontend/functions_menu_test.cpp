// The functions menu on the headless console: its screen, the name field,
// the mode-type area, and the keys that choose a mode type or a file.
#include "frontend/functions_menu.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "frontend/front_end.h"
#include "frontend/state.h"
#include "platform/dosfs.h"
#include "platform/headless.h"
#include "support/temp_dir.h"

namespace frontend {
namespace {

namespace fs = std::filesystem;
namespace hl = con::headless;
namespace key = con::key;

class FunctionsMenu : public ::testing::Test {
 protected:
  void SetUp() override { InitFrontEnd(); }
  void Put(const std::string& name, const std::string& text) const { dir_.Put(name, text); }
  static void Run(const hl::Script& keys) {
    hl::Start(keys);
    SelectFunction();
  }
  testsupport::TempDir dir_;  // current while the test runs
};

TEST_F(FunctionsMenu, ScreenTextsColumnsAndColours) {
  Run(hl::Keys({key::kEscape}));
  EXPECT_TRUE(fe.exit);
  EXPECT_TRUE(fe.back);
  // Cyan bar, title centred in row 2.
  for (int x : {1, 40, 80}) {
    EXPECT_EQ(hl::At(x, 1).Background(), 3);
    EXPECT_EQ(hl::At(x, 2).Background(), 3);
  }
  const std::string title = "ESTIMO - FUNCTIONS MENU";
  const std::string row2 = hl::Row(2);
  const size_t at = row2.find(title);
  ASSERT_NE(at, std::string::npos);
  EXPECT_LE(std::abs(static_cast<int>(at) - static_cast<int>(80 - at - title.size())), 1);
  EXPECT_EQ(hl::At(static_cast<int>(at) + 1, 2).Foreground(), 0);
  EXPECT_EQ(hl::At(1, 3).Background(), 1);

  EXPECT_EQ(hl::Text(7, 4, 24), "SELECT PROGRAM FUNCTION:");
  EXPECT_EQ(hl::At(7, 4).Foreground(), 14);
  // Items: first character 10, the rest 7, blanks up to column 45.
  struct Item {
    int row;
    std::string text;
    int hot;  // hot characters at the start
  } items[] = {
      {5, "1. Kalman Filtering", 1},          {6, "2. Kalman Smoothing", 1},
      {7, "3. Suboptimal Analysis", 1},       {8, "4. Schmidt Filtering", 1},
      {10, "5. Kalman Filtering", 1},         {11, "6. Kalman Smoothing", 1},
      {12, "7. Random Process Generation", 1}, {13, "8. Schmidt Filtering", 1},
      {15, "F1. STM/Q Computations", 2},      {16, "F2. Steady-State Computations", 2},
      {17, "F3. ANALYX Analysis Program", 2},
  };
  for (const Item& item : items) {
    SCOPED_TRACE(item.text);
    EXPECT_EQ(hl::Text(15, item.row, static_cast<int>(item.text.size())), item.text);
    for (int i = 0; i < static_cast<int>(item.text.size()); ++i)
      EXPECT_EQ(hl::At(15 + i, item.row).Foreground(), i < item.hot ? 10 : 7) << i;
    const int end = 15 + static_cast<int>(item.text.size());
    EXPECT_EQ(hl::Text(end, item.row, 46 - end), std::string(46 - end, ' '));
  }
  // The bracket in column 46 and the group names.
  const unsigned char expected[] = {191, 179, 195, 179, 179, 181, 179, 195, 179, 179, 181, 179, 195, 179, 217};
  for (int row = 4; row <= 18; ++row) {
    EXPECT_EQ(static_cast<unsigned char>(hl::At(46, row).ch), expected[row - 4]) << row;
    EXPECT_EQ(hl::At(46, row).Foreground(), 7) << row;
  }
  EXPECT_EQ(hl::Text(47, 6, 20), " Covariance Analysis");
  EXPECT_EQ(hl::Text(47, 11, 23), " Monte Carlo Processing");
  EXPECT_EQ(hl::Text(47, 16, 24), " Miscellaneous Utilities");
  // The hint, the field caption and the empty grey name field.
  EXPECT_EQ(hl::Text(8, 24, 21), "[ESC] To Exit Program");
  EXPECT_EQ(hl::At(8, 24).Foreground(), 3);
  EXPECT_EQ(hl::Text(8, 19, 23), "NAME OF PARAMETER FILE:");
  EXPECT_EQ(hl::At(8, 19).Foreground(), 14);
  for (int x = 8; x <= 30; ++x) EXPECT_EQ(hl::At(x, 20).Background(), 7) << x;
  EXPECT_EQ(hl::At(7, 20).Background(), 1);
  EXPECT_EQ(hl::At(31, 20).Background(), 1);
  EXPECT_EQ(hl::At(8, 21).Background(), 1);
  // No mode type area without a name.
  EXPECT_EQ(hl::Text(46, 19, 11), std::string(11, ' '));
}

TEST_F(FunctionsMenu, LongNameMakesTheWholeFieldGrey) {
  fe.parameterFileName = std::string(30, 'N');
  Run(hl::Keys({key::kEscape}));
  for (int x = 8; x <= 30; ++x) {
    EXPECT_EQ(hl::At(x, 20).Background(), 7) << x;
    EXPECT_EQ(hl::At(x, 21).Background(), 7) << x;
  }
  EXPECT_EQ(hl::Text(8, 20, 23), std::string(23, 'N'));
  EXPECT_EQ(hl::Text(8, 21, 7), std::string(7, 'N'));
  EXPECT_EQ(hl::At(8, 20).Foreground(), 1);
}

TEST_F(FunctionsMenu, ModeKeysAndTheChangedFlag) {
  struct Case {
    hl::Script keys;
    int before, after;
    bool changed;
  } cases[] = {
      {hl::Keys({'4'}), common::kCovSmooth, common::kCovSchmidt, true},
      {hl::Keys({'4'}), common::kCovSchmidt, common::kCovSchmidt, false},
      {hl::Keys({'2'}), common::kNoMode, common::kCovSmooth, true},  // a first choice is a change
      {hl::Keys({'3'}), common::kCovariance, common::kSuboptimal, true},
      {hl::Keys({'6'}), common::kCovariance, common::kMonteSmooth, true},
      {hl::Keys({'7'}), common::kCovariance, common::kRdmProcGen, true},
      {hl::Ext(key::kF1), common::kCovariance, common::kStmqCompute, true},
      {hl::Ext(key::kF2), common::kSteadyState, common::kSteadyState, false},
      // Other extended keys are ignored, also their scan codes as letters.
      {hl::Ext(key::kUp) + hl::Keys({'8'}), common::kCovariance, common::kMonteSchmidt, true},
  };
  for (const Case& c : cases) {
    fe.mode = c.before;
    fe.changed = false;
    fe.modeNotRecognised = true;
    Run(c.keys);
    EXPECT_EQ(fe.mode, c.after) << c.before;
    EXPECT_EQ(fe.changed, c.changed) << c.before;
    EXPECT_FALSE(fe.modeNotRecognised);
    EXPECT_EQ(fe.parameterFileName, "");
    EXPECT_FALSE(fe.exit);
    EXPECT_EQ(hl::KeysLeft(), 0u);
  }
}

TEST_F(FunctionsMenu, F3SavesTheMode) {
  fe.mode = common::kCovSchmidt;
  Run(hl::Ext(key::kF3));
  EXPECT_EQ(fe.mode, common::kAnalysisUtility);
  EXPECT_EQ(fe.previousMode, common::kCovSchmidt);
}

TEST_F(FunctionsMenu, ParameterFileNamesItsModeType) {
  Put("run.prm", "2 MONTE_SMOOTH\r\n1\r\nC PHI.DAT\r\n");
  fe.mode = common::kCovariance;
  Run(hl::Text("RUN.PRM") + hl::Keys({key::kEnter, key::kEnter}));
  EXPECT_EQ(fe.mode, common::kMonteSmooth);
  EXPECT_FALSE(fe.changed);
  EXPECT_TRUE(fe.modeShown);
  EXPECT_EQ(fe.parameterFileName, "RUN.PRM");
  EXPECT_EQ(hl::Text(46, 19, 11), "MODE TYPE: ");
  EXPECT_EQ(hl::At(46, 19).Foreground(), 14);
  EXPECT_EQ(hl::Text(46, 20, 13), "MONTE_SMOOTH ");
  EXPECT_EQ(hl::At(46, 20).Foreground(), 7);
  EXPECT_EQ(hl::Text(40, 24, 36), "[ENTER] To Choose Selected Mode Type");
  EXPECT_EQ(hl::At(40, 24).Foreground(), 3);
  EXPECT_EQ(hl::Text(8, 20, 7), "RUN.PRM");
}

// The name field's cursor keys edit the name; none of them types a letter.
TEST_F(FunctionsMenu, CursorKeysEditTheParameterFileName) {
  Put("RUN.PRM", "2 MONTE_SMOOTH\r\n1\r\nC PHI.DAT\r\n");
  Run(hl::Text("UN.PRMM") + hl::Keys({key::kBackspace}) + hl::Ext(key::kHome) + hl::Text("R") +
      hl::Ext(key::kUp) + hl::Ext(key::kF1) + hl::Ext(key::kEnd) + hl::Ext(key::kDel) +
      hl::Keys({key::kEnter, key::kEnter}));
  EXPECT_EQ(fe.parameterFileName, "RUN.PRM");
  EXPECT_EQ(fe.mode, common::kMonteSmooth);
  EXPECT_EQ(hl::Text(8, 20, 8), "RUN.PRM ");
}

// While a new name is typed, the mode type of the old one stays on the
// screen until Enter; the field shows only what is typed.
TEST_F(FunctionsMenu, OldModeTypeStaysWhileANameIsTyped) {
  Put("RUN.PRM", "2 MONTE_SMOOTH\r\n1\r\nC PHI.DAT\r\n");
  fe.parameterFileName = "RUN.PRM";
  fe.mode = common::kMonteSmooth;
  hl::Start(hl::Text("OTHER") + hl::Ext(key::kLeft));
  EXPECT_THROW(SelectFunction(), hl::ScriptEnded);
  EXPECT_EQ(hl::Text(46, 20, 13), "MONTE_SMOOTH ");
  EXPECT_EQ(hl::Text(8, 20, 23), "OTHER" + std::string(18, ' '));
  EXPECT_EQ(hl::CursorX(), 12);
}

TEST_F(FunctionsMenu, UnknownFileShowsNoModeTypeAndEnterStays) {
  Put("FOREIGN.TXT", "hello covariance\r\n");
  // The name field starts with "0" or "9" (not mode keys); Backspace edits.
  Run(hl::Text("0X") + hl::Keys({key::kBackspace}) + hl::Text("Y") +
      hl::Keys({key::kEnter, key::kEnter, key::kEscape}));
  EXPECT_EQ(fe.parameterFileName, "0Y");
  EXPECT_TRUE(fe.modeNotRecognised);
  EXPECT_FALSE(fe.modeShown);
  EXPECT_TRUE(fe.exit);
  EXPECT_EQ(hl::Text(8, 20, 3), "0Y ");
  Run(hl::Text("9FOREIGN.TXT") + hl::Keys({key::kEscape, key::kEscape}));
  EXPECT_EQ(fe.parameterFileName, "0Y");  // Escape in the field keeps the name
  InitFrontEnd();
  Run(hl::Text("FOREIGN.TXT") + hl::Keys({key::kEnter, key::kEnter, key::kEscape}));
  EXPECT_TRUE(fe.modeNotRecognised);
  EXPECT_EQ(hl::Text(46, 20, 13), std::string(13, ' '));
}

TEST_F(FunctionsMenu, EnterWithEmptyNamePicksAFile) {
  fs::create_directory(dir_.Path("SUB"));
  Put("SUB/WALK.PRM", "1 STEADYSTATE  \r\n1\r\n");
  // The picker lists the current directory in full path form: SUB and "..\";
  // Enter goes into SUB, Enter picks WALK.PRM; then Enter leaves the menu.
  Run(hl::Keys({key::kEnter, key::kEnter, key::kEnter, key::kEnter}));
  EXPECT_EQ(fe.parameterFileName, "WALK.PRM");
  EXPECT_EQ(fe.mode, common::kSteadyState);
  EXPECT_EQ(dos::CurrentDir(), dos::FullPath(dir_.Path("SUB")));
  // The picker's rectangle is blue again and the hint is back.
  EXPECT_EQ(hl::At(1, 22).Background(), 1);
  EXPECT_EQ(hl::Text(8, 24, 21), "[ESC] To Exit Program");
  EXPECT_EQ(hl::Text(46, 20, 13), "STEADYSTATE  ");
}

TEST_F(FunctionsMenu, TypedMaskOpensThePickerOnItsFullPath) {
  Put("A.PRM", "1 STEADYSTATE\r\n");
  // "*.PRM": the picker shows the full path of the mask; Escape leaves it
  // with no name.
  hl::Start(hl::Text("*.PRM") + hl::Keys({key::kEnter, key::kEscape, key::kEscape}));
  SelectFunction();
  EXPECT_EQ(fe.parameterFileName, "");
  EXPECT_EQ(fe.functionsPicker.mask, dos::FullPath(dir_.Host()) + "\\*.PRM");
  EXPECT_TRUE(fe.modeNotRecognised);
  EXPECT_TRUE(fe.exit);
}

}  // namespace
}  // namespace frontend
