// The processors' warning about data files read with faults: its exact lines
// for each kind of fault, and its screen on the headless console (one warning
// per faulty file, the key that each one takes, the window left clear).
#include "common/readwarnings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/headless.h"

namespace {

namespace hl = con::headless;
namespace key = con::key;
using common::ReadFaultKind;

// Gives a cursor a fault as the reader records it (no file is needed for the
// warning; a cursor owns a file and cannot be copied or moved).
void SetFault(common::DataCursor& c, ReadFaultKind kind, int line, std::string token, int more,
              int missing) {
  c.first = common::ReadFault{kind, line, std::move(token)};
  c.moreFaults = more;
  c.missing = missing;
}

TEST(ReadWarnings, LinesOfEachFault) {
  struct Case {
    ReadFaultKind kind;
    int line;
    std::string token;
    int more, missing;
    std::vector<std::string> lines;
    long kept = 0;
  };
  const std::string file = "Data file C:\\RUNS\\F.DAT";
  const Case cases[] = {
      {ReadFaultKind::kNotANumber, 3, "1,5", 0, 0,
       {file, "line 3: \"1,5\" is not a number, read as 0"}},
      {ReadFaultKind::kNotANumber, 2, "a\x07" "b\x1b", 1, 0,
       {file, "line 2: \"a?b?\" is not a number, read as 0", "and 1 more fault in this file"}},
      {ReadFaultKind::kEndedEarly, 4, "", 0, 1,
       {file, "ends after line 4, 1 value missing, read as 0"}},
      {ReadFaultKind::kEndedEarly, 1, "", 0, 9,
       {file, "ends after line 1, 9 values missing, read as 0"}},
      {ReadFaultKind::kLastMatrixCut, 102, "", 2, 0,
       {file, "ends inside measurement vector 101 (line 102), which is left out:",
        "the run has the 100 steps before it", "and 2 more faults in this file"}, 100},
      {ReadFaultKind::kLastMatrixCut, 2, "", 0, 0,
       {file, "ends inside measurement vector 2 (line 2), which is left out:",
        "the run has the 1 step before it"}, 1},
      {ReadFaultKind::kNone, 0, "", 0, 0, {}},
  };
  for (const Case& c : cases) {
    common::DataCursor cursor;
    SetFault(cursor, c.kind, c.line, c.token, c.more, c.missing);
    cursor.first.kept = c.kept;
    EXPECT_EQ(common::ReadWarningLines(cursor, "c:/runs/f.dat"), c.lines);
  }
}

class ReadWarningScreen : public ::testing::Test {
 protected:
  // Three files: a faulty one, a clean one, a faulty one.
  void SetUp() override {
    SetFault(cursors_[0], ReadFaultKind::kNotANumber, 2, "1.0D0", 0, 0);
    SetFault(cursors_[2], ReadFaultKind::kEndedEarly, 3, "", 0, 2);
    cursors_[0].file.name = "C:\\RUNS\\F.DAT";
    cursors_[1].file.name = "C:\\RUNS\\CLEAN.DAT";
    cursors_[2].file.name = "C:\\RUNS\\G.DAT  ";  // as a hand-edited parameter file names it
  }
  // Row r of the window that starts at screen row 5, column 6.
  static std::string WindowRow(int r) { return hl::Text(6, 4 + r, 74); }
  static std::string Trimmed(std::string s) { return s.erase(s.find_last_not_of(' ') + 1); }

  std::vector<common::DataCursor> cursors_ = std::vector<common::DataCursor>(3);
};

TEST_F(ReadWarningScreen, OneWarningPerFaultyFileEachTakingItsKey) {
  hl::Start();
  con::Window(6, 5, 79, 14);
  con::Write("left over from before");
  EXPECT_THROW(common::ShowReadWarnings(cursors_), hl::ScriptEnded);
  const std::vector<std::string> first = {"", "WARNING:", "Data file C:\\RUNS\\F.DAT",
                                          "line 2: \"1.0D0\" is not a number, read as 0", "",
                                          "< Hit any key to continue >", ""};
  for (size_t r = 0; r < first.size(); ++r)
    EXPECT_EQ(Trimmed(WindowRow(static_cast<int>(r) + 1)), first[r]) << hl::Dump();

  // An extended key is taken whole by the first warning; the clean file has
  // none; the second key is the third file's.
  hl::Start(hl::Ext(key::kDown));
  con::Window(6, 5, 79, 14);
  EXPECT_THROW(common::ShowReadWarnings(cursors_), hl::ScriptEnded);
  EXPECT_EQ(Trimmed(WindowRow(3)), "Data file C:\\RUNS\\G.DAT");
  EXPECT_EQ(Trimmed(WindowRow(4)), "ends after line 3, 2 values missing, read as 0");
  EXPECT_EQ(Trimmed(WindowRow(6)), "< Hit any key to continue >");

  // After the last key nothing is left unread and the window is clear for
  // the menu; the screen outside the window is untouched.
  hl::Start(hl::Text("x") + hl::Keys({key::kEnter, 'q'}));
  con::GotoXY(1, 1);
  con::Write("*");
  con::Window(6, 5, 79, 14);
  common::ShowReadWarnings(cursors_);
  EXPECT_EQ(hl::KeysLeft(), 1u);
  for (int r = 1; r <= 10; ++r) EXPECT_EQ(WindowRow(r), std::string(74, ' ')) << r;
  EXPECT_EQ(hl::Text(1, 1, 1), "*");
}

TEST_F(ReadWarningScreen, NothingShownWithoutFaults) {
  hl::Start(hl::Text("k"));
  con::Window(6, 5, 79, 14);
  con::Write("kept");
  std::vector<common::DataCursor> clean(2);
  common::ShowReadWarnings(clean);
  EXPECT_EQ(hl::KeysLeft(), 1u);
  EXPECT_EQ(hl::Text(6, 5, 4), "kept");
}

}  // namespace
