// Starting a program from the program directory: the child gets its tail as
// its only argument; a missing program shows its message in the status band
// for up to 2.5 s; after ANALYX the previous mode comes back.
#include "frontend/launch.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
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

class Launch : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directory(dir_.Path("bin"));
    fs::create_directory(dir_.Path("work"));
    ASSERT_EQ(dos::ChangeDir(dos::FullPath(dir_.Path("work"))), 0);
    InitFrontEnd();
    fe.programDirectory = dos::FullPath(dir_.Path("bin")) + "\\";
  }
  void InstallChild(const std::string& hostName) const {
    fs::copy_file(std::string(ESTIMO_CHILD_DIR) + "/recordchild", dir_.Path("bin/" + hostName));
  }
  std::string ChildLog() const { return dir_.Get("work/CHILD.LOG"); }
  testsupport::TempDir dir_;  // its "work" is current while the test runs
};

TEST_F(Launch, AnalysisUtilityGetsExecAndTheModeComesBack) {
  InstallChild("analyx");
  hl::Start();
  fe.previousMode = common::kCovSmooth;
  fe.mode = common::kAnalysisUtility;
  EXPECT_EQ(LaunchProgram(common::kAnalysisUtility, "EXEC"), 0);
  EXPECT_NE(ChildLog().find("argc=2\narg1=EXEC\n"), std::string::npos) << ChildLog();
  EXPECT_EQ(fe.mode, common::kCovSmooth);
  EXPECT_EQ(con::Clock(), 0);  // no message, no pause
}

TEST_F(Launch, ProcessorGetsTheRunFileName) {
  InstallChild("steadyx");
  std::ofstream(dir_.Path("work/WALK.PRM")) << "1 STEADYSTATE\r\n";
  hl::Start();
  fe.mode = common::kSteadyState;
  EXPECT_EQ(LaunchProgram(common::kSteadyState, "WALK.PRM"), 0);
  EXPECT_NE(ChildLog().find("arg1=WALK.PRM\n"), std::string::npos) << ChildLog();
  EXPECT_NE(ChildLog().find("file<<1 STEADYSTATE"), std::string::npos) << ChildLog();
  EXPECT_EQ(fe.mode, common::kSteadyState);
}

TEST_F(Launch, MissingProgramPausesAndClearsTheBand) {
  hl::Start();
  fe.previousMode = common::kMonteCarlo;
  fe.mode = common::kAnalysisUtility;
  EXPECT_EQ(LaunchProgram(common::kAnalysisUtility, "EXEC"), 2);
  EXPECT_EQ(con::Clock(), 2500);
  EXPECT_EQ(fe.mode, common::kMonteCarlo);
  for (int y = 22; y <= 25; ++y) {
    EXPECT_EQ(hl::Text(1, y, 80), std::string(80, ' ')) << y;
    EXPECT_EQ(hl::At(40, y).Background(), 0) << y;
  }
  EXPECT_EQ(con::WindowTop(), 1);
  EXPECT_EQ(con::WindowBottom(), 25);
  // A key cuts the message short after the 500 ms step it arrived in.
  hl::Start(hl::AtTime(700, hl::Keys({'x'})));
  fe.mode = common::kCovariance;
  EXPECT_EQ(LaunchProgram(common::kCovariance, "PRM.PRM"), 2);
  EXPECT_EQ(con::Clock(), 1000);
  EXPECT_EQ(fe.mode, common::kCovariance);
  EXPECT_EQ(hl::KeysLeft(), 0u);
}

TEST_F(Launch, ProcessorThatFailsSaysSoInTheStatusBand) {
  struct Case {
    const char* end;  // what the stand-in is told ("" ends normally)
    const char* shown;
  };
  const Case cases[] = {
      {"101", "STEADYX ended with error 101: disk write error"},
      {"2", "STEADYX ended with error 2: file not found"},
      {"1", "STEADYX ended with error 1"},
      {"130", "STEADYX was interrupted"},
      {"signal 15", "STEADYX ended by signal 15: Terminated"},
  };
  InstallChild("steadyx");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.end);
    dir_.Put("work/CHILD.END", c.end);
    std::string band;
    hl::Start();
    hl::OnDelay([&](int64_t, int) {
      if (band.empty()) band = hl::Text(15, 23, 63);
    });
    fe.mode = common::kSteadyState;
    EXPECT_EQ(LaunchProgram(common::kSteadyState, "WALK.PRM"), 0);
    EXPECT_EQ(band, c.shown + std::string(63 - std::string(c.shown).size(), ' '));
    EXPECT_EQ(con::Clock(), 2500);  // the pause, before the parameters menu comes back
    EXPECT_EQ(hl::Text(1, 23, 80), std::string(80, ' '));  // and the band is cleared
  }
  // A normal end shows nothing.
  fs::remove(dir_.Path("work/CHILD.END"));
  hl::Start();
  EXPECT_EQ(LaunchProgram(common::kSteadyState, "WALK.PRM"), 0);
  EXPECT_EQ(con::Clock(), 0);
}

TEST_F(Launch, ProgramThatCannotStartSaysSo) {
  InstallChild("phiqgen");
  fs::permissions(dir_.Path("bin/phiqgen"), fs::perms::owner_read | fs::perms::group_read);
  std::string band;
  hl::Start();
  hl::OnDelay([&](int64_t, int) {
    if (band.empty()) band = hl::Text(1, 22, 80) + "|" + hl::Text(15, 23, 63);
  });
  EXPECT_EQ(LaunchProgram(common::kStmqCompute, "PRM.PRM"), 8);
  EXPECT_NE(band.find("|The program PHIQGEN.EXE could not be started"), std::string::npos) << band;
  EXPECT_EQ(con::Clock(), 2500);
}

}  // namespace
}  // namespace frontend
