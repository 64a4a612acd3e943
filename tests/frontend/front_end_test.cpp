// The whole front end on the headless console: start values, the main loop
// through the functions menu, ANALYX and back, and the end of the program.
#include "frontend/front_end.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "frontend/state.h"
#include "platform/dosfs.h"
#include "platform/headless.h"
#include "support/temp_dir.h"
#include "platform/process.h"

namespace frontend {
namespace {

namespace hl = con::headless;
namespace key = con::key;

class FrontEndRun : public ::testing::Test {
 protected:
  testsupport::TempDir dir_;  // current while the test runs
};

TEST_F(FrontEndRun, StartValues) {
  fe.mode = common::kCovariance;
  fe.slotNames[3] = "X";
  fe.parameterFileName = "Y";
  fe.modeShown = true;
  InitFrontEnd();
  EXPECT_EQ(fe.mode, common::kNoMode);
  EXPECT_EQ(fe.slotNames[3], "");
  EXPECT_EQ(fe.parameterFileName, "");
  EXPECT_FALSE(fe.modeShown);
  EXPECT_FALSE(fe.modeNotRecognised);
  EXPECT_EQ(fe.programDirectory, proc::ProgramDirectory());
  EXPECT_EQ(fe.programDirectory.back(), '\\');
  const auto& p = fe.functionsPicker;
  EXPECT_EQ(p.left, 1);
  EXPECT_EQ(p.top, 22);
  EXPECT_EQ(p.right, 80);
  EXPECT_EQ(p.bottom, 25);
  EXPECT_EQ(p.listBackground, 2);
  EXPECT_EQ(p.listColour, 15);
  EXPECT_EQ(p.headerBackground, 4);
  EXPECT_EQ(p.headerColour, 14);
  EXPECT_EQ(p.markBackground, 15);
  EXPECT_EQ(p.markColour, 0);
}

TEST_F(FrontEndRun, EscapeEndsTheProgramWithAClearScreen) {
  // Keys that wait when the title is cut short are dropped with it, so the
  // menu's keys come later.
  hl::Start(hl::AtTime(50, hl::Keys({' '})) + hl::AtTime(200, hl::Keys({key::kEscape})));
  RunFrontEnd();
  EXPECT_TRUE(fe.exit);
  EXPECT_EQ(hl::KeysLeft(), 0u);
  for (int y : {1, 12, 25}) {
    EXPECT_EQ(hl::Text(1, y, 80), std::string(80, ' '));
    EXPECT_EQ(hl::At(1, y).Background(), 0);
    EXPECT_EQ(hl::At(1, y).Foreground(), 7);
  }
}

TEST_F(FrontEndRun, ModeTypeLoadsTheFileAndAnalysisReturnsToThePreviousMode) {
  std::ofstream("TWO.PRM", std::ios::binary)
      << "2 STEADYSTATE  \r\n1\r\nC PHI.DAT\r\nC Q.DAT\r\nC H.DAT\r\nC R.DAT\r\n";
  // Title cut short; the file's mode type; Enter leaves the menu (its names
  // are loaded) and Escape leaves the parameters menu; F3 finds no ANALYX
  // beside the test program (2.5 s message); Escape ends the program.
  hl::Start(hl::AtTime(10, hl::Keys({' '})) + hl::AtTime(100, hl::Text("TWO.PRM")) +
            hl::Keys({key::kEnter, key::kEnter, key::kEscape}) + hl::Ext(key::kF3) +
            hl::AtTime(5000, hl::Keys({key::kEscape})));
  const int64_t start = con::Clock();
  RunFrontEnd();
  EXPECT_EQ(fe.mode, common::kSteadyState);
  EXPECT_EQ(fe.previousMode, common::kSteadyState);
  EXPECT_EQ(fe.slotNames[1], "PHI.DAT");
  EXPECT_EQ(fe.slotNames[4], "R.DAT");
  EXPECT_EQ(fe.n, 2);
  EXPECT_EQ(fe.m, 1);
  EXPECT_FALSE(fe.changed);
  EXPECT_GE(con::Clock() - start, 2500);
  EXPECT_EQ(hl::KeysLeft(), 0u);
}

TEST_F(FrontEndRun, AnalysisUtilityComesBackToTheMenuWithThePreviousModeShown) {
  std::ofstream("TWO.PRM", std::ios::binary) << "2 STEADYSTATE  \r\n1\r\n";
  InitFrontEnd();
  fe.parameterFileName = "TWO.PRM";
  fe.mode = common::kSteadyState;
  // Pass 1: F3, no ANALYX beside the test program (its message for 2.5 s).
  // Pass 2: the menu again with the mode type of before F3; Escape.
  hl::Start(hl::Ext(key::kF3) + hl::AtTime(5000, hl::Keys({key::kEscape})));
  MainLoopPass();
  EXPECT_EQ(fe.mode, common::kSteadyState);
  EXPECT_FALSE(fe.exit);
  MainLoopPass();
  EXPECT_TRUE(fe.exit);
  EXPECT_EQ(hl::Text(46, 19, 11), "MODE TYPE: ");
  EXPECT_EQ(hl::Text(46, 20, 13), "STEADYSTATE  ");
  EXPECT_EQ(hl::KeysLeft(), 0u);
}

}  // namespace
}  // namespace frontend
