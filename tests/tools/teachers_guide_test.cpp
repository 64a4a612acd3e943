// The shell loops of docs/teachers.md, taken from the page as it stands and
// run with bash on a folder of the shipped examples (and two students' files
// that cannot serve), the programs of the build on the PATH: every key is
// what the program prints for its file, the refused files are listed with
// their reasons, and each covariance run's graph is a PNG.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>
#include <string>

#include "support/batch_run.h"
#include "support/png_image.h"
#include "support/term_session.h"

namespace {

using testsupport::BatchExamples;

// The shell block that follows the marker line on the page.
std::string Block(const std::string& page, const std::string& marker) {
  const size_t at = page.find("<!-- " + marker + " -->");
  if (at == std::string::npos) return {};
  const size_t start = page.find("```sh\n", at);
  const size_t end = page.find("\n```", start);
  if (start == std::string::npos || end == std::string::npos) return {};
  return page.substr(start + 6, end - start - 6) + "\n";
}

// The script run with bash in the folder, the build's programs first on the PATH.
int RunScript(const BatchExamples& dir, const std::string& script) {
  dir.Put("guide.sh", script);
  const std::string cmd = "cd " + testsupport::Quote(dir.Host()) + " && PATH=" +
                          testsupport::Quote(std::string(ESTIMO_BIN_DIR)) + ":$PATH bash guide.sh >guide.out 2>&1";
  int status = -1;
  testsupport::Capture(cmd, &status);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class TeachersGuide : public ::testing::Test {
 protected:
  void SetUp() override {
    page_ = testsupport::ReadFile(std::string(ESTIMO_SOURCE_DIR) + "/docs/teachers.md");
    // A student's file naming a data file that is not there, and one whose
    // model has no steady state (Phi = 2, nothing reaches or sees the state).
    dir_.Put("BROKEN.PRM", "1 STEADYSTATE  \r\n1\r\nC WALKPHI.DAT\r\nC WALKQ.DAT\r\nC GONE.DAT\r\nC WALKR.DAT\r\n");
    dir_.Put("TWO.DAT", "[1:1] CONSTANT : \r\n2\r\n");
    dir_.Put("ZQ.DAT", "[1:1] CONSTANT : \r\n0\r\n");
    dir_.Put("ZH.DAT", "[1:1] CONSTANT : \r\n0\r\n");
    dir_.Put("NOSS.PRM", "1 STEADYSTATE  \r\n1\r\nC TWO.DAT\r\nC ZQ.DAT\r\nC ZH.DAT\r\nC WALKR.DAT\r\n");
  }
  std::string page_;
  BatchExamples dir_;
};

TEST_F(TeachersGuide, TheAnswerKeyLoopKeysEveryFileItCanAndListsTheRest) {
  const std::string loop = Block(page_, "answer-key loop");
  ASSERT_NE(loop.find("estimo --check"), std::string::npos) << loop;
  ASSERT_EQ(RunScript(dir_, loop), 0) << dir_.Get("guide.out");
  for (const char* prm : {"WALK.PRM", "TRKSS.PRM", "TARGET.PRM"}) {
    SCOPED_TRACE(prm);
    const std::string name = std::string(prm).substr(0, std::string(prm).size() - 4);
    const auto o = dir_.Run("steadyx", {"--batch", prm});
    ASSERT_EQ(o.code, 0);
    EXPECT_EQ(dir_.Get("keys/" + name + ".KEY"), o.out);
    EXPECT_TRUE(dir_.Exists("keys/" + name + ".K"));
  }
  for (const char* prm : {"DINTEG.PRM", "TRK.PRM"}) {
    SCOPED_TRACE(prm);
    const std::string name = std::string(prm).substr(0, std::string(prm).size() - 4);
    EXPECT_EQ(dir_.Get("keys/" + name + ".KEY"), dir_.Run("phiqgen", {"--batch", "--dt", "0.1", prm}).out);
  }
  EXPECT_EQ(dir_.Get("keys/WALK.KEY"), page_.substr(page_.find("Steady-State Error Covariance\n[ 1: 1]"),
                                                    dir_.Get("keys/WALK.KEY").size()))
      << "the key the page shows";
  const std::string refused = dir_.Get("keys/REFUSED.TXT");
  EXPECT_NE(refused.find("ESTIMO: BROKEN.PRM: File #3 "), std::string::npos) << refused;
  EXPECT_NE(refused.find("(GONE.DAT)"), std::string::npos) << refused;
  EXPECT_NE(refused.find("NOSS.PRM: exit code 1"), std::string::npos) << refused;
  EXPECT_FALSE(dir_.Exists("keys/BROKEN.KEY"));
  EXPECT_FALSE(dir_.Exists("keys/BROKEN.ERR"));
  EXPECT_FALSE(dir_.Exists("keys/COVWALK.KEY")) << "other mode types get no key from this loop";
}

TEST_F(TeachersGuide, ThePictureLoopDrawsEachCovarianceRun) {
  const std::string loop = Block(page_, "picture loop");
  ASSERT_NE(loop.find("analyx --batch graph"), std::string::npos) << loop;
  ASSERT_EQ(RunScript(dir_, loop), 0) << dir_.Get("guide.out");
  for (const char* name : {"COVWALK", "TRKCOV"}) {
    SCOPED_TRACE(name);
    EXPECT_NE(dir_.Get(std::string("keys/") + name + ".KEY").find("P"), std::string::npos);
    const testsupport::Image png = testsupport::ReadPng(dir_.Path(std::string("keys/") + name + ".PNG"));
    EXPECT_EQ(png.width, 640);
    EXPECT_EQ(png.height, 480);
  }
}

TEST_F(TeachersGuide, TheEnsembleOfTwoMachinesCombines) {
  const size_t at = page_.find("## An ensemble across machines");
  ASSERT_NE(at, std::string::npos);
  const size_t start = page_.find("```sh\n", at), end = page_.find("\n```", start);
  ASSERT_EQ(RunScript(dir_, "set -e\n" + page_.substr(start + 6, end - start - 6) + "\n"), 0) << dir_.Get("guide.out");
  EXPECT_NE(dir_.Get("ALL.KEY").find("1000 runs"), std::string::npos) << dir_.Get("ALL.KEY");
  EXPECT_TRUE(dir_.Exists("ALL.ENS"));
}

}  // namespace
