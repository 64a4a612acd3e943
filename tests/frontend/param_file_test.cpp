// The parameter file: every mode type written and read back, the exact text
// of the worked example, and damaged, foreign or missing files.
#include "frontend/param_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "platform/dosfs.h"
#include "support/temp_dir.h"
#include "support/unprivileged.h"

namespace frontend {
namespace {

namespace fs = std::filesystem;

// Checks the parameter file's writer and reader against each other and against literal text. Most
// tests write or plant a file in a temporary directory, then compare its bytes or lines, or load
// it into slots and sizes filled beforehand with marker values, so that an overwritten value can
// be told from one left alone. The writer also changes the names and entry modes passed to it, so
// tests build fresh arrays before a call whose result depends on them. The directory is not the
// current one, hence full paths through Path().
class ParamFile : public ::testing::Test {
 protected:
  void TearDown() override { chmod(dir_.Host().c_str(), 0700); }  // so that it can go
  std::string Path(const std::string& name) const { return dir_.Path(name); }
  std::string Read(const std::string& name) const { return dir_.Get(name); }
  void Put(const std::string& name, const std::string& text) const { dir_.Put(name, text); }
  // Splits at CR LF and drops the separators. After the loop, start is just past the last CR LF,
  // so it equals the text's size only if the final line is terminated too; a bare LF does not
  // split a line.
  static std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t at; (at = text.find("\r\n", start)) != std::string::npos; start = at + 2)
      lines.push_back(text.substr(start, at - start));
    EXPECT_EQ(start, text.size()) << "text after the last CR LF";
    return lines;
  }
  testsupport::TempDir dir_{false};  // not made current
};

TEST_F(ParamFile, WorkedExampleCovariance) {
  SlotNames names;
  names[1] = "PHI.DAT"; names[2] = "Q.DAT"; names[3] = "H.DAT"; names[4] = "R.DAT";
  names[7] = ""; names[8] = "P0.DAT";
  EntryModes modes{common::kEntryC, common::kEntryC, common::kEntryC, common::kEntryC, common::kEntryC};
  ASSERT_EQ(WriteParameterFile(Path("RUN.PRM"), common::kCovariance, 2, 1, 0, names, modes), 0);
  EXPECT_EQ(Read("RUN.PRM"),
            "2 COVARIANCE   \r\n1\r\nC PHI.DAT\r\nC Q.DAT\r\nC H.DAT\r\nC R.DAT\r\n  \r\n  P0.DAT\r\n");
}

// Every mode type, written and read back.
TEST_F(ParamFile, EveryModeRoundTrip) {
  for (int mode = 0; mode < common::kModeTypeCount; ++mode) {
    SCOPED_TRACE(mode);
    SlotNames names;
    for (int s = 1; s <= 8; ++s) names[s] = "S" + std::to_string(s) + ".DAT";
    // An entry mode sits in the cell of its slot number mod 5. The array is made anew for each
    // mode type because the writer may set cell 0 to F.
    EntryModes entry{common::kEntryE, common::kEntryE, common::kEntryC, common::kEntryF, common::kEntryC};  // cell 0: slot 5
    ASSERT_EQ(WriteParameterFile(Path("M.PRM"), mode, 3, 2, 1, names, entry), 0);
    const auto lines = Lines(Read("M.PRM"));
    ASSERT_EQ(static_cast<int>(lines.size()), 2 + common::ParameterCount(mode));
    EXPECT_EQ(lines[0], "3 " + std::string(common::kModeTable[mode].paddedName));
    const bool schmidt = mode == common::kCovSchmidt || mode == common::kMonteSchmidt;
    EXPECT_EQ(lines[1], schmidt ? "2 1" : "2");
    const char* letter[] = {"E ", "E ", "C ", "F ", "C "};  // by slot mod 5
    for (int p = 1; p <= common::ParameterCount(mode); ++p) {
      const int s = common::PositionSlot(p);
      // Slots above the type's prefix limit get two blanks. Slot 5 holds E here, so the F expected
      // for two of the types can't come from the input.
      std::string prefix = s <= common::kModeTable[mode].prefixLimit ? letter[s % 5] : "  ";
      if (s == 5 && (mode == common::kSuboptimal || mode == common::kRdmProcGen)) prefix = "F ";
      // Two size lines come first, so position p is at index 1 + p: position 1 is lines[2].
      EXPECT_EQ(lines[1 + p], prefix + "S" + std::to_string(s) + ".DAT") << p;
    }
    SlotNames back;
    // The marker shows which slots the reader leaves untouched.
    for (int s = 1; s <= 8; ++s) back[s] = "KEEP";
    int n = 0, m = 0;
    LoadParameterFile(Path("M.PRM"), mode, back, n, m);
    EXPECT_EQ(n, 3);
    EXPECT_EQ(m, 2);  // r of the Schmidt types is not read back
    // The names of the slots behind the mode's menu positions are read back;
    // every other slot keeps what it held.
    SlotNames expected = back;
    for (int s = 1; s <= 8; ++s) expected[s] = "KEEP";
    for (int p = 1; p <= common::ParameterCount(mode); ++p) expected[common::PositionSlot(p)] = names[common::PositionSlot(p)];
    for (int s = 1; s <= 8; ++s) EXPECT_EQ(back[s], expected[s]) << s;
  }
}

// Steady state has four positions, giving 2 + 4 = 6 lines; STMQCOMPUTE has two. Empty names still
// produce their lines, and a zeroed entry mode is written as F.
TEST_F(ParamFile, SizesOfSteadyStateAndStmq) {
  SlotNames names;
  EntryModes entry{};
  ASSERT_EQ(WriteParameterFile(Path("S.PRM"), common::kSteadyState, 1, 1, 0, names, entry), 0);
  EXPECT_EQ(Lines(Read("S.PRM")).size(), 6u);
  ASSERT_EQ(WriteParameterFile(Path("T.PRM"), common::kStmqCompute, 2, 1, 0, names, entry), 0);
  EXPECT_EQ(Read("T.PRM"), "2 STMQCOMPUTE  \r\n1\r\nF \r\nF \r\n");
}

TEST_F(ParamFile, SlotFiveIsAlwaysFInSuboptimalAndRdmProcGen) {
  for (int mode : {common::kSuboptimal, common::kRdmProcGen}) {
    SlotNames names;
    names[5] = "K.DAT";
    EntryModes entry{common::kEntryC, common::kEntryC, common::kEntryC, common::kEntryC, common::kEntryC};
    ASSERT_EQ(WriteParameterFile(Path("K.PRM"), mode, 2, 1, 0, names, entry), 0);
    EXPECT_EQ(Lines(Read("K.PRM"))[8], "F K.DAT");  // line 9: position 7
    // The caller's array is corrected along with the file: cell 0 went in as C.
    EXPECT_EQ(entry[0], common::kEntryF);
  }
}

// Blanks go both inside and around a name, on writing and on reading. The writer cleans the
// caller's slot as well, so memory and file agree.
TEST_F(ParamFile, BlanksRemovedFromNames) {
  SlotNames names;
  names[1] = " MY FILE .DAT ";
  names[2] = "Q.DAT";
  EntryModes entry{common::kEntryC, common::kEntryC, common::kEntryC, common::kEntryC, common::kEntryC};
  ASSERT_EQ(WriteParameterFile(Path("B.PRM"), common::kSteadyState, 1, 1, 0, names, entry), 0);
  EXPECT_EQ(names[1], "MYFILE.DAT");
  EXPECT_EQ(Lines(Read("B.PRM"))[2], "C MYFILE.DAT");
  Put("C.PRM", "1 STEADYSTATE\r\n1\r\nC  A B.DAT \r\n");
  SlotNames back;
  int n = 0, m = 0;
  LoadParameterFile(Path("C.PRM"), common::kSteadyState, back, n, m);
  EXPECT_EQ(back[1], "AB.DAT");
}

// A name line keeps its limit: a name that runs on past its 80 characters
// is not cut to one that fits (which would name another file) but comes in
// longer than a name may be, so that the checks refuse it.
TEST_F(ParamFile, ANamePastItsLineComesInTooLong) {
  // 78 characters plus the two-character prefix fill the 80 of a line exactly.
  const std::string fits(78, 'F'), longer(90, 'L');
  Put("L.PRM", "1 STEADYSTATE\r\n1\r\nC " + fits + "\r\nC " + longer + "\r\n");
  SlotNames back;
  int n = 0, m = 0;
  LoadParameterFile(Path("L.PRM"), common::kSteadyState, back, n, m);
  EXPECT_EQ(back[1], fits);
  EXPECT_GT(back[2].size(), fits.size());
  EXPECT_EQ(longer.substr(0, back[2].size()), back[2]);
}

// The mode passed in decides the slots, not the type named in the file. Six name lines serve eight
// positions; the two left over are emptied rather than kept, since they belong to the requested
// mode.
TEST_F(ParamFile, CovarianceFileReadForMonteCarlo) {
  Put("COV.PRM", "2 COVARIANCE   \r\n1\r\nC A\r\nC B\r\nC C\r\nC D\r\n  P\r\n  P0\r\n");
  SlotNames names;
  names[5] = "OLD5";
  names[6] = "OLD6";
  int n = 9, m = 9;
  LoadParameterFile(Path("COV.PRM"), common::kMonteCarlo, names, n, m);
  EXPECT_EQ(n, 2);
  EXPECT_EQ(m, 1);
  EXPECT_EQ(names[1], "A");
  EXPECT_EQ(names[4], "D");
  EXPECT_EQ(names[7], "P");   // position 5
  EXPECT_EQ(names[8], "P0");  // position 6
  EXPECT_EQ(names[5], "");    // positions 7 and 8: no lines left
  EXPECT_EQ(names[6], "");
}

// With nothing to read, the names are cleared but n and m keep the caller's values.
TEST_F(ParamFile, MissingOrEmptyNameEmptiesAllSlots) {
  for (const std::string& name : {Path("NONE.PRM"), std::string()}) {
    SlotNames names;
    for (auto& s : names) s = "X";
    int n = 4, m = 3;
    LoadParameterFile(name, common::kCovariance, names, n, m);
    for (int s = 1; s <= 8; ++s) EXPECT_EQ(names[s], "") << s;
    EXPECT_EQ(n, 4);
    EXPECT_EQ(m, 3);
  }
}

TEST_F(ParamFile, UnreadableFileIsLikeAMissingOne) {
  Put("LOCK.PRM", "2 STEADYSTATE\r\n1\r\nC A\r\n");
  chmod(Path("LOCK.PRM").c_str(), 0);
  // The other user must be able to reach the directory, so that the file's own mode is what stops
  // the read.
  testsupport::OpenToEveryone(dir_.Host());
  const std::string path = Path("LOCK.PRM");
  // Root can read a file of mode 0, so the load has to run without privileges. The sizes 7 and 7
  // differ from the file's 2 and 1, which would show up if it had been read.
  EXPECT_TRUE(testsupport::AsUnprivileged([&path] {
    SlotNames names;
    names[1] = "X";
    int n = 7, m = 7;
    LoadParameterFile(path, common::kSteadyState, names, n, m);
    return names[1].empty() && n == 7 && m == 7;
  }));
}

TEST_F(ParamFile, DamagedFilesKeepDimensions) {
  // Each size falls back by itself: "3 STEADYSTATE" over "X" gives n = 3 and keeps m = 6, while a
  // 20-digit n overflows and stays 5 with m = 2 still read. The binary case passes its length, 6,
  // because the zero byte would otherwise end the string. A null first name means that just its
  // length is checked.
  struct Case {
    std::string text;
    int n, m;
    const char* first;  // slot 1 name read
  } cases[] = {
      {"STEADYSTATE\r\nX\r\nC A\r\n", 5, 6, "A"},        // no integers
      {"3 STEADYSTATE\r\nX\r\nC A\r\n", 3, 6, "A"},      // m damaged
      {"99999999999999999999 X\r\n2\r\nC A\r\n", 5, 2, "A"},
      {std::string("\x01\x02\xff\xfe\x00\x10", 6) + "\r\n\x80\x81\r\nC A\r\n", 5, 6, "A"},
      {std::string(5000, '7') + "\r\n" + std::string(5000, 'Z') + "\r\nC " + std::string(5000, 'N') +
           "\r\n",
       5, 6, nullptr},
  };
  for (const Case& c : cases) {
    Put("BAD.PRM", c.text);
    SlotNames names;
    int n = 5, m = 6;
    LoadParameterFile(Path("BAD.PRM"), common::kSteadyState, names, n, m);
    EXPECT_EQ(n, c.n) << c.text.substr(0, 40);
    EXPECT_EQ(m, c.m) << c.text.substr(0, 40);
    if (c.first != nullptr) {
      EXPECT_EQ(names[1], c.first) << c.text.substr(0, 40);
    } else {
      EXPECT_LE(names[1].size(), 80u);
    }
  }
}

// The writer reports a missing directory through its nonzero result and does not create it.
TEST_F(ParamFile, CreateFailureWritesNothing) {
  SlotNames names;
  EntryModes entry{};
  EXPECT_NE(WriteParameterFile(Path("NODIR/X.PRM"), common::kSteadyState, 1, 1, 0, names, entry), 0);
  EXPECT_FALSE(fs::exists(Path("NODIR")));
}

}  // namespace
}  // namespace frontend
