// A disk that fills up under COVRUN, shown by a file size limit in a child
// process (writes past it fail as on a full disk): a history that cannot be
// written whole and a store that cannot be written both keep the old file
// of their name as it was and leave no temporary file; COVRUN says why on
// its screen and its results stay in the menu, to be listed or stored under
// another name.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "covrun_run.h"
#include "support/file_size_limit.h"

namespace {

using namespace covruntest;
namespace fs = std::filesystem;

// What the child saw, as bits of its exit code.
enum Seen : int { kMessageMissing = 1, kListMissing = 2, kEndWrong = 4, kOtherMessage = 8 };

bool NoTemporaryFile(const std::string& folder) {
  for (const auto& e : fs::directory_iterator(folder))
    if (e.path().filename().string()[0] == '.') return false;
  return true;
}

class FullDisk : public ::testing::Test {
 protected:
  std::string Run(int n, const std::string& history) { return dir.IdentityRun(n, "COVARIANCE   ", "C", history); }
  CovrunFolder dir;
};

TEST_F(FullDisk, AHistoryThatDoesNotFitKeepsTheOldFileAndTheResults) {
  dir.Put("P.OUT", "old history\r\n");
  const std::string prm = Run(1, "P.OUT");
  const std::string says = "The file " + testsupport::DosForm(dir.Path("P.OUT")) +
                           " could not be written (disk write error); an old file of that name is kept as it was. "
                           "The results can be listed and stored.";
  const int seen = testsupport::WithFileSizeLimit(16 * 1024, [&] {
    int bits = 0;
    // 2000 steps write about 100 KB; the message waits for a key.
    if (CovrunFolder::Run(prm, Answer("2000")) != -1 || Joined().find(says) == std::string::npos) bits |= kMessageMissing;
    // The key, then the list of P+: the results of the whole run.
    if (CovrunFolder::Run(prm, Answer("2000") + hl::Text(" u")) != -1 ||
        CovrunFolder::Screen().find("[ 1: 1]            0.618034") == std::string::npos)
      bits |= kListMissing;
    if (cv.completed != 2000) bits |= kEndWrong;
    return bits;
  });
  EXPECT_EQ(seen, 0);
  EXPECT_EQ(dir.Get("P.OUT"), "old history\r\n");
  EXPECT_TRUE(NoTemporaryFile(dir.Path("")));
  // Without the limit the same run replaces the old history whole.
  ASSERT_EQ(CovrunFolder::Run(prm, Answer("2000") + kQuit), 0);
  EXPECT_EQ(Lines(dir.Get("P.OUT")).size(), 2u + 4000u);
}

TEST_F(FullDisk, AStoreThatDoesNotFitKeepsTheOldFileAndReturnsToTheMenu) {
  // n = 20: P- takes 210 value lines, about 9 KB.
  dir.Put("PM.DAT", "old store\r\n");
  const std::string prm = Run(20, "");
  const hl::Script store = Answer("3") + hl::Text("a") + Answer("PM.DAT") + hl::Text("y");
  const std::string says = "The file " + testsupport::DosForm(dir.Path("PM.DAT")) +
                           " could not be written (disk write error); an old file of that name is kept as it was. The "
                           "results can be stored under another name.";
  const int seen = testsupport::WithFileSizeLimit(4096, [&] {
    int bits = 0;
    if (CovrunFolder::Run(prm, store) != -1 || Joined().find(says) == std::string::npos) bits |= kMessageMissing;
    // The key, then the menu: the results can still be listed, and a store
    // under a new name that fails leaves nothing behind either.
    if (CovrunFolder::Run(prm, store + hl::Text(" u")) != -1 ||
        CovrunFolder::Screen().find("[ 1: 1]            0.615385") == std::string::npos)
      bits |= kListMissing;
    if (CovrunFolder::Run(prm, store + hl::Text(" a") + Answer("NEW.DAT") + hl::Text(" ") + kQuit) != 0) bits |= kEndWrong;
    return bits;
  });
  EXPECT_EQ(seen, 0);
  EXPECT_EQ(dir.Get("PM.DAT"), "old store\r\n");
  EXPECT_FALSE(dir.Exists("NEW.DAT"));
  EXPECT_TRUE(NoTemporaryFile(dir.Path("")));
  // Without the limit the store replaces it.
  ASSERT_EQ(CovrunFolder::Run(prm, store + kQuit), 0);
  EXPECT_EQ(Lines(dir.Get("PM.DAT")).size(), 1u + 210u);
}

// A name that is one of the run's own files is refused before anything is
// asked (no overwrite question), as STEADYX and PHIQGEN refuse it, and asked
// again; the next name stores the result.
TEST_F(FullDisk, AStoreOverAFileOfTheRunIsRefusedBeforeTheOverwriteQuestion) {
  dir.Put("P.OUT", "old\r\n");
  const std::string prm = Run(1, "P.OUT");
  const std::string before = dir.Get("P0.DAT");
  for (const char* own : {"p0.dat", "P.OUT", "RUN.PRM"}) {
    SCOPED_TRACE(own);
    EXPECT_EQ(CovrunFolder::Run(prm, Answer("3") + hl::Text("b") + Answer(own)), -1);
    const std::string screen = CovrunFolder::Screen();
    EXPECT_NE(screen.find("That is a file of this run: enter another name"), std::string::npos) << screen;
    EXPECT_NE(screen.find("Please reenter file name - "), std::string::npos) << screen;
    EXPECT_EQ(screen.find("Overwrite Existing File"), std::string::npos) << screen;
  }
  EXPECT_EQ(dir.Get("P0.DAT"), before);
  EXPECT_EQ(Lines(dir.Get("P.OUT")).size(), 2u + 6u);  // the history of the run
  ASSERT_EQ(CovrunFolder::Run(prm, Answer("3") + hl::Text("b") + Answer("P.OUT") + Answer("NEW.DAT") + kQuit), 0);
  EXPECT_EQ(Lines(dir.Get("NEW.DAT")).size(), 1u + 1u);
  EXPECT_EQ(Lines(dir.Get("P.OUT")).size(), 2u + 6u);
  EXPECT_TRUE(NoTemporaryFile(dir.Path("")));
}

// A store under a name that cannot serve says why above the prompts, with
// the file layer's reason, and asks again.
TEST_F(FullDisk, AStoreUnderANameThatCannotServeSaysWhy) {
  const std::string prm = Run(1, "");
  struct Case {
    std::string name, why;
  };
  const Case cases[] = {
      {"D:\\X.DAT", "Not stored: there is no drive D:"},
      {"NODIR\\X.DAT", "Not stored: the folder does not exist"},
      {"W*.DAT", "Not stored: the name holds * or ?"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(CovrunFolder::Run(prm, Answer("3") + hl::Text("b") + Answer(c.name)), -1);
    const std::string screen = CovrunFolder::Screen();
    EXPECT_NE(screen.find(c.why), std::string::npos) << screen;
    EXPECT_LT(screen.find(c.why), screen.find("Please reenter file name - ")) << screen;
  }
  EXPECT_TRUE(NoTemporaryFile(dir.Path("")));
}

}  // namespace
