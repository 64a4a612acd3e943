// The road of a changed parameter set through the save dialogue, twice over:
// the student's answers decide which file is written and handed on, and what
// the next Ctrl-Enter asks. A set the student refused to save is never
// written under the parameter file's name, neither now nor on the next run.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "common/modes.h"
#include "frontend/param_file.h"
#include "frontend/run_stage.h"
#include "frontend/state.h"
#include "platform/dosfs.h"
#include "platform/headless.h"
#include "support/examples.h"
#include "support/temp_dir.h"

namespace {

using namespace con::headless;
using namespace con::key;
using frontend::fe;
using testsupport::ReadFile;

constexpr int64_t kLater = 60000;  // after the checks' pauses
constexpr int64_t kLatest = 120000;

class SaveRoad : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(::mkdir(dir_.Path("prog").c_str(), 0777), 0);
    ASSERT_EQ(::mkdir(dir_.Path("run").c_str(), 0777), 0);
    ASSERT_EQ(::chdir(dir_.Path("run").c_str()), 0);
    for (const char* name : {"WALK.PRM", "WALKPHI.DAT", "WALKQ.DAT", "WALKH.DAT", "WALKR.DAT"})
      Put(name, ReadFile(testsupport::ExamplePath(name)));
    Put("PHI2.DAT", ReadFile("WALKPHI.DAT"));
    walk_ = ReadFile("WALK.PRM");
    fe = frontend::FrontEnd{};
    fe.programDirectory = dos::FullPath(dir_.Path("prog")) + "\\";
  }
  void Put(const std::string& name, const std::string& bytes) { dir_.Put("run/" + name, bytes); }
  void Install(const std::string& program) {
    ASSERT_EQ(::symlink(ESTIMO_CHILD_DIR "/recordchild", dir_.Path("prog/" + program).c_str()), 0);
  }
  // The functions menu's part: the parameter file named and read for the mode.
  void Load(const std::string& file, int mode) {
    fe.mode = mode;
    fe.parameterFileName = file;
    fe.changed = false;
    frontend::LoadParameterFile(file, mode, fe.slotNames, fe.n, fe.m);
  }
  // One pass of the parameters stage; the log of the processor it started.
  std::string Stage(const Script& keys) {
    std::remove("CHILD.LOG");
    Start(keys);
    frontend::RunParameterStage();
    EXPECT_EQ(KeysLeft(), 0u) << Dump();
    return ReadFile("CHILD.LOG");
  }
  testsupport::TempDir dir_;
  std::string walk_;  // WALK.PRM as the student found it
};

TEST_F(SaveRoad, AnswersToTheSaveQuestionAndTheNextRun) {
  struct Case {
    const char* what;
    Script answers;          // after Ctrl-Enter, to the save dialogue
    const char* runFile;     // handed to STEADYX ("" none started)
    const char* nameAfter;   // the parameter file name afterwards
    bool changedAfter;       // so the next run asks again
  };
  const Case cases[] = {
      {"N: the run goes on the temporary file", Keys({'n'}), "PRM.PRM", "WALK.PRM", true},
      {"Y with a new name", Keys({'y'}) + Text("NEW.PRM\r"), "NEW.PRM", "NEW.PRM", false},
      {"Y, an existing name, N to overwrite, N to saving",
       Keys({'y'}) + Text("OTHER.PRM\r") + Keys({'n', 'n'}), "PRM.PRM", "WALK.PRM", true},
      {"Y, a name that cannot be written", Keys({'y'}) + Text("NODIR/X.PRM\r"), "", "WALK.PRM",
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Put("OTHER.PRM", "the student's other file");
    std::remove("NEW.PRM");
    Install("steadyx");
    Load("WALK.PRM", common::kSteadyState);
    // The Φ cell gets another file, then Ctrl-Enter.
    const std::string log = Stage(Text("phi2.dat\r") + Keys({kCtrlEnter}) + AtTime(kLater, c.answers));
    if (*c.runFile == '\0') {
      EXPECT_EQ(log, "");
    } else {
      EXPECT_NE(log.find(std::string("arg1=") + c.runFile + "\n"), std::string::npos) << log;
      EXPECT_NE(log.find("C PHI2.DAT"), std::string::npos) << log;
    }
    EXPECT_EQ(fe.parameterFileName, c.nameAfter);
    EXPECT_EQ(fe.changed, c.changedAfter);
    EXPECT_EQ(ReadFile("WALK.PRM"), walk_);
    EXPECT_EQ(ReadFile("OTHER.PRM"), "the student's other file");

    // The next Ctrl-Enter asks again while the set is not saved; N runs on
    // the temporary file and leaves every file of the student alone.
    const std::string next =
        Stage(Keys({kCtrlEnter}) + (c.changedAfter ? AtTime(kLater, Keys({'n'})) : Script{}));
    const std::string nextRun = c.changedAfter ? "PRM.PRM" : c.nameAfter;
    EXPECT_NE(next.find("arg1=" + nextRun + "\n"), std::string::npos) << next;
    EXPECT_EQ(ReadFile("WALK.PRM"), walk_);
    EXPECT_EQ(ReadFile("OTHER.PRM"), "the student's other file");
    ::unlink(dir_.Path("prog/steadyx").c_str());
  }
}

TEST_F(SaveRoad, RefusedOptionalOutputAsksBeforeTheFileIsWritten) {
  // A covariance run read from its file, nothing typed; its P output exists.
  const std::string cov =
      "1 COVARIANCE   \r\n1\r\nC WALKPHI.DAT\r\nC WALKQ.DAT\r\nC WALKH.DAT\r\nC WALKR.DAT\r\n"
      "  P.DAT\r\n  P0.DAT\r\n";
  Put("COV.PRM", cov);
  Put("P.DAT", "an earlier result");
  Put("P0.DAT", "[1:1]\r\n1.0\r\n");
  Install("covrun");
  Load("COV.PRM", common::kCovariance);
  // N to the overwrite of P.DAT empties its name: the set now differs from
  // COV.PRM, so the save question comes, and N runs on the temporary file.
  const std::string log =
      Stage(Keys({kCtrlEnter}) + AtTime(kLater, Keys({'n'})) + AtTime(kLatest, Keys({'n'})));
  EXPECT_NE(log.find("arg1=PRM.PRM\n"), std::string::npos) << log;
  EXPECT_EQ(ReadFile("COV.PRM"), cov);
  EXPECT_EQ(ReadFile("P.DAT"), "an earlier result");
  EXPECT_EQ(fe.parameterFileName, "COV.PRM");
  EXPECT_TRUE(fe.changed);
}

}  // namespace
