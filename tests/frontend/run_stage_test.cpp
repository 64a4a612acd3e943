// The parameters stage end to end on the headless console: menu, checks,
// save and the start of a stand-in processor that records its argument, its
// working directory and the parameter file it was given.
#include "frontend/run_stage.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <string>

#include "frontend/launch.h"
#include "frontend/state.h"
#include "platform/dosfs.h"
#include "platform/headless.h"
#include "support/temp_dir.h"

namespace {

using namespace con::headless;
using namespace con::key;
using frontend::fe;

constexpr int64_t kLater = 60000;  // keys for the save dialogue arrive after the checks' pauses

using testsupport::Slurp;

void DataFile(const std::string& name, const std::string& header) {
  std::ofstream(name, std::ios::binary) << header << "\r\n 1\r\n";
}

class RunStageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(::mkdir(dir_.Path("prog").c_str(), 0777), 0);
    ASSERT_EQ(::mkdir(dir_.Path("run").c_str(), 0777), 0);
    ASSERT_EQ(::chdir(dir_.Path("run").c_str()), 0);
    runDir_ = dir_.Path("run");
    fe = frontend::FrontEnd{};
    fe.programDirectory = dos::FullPath(dir_.Path("prog")) + "\\";
  }
  // Puts the stand-in processor into the program directory under a name.
  void Install(const std::string& program) {
    ASSERT_EQ(::symlink(ESTIMO_CHILD_DIR "/recordchild", dir_.Path("prog/" + program).c_str()), 0);
  }
  void SteadyRun() {
    DataFile("phi.dat", "[1:1] CONSTANT    :  PHI");
    DataFile("q.dat", "[1:1] Q");
    DataFile("h.dat", "[1:1] F");
    DataFile("r.dat", "[1:1] C");
    fe.mode = common::kSteadyState;
    fe.slotNames[1] = "phi.dat";
    fe.slotNames[2] = "q.dat";
    fe.slotNames[3] = "h.dat";
    fe.slotNames[4] = "r.dat";
  }
  void CovarianceRun(int mode) {
    DataFile("phi.dat", "[2:2] C");
    DataFile("q.dat", "[2:2] C");
    DataFile("h.dat", "[1:2] C");
    DataFile("r.dat", "[1:1] C");
    DataFile("p0.dat", "[2:2]");
    fe.mode = mode;
    fe.slotNames[1] = "phi.dat";
    fe.slotNames[2] = "q.dat";
    fe.slotNames[3] = "h.dat";
    fe.slotNames[4] = "r.dat";
    fe.slotNames[8] = "p0.dat";
  }
  void Stage(const Script& keys) {
    Start(keys);
    frontend::RunParameterStage();
    EXPECT_EQ(KeysLeft(), 0u) << Dump();
  }
  // What the processor recorded.
  std::string Log() { return Slurp("CHILD.LOG"); }
  std::string Recorded(const std::string& arg, const std::string& file) {
    return "argc=2\narg1=" + arg + "\ncwd=" + runDir_ + "\nfile<<" + file + ">>\n";
  }
  testsupport::TempDir dir_;  // removed afterwards; its "run" is current
  std::string runDir_;
};

const char kSteadyFile[] =
    "1 STEADYSTATE  \r\n1\r\nC PHI.DAT\r\nE Q.DAT\r\nF H.DAT\r\nC R.DAT\r\n";

TEST_F(RunStageTest, UnchangedSetRunsOnTheNamedFileAndKeepsIt) {
  Install("steadyx");
  SteadyRun();
  fe.parameterFileName = "RUN.PRM";
  Stage(Keys({kCtrlEnter}));
  EXPECT_FALSE(fe.back);
  EXPECT_EQ(Log(), Recorded("RUN.PRM", kSteadyFile));
  EXPECT_EQ(Slurp("RUN.PRM"), kSteadyFile);
  EXPECT_EQ(fe.n, 1);
  EXPECT_EQ(fe.m, 1);
}

TEST_F(RunStageTest, DeclinedSaveRunsOnTheTemporaryFileAndErasesIt) {
  Install("steadyx");
  SteadyRun();
  fe.changed = true;
  Stage(Keys({kCtrlEnter}) + AtTime(kLater, Keys({'n'})));
  EXPECT_EQ(Log(), Recorded("PRM.PRM", kSteadyFile));
  EXPECT_EQ(Slurp("PRM.PRM"), "<missing>");
  // The set was not saved: it still differs from any parameter file.
  EXPECT_TRUE(fe.changed);
}

// A set saved under the temporary's name is the student's file: it stays
// after the run, and the next declined run goes on another temporary, which
// is erased while the student's file stays.
TEST_F(RunStageTest, SavedUnderTheTemporaryNameStays) {
  Install("steadyx");
  SteadyRun();
  fe.changed = true;
  Stage(Keys({kCtrlEnter}) + AtTime(kLater, Keys({'y'})) + Text("PRM.PRM\r"));
  EXPECT_EQ(Log(), Recorded("PRM.PRM", kSteadyFile));
  EXPECT_EQ(Slurp("PRM.PRM"), kSteadyFile);
  EXPECT_EQ(fe.parameterFileName, "PRM.PRM");
  // Unchanged, it runs again on itself and stays.
  std::remove("CHILD.LOG");
  Stage(Keys({kCtrlEnter}));
  EXPECT_EQ(Log(), Recorded("PRM.PRM", kSteadyFile));
  EXPECT_EQ(Slurp("PRM.PRM"), kSteadyFile);
  // Declined after a change: another temporary, erased afterwards.
  std::remove("CHILD.LOG");
  fe.changed = true;
  Stage(Keys({kCtrlEnter}) + AtTime(kLater, Keys({'n'})));
  EXPECT_EQ(Log(), Recorded("PRM1.PRM", kSteadyFile));
  EXPECT_EQ(Slurp("PRM1.PRM"), "<missing>");
  EXPECT_EQ(Slurp("PRM.PRM"), kSteadyFile);
}

TEST_F(RunStageTest, MissingProcessorIsReportedAndTheTemporaryFileStillErased) {
  SteadyRun();
  fe.changed = true;
  Stage(Keys({kCtrlEnter}) + AtTime(kLater, Keys({'N'})));
  EXPECT_EQ(Log(), "<missing>");
  EXPECT_EQ(Slurp("PRM.PRM"), "<missing>");
  EXPECT_EQ(con::Clock(), kLater + 2500);  // the "not found" message stood 2.5 s
}

TEST_F(RunStageTest, NotFoundMessage) {
  Start({});
  EXPECT_EQ(frontend::LaunchProgram(common::kSteadyState, "RUN.PRM"), 2);
  // The message stood for 2.5 s; the band is cleared afterwards.
  EXPECT_EQ(con::Clock(), 2500);
  EXPECT_EQ(Text(1, 23, 80), std::string(80, ' '));
}

TEST_F(RunStageTest, CovrunMissingEndsAfterTheFileIsWritten) {
  for (int mode = common::kCovariance; mode <= common::kMonteSchmidt; ++mode) {
    SCOPED_TRACE(mode);
    fe = frontend::FrontEnd{};
    fe.programDirectory = dos::FullPath(dir_.Path("prog")) + "\\";
    CovarianceRun(mode);
    fe.parameterFileName = "COV.PRM";
    std::remove("COV.PRM");
    if (mode == common::kSuboptimal) {
      DataFile("k.dat", "[2:1] C");
      fe.slotNames[5] = "k.dat";
    }
    if (mode >= common::kMonteCarlo) {
      DataFile("z.dat", "[1] F");
      DataFile("x0.dat", "[2]");
      fe.slotNames[5] = mode == common::kRdmProcGen ? "z.out" : "z.dat";
      fe.slotNames[7] = "x0.dat";
    }
    const bool schmidt = mode == common::kCovSchmidt || mode == common::kMonteSchmidt;
    Stage(schmidt ? Keys({kCtrlEnter}) + AtTime(kLater, Text("2\r")) : Keys({kCtrlEnter}));
    std::string text = Slurp("COV.PRM");
    EXPECT_EQ(text.substr(0, 2), "2 ");
    EXPECT_EQ(text.substr(17, schmidt ? 5 : 3), schmidt ? "1 2\r\n" : "1\r\n");
    EXPECT_EQ(Log(), "<missing>");
  }
}

TEST_F(RunStageTest, ReducedOrderReachesTheProcessor) {
  Install("covrun");
  CovarianceRun(common::kCovSchmidt);
  fe.parameterFileName = "S.PRM";
  Stage(Keys({kCtrlEnter}) + AtTime(kLater, Text("0\r3\r2\r")));
  EXPECT_EQ(Log(), Recorded("S.PRM",
                            "2 COV_SCHMIDT  \r\n1 2\r\nC PHI.DAT\r\nC Q.DAT\r\nC H.DAT\r\n"
                            "C R.DAT\r\n  \r\n  P0.DAT\r\n"));
}

TEST_F(RunStageTest, StmqRunStartsPhiqgen) {
  Install("phiqgen");
  DataFile("f.dat", "[2:2] C");
  DataFile("g.dat", "[2:1] F");
  fe.mode = common::kStmqCompute;
  fe.slotNames[1] = "f.dat";
  fe.slotNames[2] = "g.dat";
  fe.parameterFileName = "FG.PRM";
  Stage(Keys({kCtrlEnter}));
  EXPECT_EQ(Log(), Recorded("FG.PRM", "2 STMQCOMPUTE  \r\n1\r\nC F.DAT\r\nF G.DAT\r\n"));
}

TEST_F(RunStageTest, FailedChecksWriteNothingAndStartNothing) {
  Install("steadyx");
  SteadyRun();
  fe.slotNames[2] = "";
  fe.changed = true;
  Stage(Keys({kCtrlEnter}));
  EXPECT_EQ(Log(), "<missing>");
  EXPECT_EQ(Slurp("PRM.PRM"), "<missing>");
  EXPECT_TRUE(fe.changed);
  // The band is cleared for the menu.
  EXPECT_EQ(Text(15, 23, 60), std::string(60, ' '));
}

TEST_F(RunStageTest, UnwritableParameterFileStartsNothing) {
  Install("steadyx");
  SteadyRun();
  fe.parameterFileName = "nodir/run.prm";
  Stage(Keys({kCtrlEnter}));
  EXPECT_EQ(Log(), "<missing>");
}

TEST_F(RunStageTest, ArrowThatEndsAFaultsPauseTypesNothing) {
  SteadyRun();
  fe.slotNames[1] = "none.dat";
  // Down cuts "File #1 Inaccessible" short; back in the menu, Escape leaves
  // it at once: no "P" was typed into the cell, and nothing changed.
  Stage(Keys({kCtrlEnter}) + AtTime(1000, Ext(kDown)));
  EXPECT_FALSE(fe.checksPassed);
  Stage(Keys({kEscape}));
  EXPECT_TRUE(fe.back);
  EXPECT_FALSE(fe.changed);
  EXPECT_EQ(fe.slotNames[1], "NONE.DAT");
}

// Back from checks that failed, the selection stands on the parameter they
// named: a name typed at once goes into its cell. Once used, the menu
// starts at position 1 again.
TEST_F(RunStageTest, FailedCheckSelectsItsParameter) {
  CovarianceRun(common::kCovariance);
  DataFile("h.dat", "[1:3] C");  // phi is 2 x 2: H needs [1:2]
  Stage(Keys({kCtrlEnter}));
  EXPECT_FALSE(fe.checksPassed);
  Stage(Text("h2.dat\r") + Keys({kEscape}));
  EXPECT_EQ(fe.slotNames[3], "H2.DAT");
  EXPECT_EQ(fe.slotNames[1], "PHI.DAT");
  fe.back = false;
  Stage(Text("x.dat\r") + Keys({kEscape}));
  EXPECT_EQ(fe.slotNames[1], "X.DAT");
}

TEST_F(RunStageTest, EscapeGoesBack) {
  Install("steadyx");
  SteadyRun();
  Stage(Keys({kEscape}));
  EXPECT_TRUE(fe.back);
  EXPECT_EQ(Log(), "<missing>");
  EXPECT_EQ(Slurp("PRM.PRM"), "<missing>");
}

TEST_F(RunStageTest, AnalysisUtilityGetsExec) {
  Install("analyx");
  fe.previousMode = common::kCovSmooth;
  fe.mode = common::kAnalysisUtility;
  Start({});
  EXPECT_EQ(frontend::LaunchProgram(common::kAnalysisUtility, "EXEC"), 0);
  EXPECT_EQ(Slurp("CHILD.LOG"), "argc=2\narg1=EXEC\ncwd=" + runDir_ + "\nfile-missing\n");
  EXPECT_EQ(fe.mode, common::kCovSmooth);
}

}  // namespace
