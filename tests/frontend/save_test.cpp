// The save before a run: the files written for every mode type, the paths of
// the save dialogue, a file that cannot be written, and the reduced-order
// question.
#include "frontend/save.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "frontend/state.h"
#include "frontend/status_band.h"
#include "platform/headless.h"
#include "support/file_size_limit.h"
#include "support/temp_dir.h"

namespace {

using namespace con::headless;
using namespace con::key;
using frontend::fe;

class SaveTest : public ::testing::Test {
 protected:
  void SetUp() override { fe = frontend::FrontEnd{}; }
  // Runs the dialogue from the status band, as after the checks.
  bool Save(const Script& keys, std::string& run) {
    Start(keys);
    frontend::ShowCheckingData();
    bool ok = frontend::SaveParameterFile(fe.slotNames, run, temporary_);
    EXPECT_EQ(KeysLeft(), 0u);
    return ok;
  }
  // Runs the dialogue until the keys run out, leaving its screen to read.
  void SaveUntilKeysRunOut(const Script& keys) {
    std::string run;
    Start(keys);
    frontend::ShowCheckingData();
    EXPECT_THROW(frontend::SaveParameterFile(fe.slotNames, run, temporary_), ScriptEnded);
  }
  testsupport::TempDir dir_;  // current while the test runs
  bool temporary_ = false;    // the last Save ran on a temporary file
};

using testsupport::Slurp;

std::string StatusText() {
  return Text(15, 23, 63) + "|" + Text(15, 24, 63) + "|" + Text(15, 25, 63);
}

// Every slot named, with a blank inside that the writer removes; entry modes
// C, E, F, C in cells 1-4 and C in cell 0 (slot 5).
void FillRun(int mode, int n, int m, int r) {
  fe.mode = mode;
  fe.n = n;
  fe.m = m;
  fe.r = r;
  for (int s = 1; s <= 8; ++s) fe.slotNames[s] = "S" + std::to_string(s) + " .DAT";
  fe.entryModes = {common::kEntryC, common::kEntryC, common::kEntryE, common::kEntryF,
                   common::kEntryC};
}

struct FileCase {
  int mode;
  const char* expected;
};

TEST_F(SaveTest, ParameterFileOfEveryModeType) {
  using namespace frontend;
  // Positions 1-4 are slots 1-4, 5 is slot 7, 6 slot 8, 7 slot 5, 8 slot 6.
  const FileCase cases[] = {
      {common::kCovariance,
       "3 COVARIANCE   \r\n2\r\nC S1.DAT\r\nE S2.DAT\r\nF S3.DAT\r\nC S4.DAT\r\n  S7.DAT\r\n"
       "  S8.DAT\r\n"},
      {common::kSuboptimal,
       "3 SUBOPTIMAL   \r\n2\r\nC S1.DAT\r\nE S2.DAT\r\nF S3.DAT\r\nC S4.DAT\r\n  S7.DAT\r\n"
       "  S8.DAT\r\nF S5.DAT\r\n"},
      {common::kCovSmooth,
       "3 COV_SMOOTH   \r\n2\r\nC S1.DAT\r\nE S2.DAT\r\nF S3.DAT\r\nC S4.DAT\r\n  S7.DAT\r\n"
       "  S8.DAT\r\n"},
      {common::kCovSchmidt,
       "3 COV_SCHMIDT  \r\n2 1\r\nC S1.DAT\r\nE S2.DAT\r\nF S3.DAT\r\nC S4.DAT\r\n  S7.DAT\r\n"
       "  S8.DAT\r\n"},
      {common::kMonteCarlo,
       "3 MONTECARLO   \r\n2\r\nC S1.DAT\r\nE S2.DAT\r\nF S3.DAT\r\nC S4.DAT\r\n  S7.DAT\r\n"
       "  S8.DAT\r\nC S5.DAT\r\n  S6.DAT\r\n"},
      {common::kRdmProcGen,
       "3 RDMPROCGEN   \r\n2\r\nC S1.DAT\r\nE S2.DAT\r\nF S3.DAT\r\nC S4.DAT\r\n  S7.DAT\r\n"
       "  S8.DAT\r\nF S5.DAT\r\n  S6.DAT\r\n"},
      {common::kMonteSmooth,
       "3 MONTE_SMOOTH \r\n2\r\nC S1.DAT\r\nE S2.DAT\r\nF S3.DAT\r\nC S4.DAT\r\n  S7.DAT\r\n"
       "  S8.DAT\r\nC S5.DAT\r\n  S6.DAT\r\n"},
      {common::kMonteSchmidt,
       "3 MONTE_SCHMIDT\r\n2 1\r\nC S1.DAT\r\nE S2.DAT\r\nF S3.DAT\r\nC S4.DAT\r\n  S7.DAT\r\n"
       "  S8.DAT\r\nC S5.DAT\r\n  S6.DAT\r\n"},
      {common::kSteadyState, "3 STEADYSTATE  \r\n2\r\nC S1.DAT\r\nE S2.DAT\r\nF S3.DAT\r\nC S4.DAT\r\n"},
      {common::kStmqCompute, "3 STMQCOMPUTE  \r\n2\r\nC S1.DAT\r\nE S2.DAT\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    fe = FrontEnd{};
    FillRun(c.mode, 3, 2, 1);
    fe.parameterFileName = "RUN.PRM";
    std::string run;
    ASSERT_TRUE(Save({}, run));
    EXPECT_EQ(run, "RUN.PRM");
    EXPECT_EQ(Slurp("RUN.PRM"), c.expected);
    EXPECT_EQ(fe.slotNames[1], "S1.DAT");  // blanks removed in the slot names too
  }
}

TEST_F(SaveTest, EmptyNamesGiveThePrefixAlone) {
  fe.mode = common::kCovariance;
  fe.n = 2;
  fe.m = 1;
  fe.entryModes = {0, 2, 2, 2, 2};
  fe.slotNames[1] = "A";
  fe.slotNames[2] = "B";
  fe.slotNames[3] = "C";
  fe.slotNames[4] = "D";
  fe.slotNames[8] = "P0";
  fe.parameterFileName = "RUN.PRM";
  std::string run;
  ASSERT_TRUE(Save({}, run));
  EXPECT_EQ(Slurp("RUN.PRM"), "2 COVARIANCE   \r\n1\r\nC A\r\nC B\r\nC C\r\nC D\r\n  \r\n  P0\r\n");
}

TEST_F(SaveTest, NothingChangedRewritesSilently) {
  FillRun(common::kSteadyState, 1, 1, 0);
  fe.parameterFileName = "MINE.PRM";
  std::ofstream("MINE.PRM") << "old";
  std::string run;
  ASSERT_TRUE(Save({}, run));
  EXPECT_EQ(run, "MINE.PRM");
  EXPECT_EQ(Slurp("MINE.PRM").substr(0, 16), "1 STEADYSTATE  \r");
  EXPECT_EQ(StatusText().find("Save"), std::string::npos);
  EXPECT_FALSE(fe.changed);
}

TEST_F(SaveTest, DeclinedGivesTheTemporaryFile) {
  FillRun(common::kSteadyState, 1, 1, 0);
  fe.parameterFileName = "MINE.PRM";
  fe.changed = true;
  std::string run;
  // Other keys ask the question again, extended ones too, even when their
  // scan code is a letter (Shift-F6 is 0, 89 "Y").
  ASSERT_TRUE(Save(Keys({'x', kEnter}) + Ext(kF2) + Ext('Y') + Keys({'N'}), run));
  EXPECT_EQ(run, "PRM.PRM");
  EXPECT_TRUE(temporary_);
  EXPECT_EQ(Slurp("PRM.PRM").substr(0, 16), "1 STEADYSTATE  \r");
  EXPECT_EQ(Slurp("MINE.PRM"), "<missing>");
  EXPECT_EQ(fe.parameterFileName, "MINE.PRM");
  EXPECT_TRUE(fe.changed);  // not saved: the next run asks again
}

TEST_F(SaveTest, QuestionTexts) {
  FillRun(common::kSteadyState, 1, 1, 0);
  fe.changed = true;
  fe.parameterFileName = "OLD.PRM";
  std::ofstream("OLD.PRM") << "keep";
  SaveUntilKeysRunOut(Keys({'y'}) + Text("OLD.PRM\r"));
  EXPECT_EQ(Text(15, 23, 28), "Current  file  name: OLD.PRM");
  EXPECT_EQ(Text(15, 24, 28), "Enter new file name: OLD.PRM");
  EXPECT_EQ(Text(15, 25, 31), "Overwrite Existing File ? (Y/N)");
  EXPECT_EQ(At(15, 25).Foreground(), 7);
  EXPECT_EQ(At(41, 25).Foreground(), 15);

  SaveUntilKeysRunOut(Keys({'z'}));
  EXPECT_EQ(Text(15, 23, 32), "     Save Parameter File ? (Y/N)");
  EXPECT_EQ(At(20, 23).Foreground(), 7);
  EXPECT_EQ(At(42, 23).Foreground(), 15);
}

TEST_F(SaveTest, SavedUnderANewName) {
  FillRun(common::kSteadyState, 1, 1, 0);
  fe.changed = true;
  std::string run;
  // No name yet: an empty line asks again.
  ASSERT_TRUE(Save(Keys({'Y', kEnter}) + Text("new.prm\r"), run));
  EXPECT_EQ(run, "new.prm");
  EXPECT_FALSE(temporary_);
  EXPECT_EQ(fe.parameterFileName, "new.prm");
  EXPECT_EQ(Slurp("new.prm").substr(0, 16), "1 STEADYSTATE  \r");
  EXPECT_EQ(Slurp("PRM.PRM"), "<missing>");
}

TEST_F(SaveTest, ExistingFileKeptOnNThenTemporary) {
  FillRun(common::kSteadyState, 1, 1, 0);
  fe.changed = true;
  fe.parameterFileName = "OLD.PRM";
  std::ofstream("OLD.PRM") << "keep";
  std::string run;
  // Y, Enter keeps the current name; N at the overwrite question asks the
  // save question again; N there runs on the temporary file.
  ASSERT_TRUE(Save(Keys({'y', kEnter, 'q', 'n', 'n'}), run));
  EXPECT_EQ(run, "PRM.PRM");
  EXPECT_EQ(Slurp("OLD.PRM"), "keep");
  EXPECT_EQ(Slurp("PRM.PRM").substr(0, 16), "1 STEADYSTATE  \r");

  // Y at the overwrite question replaces it.
  fe.changed = true;
  ASSERT_TRUE(Save(Keys({'y', kEnter, 'Y'}), run));
  EXPECT_EQ(run, "OLD.PRM");
  EXPECT_EQ(Slurp("OLD.PRM").substr(0, 16), "1 STEADYSTATE  \r");
}

TEST_F(SaveTest, UnwritableFileIsReported) {
  FillRun(common::kSteadyState, 1, 1, 0);
  fe.parameterFileName = "nodir/run.prm";
  std::string run;
  EXPECT_FALSE(Save({}, run));
  EXPECT_NE(StatusText().find("Unable to write parameter file nodir/run.prm"), std::string::npos)
      << StatusText();
  EXPECT_EQ(con::Clock(), 2500);
}

TEST_F(SaveTest, FailedWritesKeepTheOldFileTheFlagAndTheName) {
  FillRun(common::kSteadyState, 1, 1, 0);
  const std::string old = "1 STEADYSTATE  \r\n1\r\nC OLD.DAT\r\nC Q.DAT\r\nC H.DAT\r\nC R.DAT\r\n";
  // Unchanged, rewritten under its own name, on a full disk: the old file
  // stays whole, no partial file is left, nothing may start.
  std::ofstream("MINE.PRM", std::ios::binary) << old;
  fe.parameterFileName = "MINE.PRM";
  const int unchanged = testsupport::WithFileSizeLimit(10, [&] {
    std::string run;
    return Save({}, run) ? 1 : 0;
  });
  EXPECT_EQ(unchanged, 0);
  EXPECT_EQ(Slurp("MINE.PRM"), old);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator("."), {}), 1);

  // Changed and saved under a new name on a full disk: the name and the
  // flag stay as they were, and the message says why.
  const int saved = testsupport::WithFileSizeLimit(10, [&] {
    fe.changed = true;
    std::string run;
    if (Save(Keys({'y'}) + Text("NEW.PRM\r"), run)) return 1;
    if (fe.parameterFileName != "MINE.PRM" || !fe.changed) return 2;
    if (StatusText().find("Unable to write parameter file NEW.PRM: disk write error") ==
        std::string::npos)
      return 3;
    return 0;
  });
  EXPECT_EQ(saved, 0);
  EXPECT_EQ(Slurp("NEW.PRM"), "<missing>");
  EXPECT_EQ(Slurp("MINE.PRM"), old);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator("."), {}), 1);
}

TEST_F(SaveTest, BlankReplyCountsAsEmpty) {
  FillRun(common::kSteadyState, 1, 1, 0);
  fe.changed = true;
  std::string run;
  // No name yet: blanks alone ask again, as an empty line does.
  ASSERT_TRUE(Save(Keys({'y'}) + Text("   \r") + Text("RUN.PRM\r"), run));
  EXPECT_EQ(run, "RUN.PRM");
  EXPECT_EQ(fe.parameterFileName, "RUN.PRM");
  EXPECT_EQ(Slurp("   "), "<missing>");
  // With a name: blanks keep it.
  fe.changed = true;
  ASSERT_TRUE(Save(Keys({'y'}) + Text("  \r") + Keys({'y'}), run));
  EXPECT_EQ(run, "RUN.PRM");
  EXPECT_EQ(Slurp("  "), "<missing>");
}

TEST_F(SaveTest, ReducedOrderAskedUntilOneToN) {
  Start(Text("0\r5\rx\r\r 4\r"));
  frontend::ShowCheckingData();
  EXPECT_EQ(frontend::AskReducedOrder(4), 4);
  EXPECT_EQ(KeysLeft(), 0u);
  EXPECT_EQ(Text(15, 23, 55), "What is the dimensionality of the reduced-order model? ");
  EXPECT_EQ(At(15, 23).Foreground(), 14);
  EXPECT_EQ(Text(15, 24, 59), "(Upper partition of Schmidt state vector are true states of");
  EXPECT_EQ(Text(15, 25, 59), "reduced-order model; lower partition are \"consider\" states)");
  EXPECT_EQ(At(15, 25).Foreground(), 7);

  // The answer lands on line 2 of a COV_SCHMIDT file.
  FillRun(common::kCovSchmidt, 4, 2, 0);
  Start(Text("4\r"));
  frontend::ShowCheckingData();
  fe.r = frontend::AskReducedOrder(fe.n);
  fe.parameterFileName = "S.PRM";
  std::string run;
  ASSERT_TRUE(frontend::SaveParameterFile(fe.slotNames, run, temporary_));
  EXPECT_EQ(Slurp("S.PRM").substr(0, 21), "4 COV_SCHMIDT  \r\n2 4\r");
}

// A file named like the temporary is the student's: a temporary takes the
// next free name instead, and a set saved under "PRM.PRM" is no temporary.
TEST_F(SaveTest, TheTemporaryNeverReplacesAFileOfItsName) {
  FillRun(common::kSteadyState, 1, 1, 0);
  fe.changed = true;
  std::string run;
  ASSERT_TRUE(Save(Keys({'y'}) + Text("PRM.PRM\r"), run));
  EXPECT_EQ(run, "PRM.PRM");
  EXPECT_FALSE(temporary_);
  const std::string saved = Slurp("PRM.PRM");
  EXPECT_EQ(saved.substr(0, 16), "1 STEADYSTATE  \r");

  struct Case {
    const char* taken;  // files there already, besides PRM.PRM
    const char* temporary;
  };
  const Case cases[] = {{"", "PRM1.PRM"}, {"PRM1.PRM", "PRM2.PRM"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.temporary);
    if (*c.taken) std::ofstream(c.taken) << "the student's";
    fe.changed = true;
    ASSERT_TRUE(Save(Keys({'n'}), run));
    EXPECT_EQ(run, c.temporary);
    EXPECT_TRUE(temporary_);
    EXPECT_EQ(Slurp(c.temporary).substr(0, 16), "1 STEADYSTATE  \r");
    EXPECT_EQ(Slurp("PRM.PRM"), saved);
    if (*c.taken) {
      EXPECT_EQ(Slurp(c.taken), "the student's");
    }
    std::remove(c.temporary);
  }
}

// The parameter file never replaces a data file of its own run, an input or
// an output, however the name is spelled: the name is refused below the
// prompt and asked again, and nothing is asked or written for it.
TEST_F(SaveTest, ANameOfTheRunsDataFilesIsRefusedAndAskedAgain) {
  FillRun(common::kCovariance, 1, 1, 0);
  fe.changed = true;
  fe.parameterFileName = "RUN.PRM";
  std::ofstream("S1.DAT") << "phi";
  std::ofstream("S7.DAT") << "history";
  std::ofstream("S5.DAT") << "a file this mode type does not use";
  std::string run;
  SaveUntilKeysRunOut(Keys({'y'}) + Text("s1.dat\r"));
  EXPECT_EQ(Text(15, 23, 28), "Current  file  name: RUN.PRM");
  EXPECT_EQ(Text(15, 24, 21), "Enter new file name: ");
  EXPECT_EQ(Text(15, 25, 51), "That is a data file of this run: enter another name");
  EXPECT_EQ(At(15, 25).Foreground(), 12);

  // Enter then keeps the current name: its overwrite question takes the
  // refusal's row whole.
  std::ofstream("RUN.PRM") << "old";
  SaveUntilKeysRunOut(Keys({'y'}) + Text("s1.dat\r\r"));
  EXPECT_EQ(Text(15, 25, 66), "Overwrite Existing File ? (Y/N)" + std::string(35, ' '));

  // The output's file too; then a free name is saved.
  ASSERT_TRUE(Save(Keys({'y'}) + Text("s1.dat\r./S7.DAT\rNEW.PRM\r"), run));
  EXPECT_EQ(run, "NEW.PRM");
  EXPECT_FALSE(temporary_);
  EXPECT_EQ(Slurp("S1.DAT"), "phi");
  EXPECT_EQ(Slurp("S7.DAT"), "history");
  EXPECT_EQ(Slurp("NEW.PRM").substr(0, 15), "1 COVARIANCE   ");
  // A slot that this mode type does not use holds no file of the run: its
  // name is an ordinary existing file, with the overwrite question.
  fe.changed = true;
  ASSERT_TRUE(Save(Keys({'y'}) + Text("S5.DAT\r") + Keys({'y'}), run));
  EXPECT_EQ(run, "S5.DAT");
}

}  // namespace
