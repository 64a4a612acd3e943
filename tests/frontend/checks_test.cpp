// The data checks over real data files in a temporary directory: the
// reports of CheckFiles, the header reader, the overwrite question and the
// dimension rules with their limits.
#include "frontend/checks.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <string>

#include "frontend/state.h"
#include "frontend/status_band.h"
#include "platform/headless.h"
#include "support/savetxt.h"
#include "support/temp_dir.h"

namespace {

using namespace con::headless;
using namespace con::key;
using frontend::fe;

// The checks work on the global fe, reading names from it and leaving sizes, entry modes and the
// verdict in it. A fresh value before a test keeps one test's results out of the next; loops over
// cases reset it themselves.
class ChecksTest : public ::testing::Test {
 protected:
  void SetUp() override { fe = frontend::FrontEnd{}; }
  // Files are created and named by relative paths, so they land here and nowhere else.
  testsupport::TempDir dir_;  // current while the test runs
};

// The two data rows are the same whatever the header says. A file headed [1:1] still holds a 2 x 2
// block and passes, which shows that these checks rest on the header and not on the values.
void DataFile(const std::string& name, const std::string& header) {
  std::ofstream(name, std::ios::binary) << header << "\r\n 1 0\r\n 0 1\r\n";
}

// The three rows of the status window (15,23)-(77,25), joined with "|".
std::string StatusText() {
  // Width 63 from column 15 reaches column 77. The bars keep a searched text from matching across
  // the end of one row and the start of the next.
  return Text(15, 23, 63) + "|" + Text(15, 24, 63) + "|" + Text(15, 25, 63);
}

bool Shows(const std::string& text) { return StatusText().find(text) != std::string::npos; }

// --- CheckFiles ---------------------------------------------------------

struct FilesCase {
  // Names and files are separate maps, so that a case can name a file that does not exist, or
  // create one that nobody names.
  const char* what;
  int mode;
  // The key is the slot in fe.slotNames, which is not the number in the messages: for COVARIANCE
  // slot 8 is reported as file 6, and for RDMPROCGEN slot 5 is reported as file 7.
  std::map<int, std::string> names;    // slot -> name
  std::map<std::string, std::string> files;  // name -> header line
  // The script must be used up exactly. Too few keys end it with ScriptEnded, and too many are
  // caught by the KeysLeft test.
  Script keys;
  // Searched for as a part of the window's text, so leading blanks in it count and text after it
  // is ignored.
  const char* report;
  bool passed;
};

// The words after the sizes differ on purpose: a whole word, single letters and lower case are all
// accepted as entry modes. P0 has none, because its slot does not need one.
const std::map<std::string, std::string> kGoodCovariance = {
    {"phi.dat", "[2:2] CONSTANT"}, {"q.dat", "[2:2] Q"},   {"h.dat", "[1:2] f"},
    {"r.dat", "[1:1] c"},          {"p0.dat", "[2:2]"},
};
// Slot 7, the optional output, is left out here, so the basic set raises no overwrite question and
// needs no keys.
const std::map<int, std::string> kCovarianceNames = {
    {1, "phi.dat"}, {2, "q.dat"}, {3, "h.dat"}, {4, "r.dat"}, {8, "p0.dat"}};

// The map is taken by value and a changed copy is returned. Calls can therefore be nested, and the
// shared constants stay as they are. An empty name stands for a parameter that was not filled in.
std::map<int, std::string> With(std::map<int, std::string> names, int slot, std::string name) {
  names[slot] = std::move(name);
  return names;
}
// The same for files; the type of the map selects the overload. A new name adds a file, an
// existing one gets another header. With(kGoodRdm, "z.out", "old") makes the output exist and so
// provokes the question.
std::map<std::string, std::string> With(std::map<std::string, std::string> files,
                                        const std::string& name, std::string header) {
  files[name] = std::move(header);
  return files;
}

const std::map<std::string, std::string> kGoodRdm = {
    {"phi.dat", "[2:2] C"}, {"q.dat", "[2:2] C"}, {"h.dat", "[1:2] C"}, {"r.dat", "[1:1] C"}};
// z.out in slot 5 is an output and is missing from kGoodRdm. It passes without a question unless a
// case creates it.
const std::map<int, std::string> kRdmNames = {
    {1, "phi.dat"}, {2, "q.dat"}, {3, "h.dat"}, {4, "r.dat"}, {5, "z.out"}};

TEST_F(ChecksTest, FileReports) {
  using namespace frontend;
  // Where a file has two faults the table fixes which one is reported: "[2:x] XYZ" lacks both a
  // valid size and an entry letter, and the expected message is the improper data. In the
  // refused-output case the x is read and ignored before the n counts.
  const FilesCase cases[] = {
      {"all good", common::kCovariance, kCovarianceNames, kGoodCovariance, {}, "     All Files OK", true},
      {"P0 (slot 8) missing is file 6", common::kCovariance, With(kCovarianceNames, 8, ""),
       kGoodCovariance, {}, "File #6 Missing", false},
      {"first missing stops the scan", common::kCovariance,
       With(With(kCovarianceNames, 1, ""), 2, ""), kGoodCovariance, {}, "File #1 Missing",
       false},
      {"named file absent", common::kCovariance, With(kCovarianceNames, 3, "none.dat"), kGoodCovariance,
       {}, "File #3 Inaccessible", false},
      {"vector header for H", common::kCovariance, kCovarianceNames,
       With(kGoodCovariance, "h.dat", "[3] C"), {}, "Improper Data In File #3", false},
      {"no entry-mode letter for phi", common::kCovariance, kCovarianceNames,
       With(kGoodCovariance, "phi.dat", "[2:2] XYZ"), {}, "Data Entry Mode Undefined In File #1",
       false},
      {"improper before undefined", common::kCovariance, kCovarianceNames,
       With(kGoodCovariance, "phi.dat", "[2:x] XYZ"), {}, "Improper Data In File #1", false},
      {"identical names ignoring case", common::kCovariance, With(kCovarianceNames, 2, "PHI.dat"),
       kGoodCovariance, {}, "Identical Entries in File Name Set", false},
      {"optional output refused is emptied", common::kCovariance, With(kCovarianceNames, 7, "p.out"),
       With(kGoodCovariance, "p.out", "old"), Keys({'x', 'n'}), "     All Files OK", true},
      {"two empty names are not identical", common::kRdmProcGen, kRdmNames, kGoodRdm, {},
       "     All Files OK", true},
      {"required output refused", common::kRdmProcGen, kRdmNames, With(kGoodRdm, "z.out", "old"),
       Keys({'N'}), "File #7 Inaccessible", false},
      {"required output accepted", common::kRdmProcGen, kRdmNames, With(kGoodRdm, "z.out", "old"),
       Keys({'y'}), "     All Files OK", true},
      {"required output unnamed", common::kRdmProcGen, With(kRdmNames, 5, ""), kGoodRdm, {},
       "File #7 Missing", false},
      {"optional input absent", common::kRdmProcGen, With(kRdmNames, 7, "x0.dat"), kGoodRdm, {},
       "File #5 Inaccessible", false},
      {"optional input improper, scan goes on", common::kRdmProcGen,
       With(With(kRdmNames, 7, "x0.dat"), 8, "p0.dat"),
       With(With(kGoodRdm, "x0.dat", "[a]"), "p0.dat", "[2:2]"), {}, "Improper Data In File #5",
       false},
      {"optional input without letter", common::kRdmProcGen, With(kRdmNames, 8, "p0.dat"),
       With(kGoodRdm, "p0.dat", "[2:2]"), {}, "     All Files OK", true},
      // A parameter file line holds the 2-character prefix and 78 characters.
      {"a name of 78 characters fits its line", common::kCovariance,
       With(kCovarianceNames, 1, std::string(74, 'p') + ".dat"),
       With(kGoodCovariance, std::string(74, 'P') + ".DAT", "[2:2] C"), {}, "     All Files OK",
       true},
      {"a name of 79 characters does not", common::kCovariance,
       With(kCovarianceNames, 1, std::string(75, 'p') + ".dat"),
       With(kGoodCovariance, std::string(75, 'P') + ".DAT", "[2:2] C"), {},
       "File #1 Name Longer Than 78 Characters", false},
      {"nor one of 80, named by its position", common::kCovariance,
       With(kCovarianceNames, 8, std::string(76, 'p') + ".dat"),
       With(kGoodCovariance, std::string(76, 'P') + ".DAT", "[2:2]"), {},
       "File #6 Name Longer Than 78 Characters", false},
      // The writer removes blanks: the checks test the name it will write.
      {"a picked file whose name holds a blank", common::kCovariance,
       With(kCovarianceNames, 1, "my phi.dat"),
       With(With(kGoodCovariance, "my phi.dat", "[2:2] C"), "myphi.dat", "[2:2] C"), {},
       "File #1 Name Holds A Blank", false},
      {"a blank in a name of no file is removed", common::kCovariance, With(kCovarianceNames, 1, "ph i.dat"),
       kGoodCovariance, {}, "     All Files OK", true},
      // Both a.dat and A.DAT: the picked one is read, not its upper-case twin.
      {"case collision keeps the picked file", common::kCovariance, kCovarianceNames,
       With(kGoodCovariance, "PHI.DAT", "[2:x] XYZ"), {}, "     All Files OK", true},
      {"its upper-case twin is read as named", common::kCovariance, With(kCovarianceNames, 1, "PHI.DAT"),
       With(kGoodCovariance, "PHI.DAT", "[2:x] XYZ"), {}, "Improper Data In File #1", false},
      // A size beyond what a number of the header can be is too large, not missing.
      {"a size of a billion", common::kCovariance, kCovarianceNames,
       With(kGoodCovariance, "h.dat", "[2:1000000000] C"), {}, "Size Too Large In File #3: At Most 20",
       false},
      {"a size of 40 digits", common::kCovariance, kCovarianceNames,
       With(kGoodCovariance, "phi.dat", "[" + std::string(40, '9') + ":2] C"), {},
       "Size Too Large In File #1: At Most 20", false},
      {"a negative size gives none", common::kCovariance, kCovarianceNames,
       With(kGoodCovariance, "phi.dat", "[-1000000000:2] C"), {}, "Improper Data In File #1", false},
      // A header is read whole: its word may stand past column 80.
      {"the entry-mode word past column 80", common::kCovariance, kCovarianceNames,
       With(kGoodCovariance, "phi.dat", "[2:2]" + std::string(90, ' ') + "CONSTANT : Phi"), {},
       "     All Files OK", true},
      {"a header beyond the reader's limit", common::kCovariance, kCovarianceNames,
       With(kGoodCovariance, "q.dat", "[2:2] C" + std::string(65536, ' ') + "x"), {},
       "Header Over 65536 Characters In File #2", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Files left by an earlier case would change the next one. A remaining z.out, for example,
    // would raise an overwrite question in a case without keys, and the script would end with an
    // exception.
    dir_.Empty();
    for (const auto& [name, header] : c.files) DataFile(name, header);
    fe = FrontEnd{};
    for (const auto& [slot, name] : c.names) fe.slotNames[slot] = name;
    // Start has to come before anything is drawn, because it sets up the headless console with
    // this case's keys.
    Start(c.keys);
    ShowCheckingData();
    bool passed = CheckFiles(fe.slotNames, c.mode);
    EXPECT_EQ(passed, c.passed);
    // The verdict is both returned and kept in fe, and the two must agree.
    EXPECT_EQ(fe.checksPassed, c.passed);
    EXPECT_TRUE(Shows(c.report)) << StatusText();
    // A key left over would mean that an expected question was never asked.
    EXPECT_EQ(KeysLeft(), 0u);
  }
}

// Files as numpy's savetxt writes them (lines of 25 characters a value)
// pass the checks with the sizes of their headers, for 4 and 20 states.
TEST_F(ChecksTest, SavetxtFilesPassWithTheirSizes) {
  using namespace frontend;
  // 20 is the largest state dimension accepted. At 25 characters a value, its rows are 500
  // characters long, far wider than the 80 columns of a screen line.
  for (int n : {4, 20}) {
    SCOPED_TRACE(n);
    dir_.Empty();
    const std::string s = std::to_string(n);
    auto put = [](const std::string& name, const std::string& header, const testsupport::Rows& rows,
                  bool lower) {
      // The header ends in a bare newline here, while DataFile writes a carriage return as well,
      // so both line endings are covered.
      std::ofstream(name, std::ios::binary) << header << "\n" << testsupport::SavetxtLines(rows, lower);
    };
    // One matrix serves phi, Q and P0, as only the sizes matter to the checks.
    const testsupport::Rows square = testsupport::DigitMatrix(n, n, 1.0, 3u);
    put("phi.dat", "[" + s + ":" + s + "] CONSTANT", square, false);
    put("q.dat", "[" + s + ":" + s + "] CONSTANT", square, true);
    // With two rows, H sets the measurement dimension that R below must match and that is expected
    // in fe.m.
    put("h.dat", "[2:" + s + "] CONSTANT", testsupport::DigitMatrix(2, n, 1.0, 4u), false);
    put("r.dat", "[2:2] CONSTANT", testsupport::DigitMatrix(2, 2, 1.0, 5u), true);
    put("p0.dat", "[" + s + ":" + s + "]", square, true);
    fe = FrontEnd{};
    for (const auto& [slot, name] : kCovarianceNames) fe.slotNames[slot] = name;
    Start();
    ShowCheckingData();
    EXPECT_TRUE(CheckFiles(fe.slotNames, common::kCovariance)) << StatusText();
    // Works on the sizes that CheckFiles has just read from the headers; called on its own it
    // would see only the empty state.
    EXPECT_TRUE(CheckDimensions(common::kCovariance)) << StatusText();
    EXPECT_EQ(fe.n, n);
    EXPECT_EQ(fe.m, 2);
  }
}

// A fault of a named file keeps its message and names the file after it,
// in parentheses, where the status window's line has room (the line begins
// with "     CHECKING DATA... "), else on the next line, cut at its start
// with "~" when even that line is too short. The fault's parameter is the
// one the menu will select.
TEST_F(ChecksTest, FaultMessagesNameTheFile) {
  using namespace frontend;
  const std::string longName = std::string(30, 'l') + ".dat";   // 34 characters
  // Below the limit of 78 characters on purpose: a longer name would be reported for its length,
  // and the message under test would not appear.
  const std::string longer = "sub/" + std::string(66, 'x') + ".dat";  // 74 characters
  ASSERT_EQ(::mkdir("sub", 0777), 0);
  struct Case {
    const char* what;
    int mode;
    std::map<int, std::string> names;
    std::map<std::string, std::string> files;
    Script keys;
    const char* row1;  // the status window's rows, without trailing blanks
    std::string row2;
    // The number shown in the message, not the slot: slot 8 of COVARIANCE gives 6, slot 5 of
    // RDMPROCGEN gives 7.
    int position;
  };
  // The row widths decide the layout. The entry-mode message ends at character 58 of 63, so " ("
  // with 34 characters and ")" cannot follow it. For the 74-character name the next row holds 5
  // blanks, "(~", the last 54 characters and ")", together 62.
  const Case cases[] = {
      {"improper data", common::kCovariance, kCovarianceNames,
       With(kGoodCovariance, "phi.dat", "[2:x] C"), {},
       "     CHECKING DATA... Improper Data In File #1 (PHI.DAT)", "", 1},
      {"inaccessible", common::kCovariance, With(kCovarianceNames, 3, "none.dat"), kGoodCovariance,
       {}, "     CHECKING DATA... File #3 Inaccessible (NONE.DAT)", "", 3},
      {"a refused required output", common::kRdmProcGen, kRdmNames,
       With(kGoodRdm, "z.out", "old"), Keys({'N'}),
       "File #7 Inaccessible (Z.OUT)", "", 7},  // the question cleared the window
      {"a name with no room after its message", common::kCovariance,
       With(kCovarianceNames, 2, longName), With(kGoodCovariance, longName, "[2:2] XYZ"), {},
       "     CHECKING DATA... Data Entry Mode Undefined In File #2",
       "     (" + std::string(30, 'L') + ".DAT)", 2},
      {"a name too long for the next line too", common::kCovariance,
       With(kCovarianceNames, 8, longer), With(kGoodCovariance, longer, "[2]"), {},
       "     CHECKING DATA... Improper Data In File #6",
       "     (~" + std::string(50, 'X') + ".DAT)", 6},
      {"identical names name the second", common::kCovariance, With(kCovarianceNames, 8, "PHI.dat"),
       kGoodCovariance, {}, "     CHECKING DATA... Identical Entries in File Name Set",
       "     (PHI.DAT)", 6},
      {"a missing name names nothing", common::kCovariance, With(kCovarianceNames, 4, ""),
       kGoodCovariance, {}, "     CHECKING DATA... File #4 Missing", "", 4},
  };
  // For a row of blanks find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole row is
  // erased and an empty string comes back.
  auto trimmed = [](std::string row) { return row.erase(row.find_last_not_of(' ') + 1); };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    dir_.Empty();
    // Emptying the directory removes sub too. It must exist again before DataFile runs, because an
    // ofstream creates no folders and would fail silently, turning the expected fault into
    // "Inaccessible".
    ASSERT_EQ(::mkdir("sub", 0777), 0);
    for (const auto& [name, header] : c.files) DataFile(name, header);
    fe = FrontEnd{};
    for (const auto& [slot, name] : c.names) fe.slotNames[slot] = name;
    Start(c.keys);
    ShowCheckingData();
    EXPECT_FALSE(CheckFiles(fe.slotNames, c.mode));
    EXPECT_EQ(trimmed(Text(15, 23, 63)), c.row1);
    EXPECT_EQ(trimmed(Text(15, 24, 63)), c.row2);
    // Message and name together take two rows at most, so the third has to stay blank.
    EXPECT_EQ(trimmed(Text(15, 25, 63)), "");
    EXPECT_EQ(fe.faultPosition, c.position);
  }
}

TEST_F(ChecksTest, NamesAreUpperCasedAndARefusedOutputIsEmptied) {
  for (const auto& [name, header] : With(kGoodCovariance, "p.out", "x")) DataFile(name, header);
  // Slot 7 is optional for COVARIANCE. Refusing to overwrite p.out therefore drops the output and
  // lets the checks pass, whereas refusing a required output fails them.
  for (const auto& [slot, name] : With(kCovarianceNames, 7, "p.out")) fe.slotNames[slot] = name;
  // Lower case and without a file behind it: if the checks touched slots outside the mode, this
  // name would be upper-cased or reported.
  fe.slotNames[5] = "unused.dat";  // slot 5 is not a COVARIANCE parameter
  Start(Keys({'n'}));
  frontend::ShowCheckingData();
  ASSERT_TRUE(frontend::CheckFiles(fe.slotNames, common::kCovariance));
  // Only phi.dat exists on disk, yet the name becomes upper case, as there is no second file it
  // could be confused with.
  EXPECT_EQ(fe.slotNames[1], "PHI.DAT");
  EXPECT_EQ(fe.slotNames[8], "P0.DAT");
  EXPECT_EQ(fe.slotNames[7], "");
  EXPECT_EQ(fe.slotNames[5], "unused.dat");
  // Sizes and entry modes from the headers (C, Q, f, c; P0 carries none).
  EXPECT_EQ(fe.dimensions[1].rows, 2);
  EXPECT_EQ(fe.dimensions[3].rows, 1);
  EXPECT_EQ(fe.dimensions[3].cols, 2);
  EXPECT_EQ(fe.dimensions[8].cols, 2);
  EXPECT_EQ(fe.entryModes[1], common::kEntryC);
  // The header word is "Q", which counts as entry mode E, just as the lower-case q does in the
  // header cases below.
  EXPECT_EQ(fe.entryModes[2], common::kEntryE);
  EXPECT_EQ(fe.entryModes[3], common::kEntryF);
  EXPECT_EQ(fe.entryModes[4], common::kEntryC);
}

TEST_F(ChecksTest, NamesAreCheckedAsTheyWillBeWritten) {
  // A folder holding phi.dat and PHI.DAT: the lower-case pick stays exact,
  // and so is the file the processor will open.
  for (const auto& [name, header] : With(kGoodCovariance, "PHI.DAT", "[9:9] C"))
    DataFile(name, header);
  for (const auto& [slot, name] : kCovarianceNames) fe.slotNames[slot] = name;
  // The blank is inside the name and no file is called "q .dat". It is removed, q.dat is found,
  // and the name ends as Q.DAT.
  fe.slotNames[2] = "q .dat";
  Start();
  frontend::ShowCheckingData();
  ASSERT_TRUE(frontend::CheckFiles(fe.slotNames, common::kCovariance));
  EXPECT_EQ(fe.slotNames[1], "phi.dat");
  // The two candidates have different sizes, 2 and 9, so the number tells which of them was
  // opened.
  EXPECT_EQ(fe.dimensions[1].rows, 2);  // phi.dat's header, not PHI.DAT's
  EXPECT_EQ(fe.slotNames[2], "Q.DAT");  // no twin: upper case, blank removed
  EXPECT_EQ(fe.slotNames[3], "H.DAT");
}

TEST_F(ChecksTest, RefusedOverwriteMarksTheSetChanged) {
  DataFile("OUT.DAT", "x");
  for (bool yes : {true, false}) {
    // Made anew for each answer, because ConfirmOverwrite takes the name by reference and may
    // change it.
    std::string out = "OUT.DAT";
    // Cleared each time, so that the flag seen afterwards comes from this answer alone.
    fe.changed = false;
    Start(Keys({yes ? 'y' : 'n'}));
    frontend::ShowCheckingData();
    EXPECT_EQ(frontend::ConfirmOverwrite(out), yes);
    // A refusal alters the set of names, which then differs from what was loaded; accepting leaves
    // it as it was.
    EXPECT_EQ(fe.changed, !yes);
  }
}

TEST_F(ChecksTest, OverwriteQuestion) {
  DataFile("OUT.DAT", "x");
  fe.slotNames[7] = "OUT.DAT";
  // The question stays until Y, y, N or n; the script ends on ignored keys.
  // Extended keys whose scan codes are letters (Shift-F6 89 "Y", Alt-F7 110
  // "n") answer nothing.
  Start(Keys({'x'}) + Ext(kF2) + Ext('Y') + Ext('n'));
  frontend::ShowCheckingData();
  // ScriptEnded is thrown when a key is wanted and none is left. Getting it here proves that none
  // of the four keys was taken as an answer.
  EXPECT_THROW(frontend::ConfirmOverwrite(fe.slotNames[7]), ScriptEnded);
  // The trailing blanks matter: "CHECKING DATA..." reached further right than "OUT.DAT exists", so
  // leftovers would show here if the window had not been cleared.
  EXPECT_EQ(Text(15, 23, 23), "     OUT.DAT exists    ");
  EXPECT_EQ(Text(15, 24, 26), "     Overwrite file? (Y/N)");
  // A file that does not exist is not asked about.
  std::string none = "NONE.DAT";
  // With an empty script a question would throw, so returning at all shows that nothing was asked.
  Start();
  frontend::ShowCheckingData();
  EXPECT_TRUE(frontend::ConfirmOverwrite(none));
  EXPECT_EQ(none, "NONE.DAT");
  std::string out = "OUT.DAT";
  Start(Keys({'Y'}));
  EXPECT_TRUE(frontend::ConfirmOverwrite(out));
  EXPECT_EQ(out, "OUT.DAT");
}

// --- ReadDataHeader ---------------------------------------------------------

struct HeaderCase {
  int mode;
  // The slot together with the mode decides which forms are allowed: "[3]" is a 3 x 1 vector in
  // slot 5 of MONTECARLO but improper data in slot 3 of COVARIANCE.
  int slot;
  const char* header;
  int rows, cols;
  int entry;  // -1: not set
  bool improper, undefined;
  // Has a default so that only the row that expects it needs to spell it out.
  bool tooLarge = false;
};

TEST(ReadDataHeader, Forms) {
  using namespace frontend;
  // The two sizes are read independently. In "[2 :2] C" the blank after the first digit spoils the
  // rows, which become 0, but the columns are still 2 and the entry letter is still found. The
  // sign is no fault at this stage: "[ 2: -3]" yields -3, and sizes below 1 are left to
  // CheckDimensions.
  const HeaderCase cases[] = {
      // The form the processors write: size, CONSTANT, blanks, colon, title.
      {common::kSteadyState, 1, "[2:2] CONSTANT        :  STEADY-STATE ERROR COVARIANCE", 2, 2, common::kEntryC,
       false, false},
      // Only the word before a second colon is searched.
      {common::kCovariance, 2, "[3:3] EQ : CCC", 3, 3, common::kEntryE, false, false},
      {common::kCovariance, 3, "[1:3] f", 1, 3, common::kEntryF, false, false},
      {common::kCovariance, 4, "[1:1] q", 1, 1, common::kEntryE, false, false},
      // A vector slot may give one size; another slot may not.
      {common::kMonteCarlo, 5, "[3] F", 3, 1, common::kEntryF, false, false},
      {common::kMonteCarlo, 7, "[4]", 4, 1, -1, false, false},
      {common::kMonteCarlo, 7, "[4] CONSTANT : X0", 4, 1, -1, false, false},
      {common::kCovariance, 3, "[3] C", 0, 0, common::kEntryC, true, false},
      // No letter: undefined, except where the slot carries none.
      {common::kCovariance, 1, "[2:2] XYZ", 2, 2, -1, false, true},
      {common::kCovariance, 8, "[2:2] XYZ", 2, 2, -1, false, false},
      // Whole numbers: leading blanks and a sign, nothing after the digits.
      {common::kCovariance, 1, "[ 2: -3] C", 2, -3, common::kEntryC, false, false},
      {common::kCovariance, 1, "[2 :2] C", 0, 2, common::kEntryC, true, false},
      {common::kCovariance, 1, "[:] C", 0, 0, common::kEntryC, true, false},
      // Digits beyond the range of a size are a size too large, not none.
      {common::kCovariance, 1, "[40000:1] C", 0, 1, common::kEntryC, false, false, true},
      {common::kCovariance, 1, "[32767:1] C", 32767, 1, common::kEntryC, false, false},
      {common::kCovariance, 1, "[-40000:1] C", 0, 1, common::kEntryC, true, false},
      {common::kCovariance, 1, "", 0, 0, -1, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.header);
    fe = FrontEnd{};
    // Set to a value that is no entry mode, so a header that sets none can be told from one that
    // sets a mode whose value happens to be the default.
    fe.entryModes.fill(-1);
    CheckFaults faults;
    ReadDataHeader(c.slot, c.header, c.mode, faults);
    EXPECT_EQ(fe.dimensions[c.slot].rows, c.rows);
    EXPECT_EQ(fe.dimensions[c.slot].cols, c.cols);
    // Modes are found at the slot modulo 5: slot 5 at index 0, slot 7 at index 2 and slot 8 at
    // index 3. For the last two the -1 must survive, as their headers carry no mode.
    EXPECT_EQ(fe.entryModes[c.slot % 5], c.entry);
    // A fault field holds the number of the slot at fault, with 0 for no fault.
    EXPECT_EQ(faults.improperData, c.improper ? c.slot : 0);
    EXPECT_EQ(faults.entryModeUndefined, c.undefined ? c.slot : 0);
    EXPECT_EQ(faults.sizeTooLarge, c.tooLarge ? c.slot : 0);
  }
}

// --- CheckDimensions ---------------------------------------------------------

struct DimCase {
  const char* what;
  int mode;
  // Slots not listed keep the sizes of a fresh FrontEnd, so a case lists just what its mode looks
  // at.
  std::map<int, std::pair<int, int>> dims;
  const char* report;
  bool passed;
  // A 7 afterwards means that the check stopped before it set this value.
  int n, m;  // expected afterwards (both start at 7)
};

// The consistent set: phi, Q and P0 are n x n, H is m x n and R is m x m. Dims(3, 2) therefore
// gives H as 2 x 3 and R as 2 x 2, and a case breaks one rule by replacing a slot.
std::map<int, std::pair<int, int>> Dims(int n, int m) {
  return {{1, {n, n}}, {2, {n, n}}, {3, {m, n}}, {4, {m, m}}, {8, {n, n}}};
}
std::map<int, std::pair<int, int>> With(std::map<int, std::pair<int, int>> d, int slot, int r,
                                        int c) {
  d[slot] = {r, c};
  return d;
}

TEST_F(ChecksTest, DimensionRules) {
  using namespace frontend;
  // For COVARIANCE, n and m show how far the rules were followed. A fault in phi or Q leaves 7 and
  // 7; a fault in H or R comes after n is set and leaves 3 and 7; a wrong P0 is found with both
  // set, 3 and 2. A limit or a size below 1 is also judged after both are set, hence 21 and 2.
  const DimCase cases[] = {
      {"consistent", common::kCovariance, Dims(3, 2), "     Dimensions Checked", true, 3, 2},
      {"phi not square", common::kCovariance, With(Dims(3, 2), 1, 3, 2), "Parameter 1", false, 7, 7},
      {"Q not square", common::kCovariance, With(Dims(3, 2), 2, 2, 3), "Parameter 2", false, 7, 7},
      // H's columns follow Q (2), so no later rule fires: no n fits both.
      {"phi and Q square, sizes differ", common::kCovariance,
       With(With(Dims(3, 2), 2, 2, 2), 3, 2, 2), "Parameter 2", false, 7, 7},
      // H sets m: an R of other rows is R's fault.
      {"H and R rows differ", common::kCovariance, With(Dims(3, 2), 3, 3, 3), "Parameter 4", false, 3, 7},
      {"H columns differ from Q", common::kCovariance, With(Dims(3, 2), 3, 2, 4), "Parameter 3", false,
       3, 7},
      {"R not square", common::kCovariance, With(With(Dims(3, 1), 4, 1, 2), 3, 1, 3), "Parameter 4",
       false, 3, 7},
      {"the first file's fault counts", common::kCovariance, With(With(Dims(3, 1), 1, 3, 2), 4, 1, 2),
       "Parameter 1", false, 7, 7},
      {"P0 (slot 8) is parameter 6", common::kCovariance, With(Dims(3, 2), 8, 2, 2), "Parameter 6",
       false, 3, 2},
      {"STEADYSTATE has no P0", common::kSteadyState, With(Dims(2, 1), 8, 0, 0),
       "     Dimensions Checked", true, 2, 1},
      {"RDMPROCGEN has no P0 rule", common::kRdmProcGen, With(Dims(2, 1), 8, 5, 1),
       "     Dimensions Checked", true, 2, 1},
      {"MONTECARLO z rows", common::kMonteCarlo, With(With(Dims(2, 1), 5, 2, 1), 7, 2, 1),
       "Parameter 7", false, 2, 7},
      {"MONTE_SMOOTH z rows", common::kMonteSmooth, With(With(Dims(2, 1), 5, 2, 1), 7, 2, 1),
       "Parameter 7", false, 2, 7},
      {"MONTE_SCHMIDT z rows", common::kMonteSchmidt, With(With(Dims(2, 1), 5, 3, 1), 7, 2, 1),
       "Parameter 7", false, 2, 7},
      {"MONTE_SMOOTH consistent", common::kMonteSmooth, With(With(Dims(2, 1), 5, 1, 1), 7, 2, 1),
       "     Dimensions Checked", true, 2, 1},
      {"RDMPROCGEN writes z: no rule on it", common::kRdmProcGen, With(Dims(2, 1), 5, 0, 0),
       "     Dimensions Checked", true, 2, 1},
      {"MONTECARLO x0 rows", common::kMonteCarlo, With(With(Dims(2, 1), 5, 1, 1), 7, 3, 1),
       "Parameter 5", false, 2, 1},
      {"MONTECARLO consistent", common::kMonteCarlo, With(With(Dims(2, 1), 5, 1, 40), 7, 2, 1),
       "     Dimensions Checked", true, 2, 1},
      {"SUBOPTIMAL gains n x m", common::kSuboptimal, With(Dims(3, 2), 5, 3, 2),
       "     Dimensions Checked", true, 3, 2},
      {"SUBOPTIMAL gains m x n", common::kSuboptimal, With(Dims(3, 2), 5, 2, 3), "Parameter 7", false,
       3, 2},
      {"STMQ", common::kStmqCompute, {{1, {3, 3}}, {2, {3, 2}}}, "     Dimensions Checked", true, 3, 2},
      {"STMQ F not square", common::kStmqCompute, {{1, {3, 2}}, {2, {3, 2}}}, "Parameter 1", false, 7, 7},
      {"STMQ G rows", common::kStmqCompute, {{1, {3, 3}}, {2, {2, 2}}}, "Parameter 2", false, 7, 7},
      {"20 states accepted", common::kCovariance, Dims(20, 20), "     Dimensions Checked", true, 20, 20},
      {"21 states refused", common::kCovariance, Dims(21, 2),
       "     Software does not support state dimension >20", false, 21, 2},
      {"21 measurements refused", common::kCovariance, Dims(2, 21),
       "     Software does not support measurement dimension >20", false, 2, 21},
      // Sizes below 1 give nothing to run on (and no reduced order to answer).
      {"no states refused", common::kCovSchmidt, Dims(0, 2), "Parameter 1", false, 0, 2},
      {"negative states refused", common::kCovariance, Dims(-2, 2), "Parameter 1", false, -2, 2},
      {"no measurements refused", common::kCovariance, Dims(2, 0), "Parameter 3", false, 2, 0},
      {"STMQ without noise inputs refused", common::kStmqCompute, {{1, {3, 3}}, {2, {3, 0}}},
       "Parameter 2", false, 3, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fe = FrontEnd{};
    // Distinct from the sizes used in the table, so an untouched value cannot be mistaken for a
    // computed one.
    fe.n = 7;
    fe.m = 7;
    for (const auto& [slot, rc] : c.dims) fe.dimensions[slot] = {rc.first, rc.second};
    Start();
    ShowCheckingData();
    EXPECT_EQ(CheckDimensions(c.mode), c.passed);
    EXPECT_EQ(fe.checksPassed, c.passed);
    EXPECT_TRUE(Shows(c.report)) << StatusText();
    // The table gives only "Parameter 4" and the like. For these the full beginning of the line is
    // tested too; the limit messages have a wording of their own and are left out.
    if (!c.passed && std::string(c.report).rfind("Parameter", 0) == 0) {
      EXPECT_TRUE(Shows("     Dimension Error : " + std::string(c.report)));
    }
    EXPECT_EQ(fe.n, c.n);
    EXPECT_EQ(fe.m, c.m);
  }
}

// A dimension error names the file that breaks its rule, with the size it
// has and the size it should have; a mismatch also names the file that sets
// that size, with its own. What has no room on a line goes on the next one,
// whole (a name too long even for that is cut at its start), so no name is
// dropped. The first fault in the files' order counts: a reference file's
// own fault (Φ not square, of no states) before the files it sizes.
TEST_F(ChecksTest, DimensionErrorSaysWhichFileAndWhatSize) {
  using namespace frontend;
  struct Case {
    const char* what;
    int mode;
    std::map<int, std::pair<int, int>> dims;
    std::map<int, std::string> names;
    // Compared with the lowest rows of the window, since the message may follow or push out the
    // line about the files.
    std::vector<std::string> lines;  // the message's rows, the band's last
    int position;
  };
  // Keyed by slot, so Z.DAT in slot 5 appears as Parameter 7. The same names serve for other
  // modes, where slot 5 holds the gains and slot 2 holds G.
  const std::map<int, std::string> names = {
      {1, "PHI.DAT"}, {2, "Q.DAT"}, {3, "H.DAT"}, {4, "R.DAT"}, {5, "Z.DAT"}, {7, "X0.DAT"},
      {8, "P0.DAT"}};
  // Just too long for the first row: "     Dimension Error : Parameter 3" takes 34 characters and
  // the name with its blank and parentheses 31, together 65 of 63 columns.
  const std::string deepH = "C:\\RUNS\\TARGET\\MEASURE\\H.DAT";  // 28 characters
  const std::map<int, std::string> longH = {{1, "PHI.DAT"}, {3, deepH}};
  // Its 64 characters exceed even an empty row, so the last 54 are kept behind "~".
  const std::string longest = std::string(60, 'X') + ".DAT";
  // The expected size is built from the file that sets the dimension. With H at 2 x 2, m is 2, so
  // R at [1:1] should be [2:2] and H is named as the reason. A file that is wrong by itself, such
  // as phi at [3:2], has no second file to name.
  const Case cases[] = {
      {"R of another size than H's rows: R, to fit H", common::kCovariance, With(Dims(2, 1), 3, 2, 2), names,
       {"     Dimension Error : Parameter 4 (R.DAT) [1:1] not [2:2]", "     to fit Parameter 3 (H.DAT) [2:2]"}, 4},
      {"H columns differ from phi's", common::kCovariance, With(Dims(3, 1), 3, 1, 2), names,
       {"     Dimension Error : Parameter 3 (H.DAT) [1:2] not [1:3]", "     to fit Parameter 1 (PHI.DAT) [3:3]"}, 3},
      {"phi not square", common::kCovariance, With(Dims(3, 1), 1, 3, 2), names,
       {"     Dimension Error : Parameter 1 (PHI.DAT) [3:2] not square"}, 1},
      {"phi not square before R not square", common::kCovariance, With(With(Dims(3, 1), 1, 3, 2), 4, 1, 2), names,
       {"     Dimension Error : Parameter 1 (PHI.DAT) [3:2] not square"}, 1},
      {"Q of another size than phi", common::kCovariance,
       With(With(Dims(3, 1), 2, 2, 2), 3, 1, 2), names,
       {"     Dimension Error : Parameter 2 (Q.DAT) [2:2] not [3:3]", "     to fit Parameter 1 (PHI.DAT) [3:3]"}, 2},
      {"P0 is position 6", common::kCovariance, With(Dims(3, 1), 8, 2, 2), names,
       {"     Dimension Error : Parameter 6 (P0.DAT) [2:2] not [3:3]", "     to fit Parameter 1 (PHI.DAT) [3:3]"}, 6},
      {"phi of no states blames phi, not P0", common::kCovariance, With(With(Dims(2, 1), 1, 0, 0), 2, 0, 0), names,
       {"     Dimension Error : Parameter 1 (PHI.DAT) [0:0], no states"}, 1},
      {"z of a Monte Carlo type", common::kMonteSchmidt,
       With(With(Dims(2, 1), 5, 3, 1), 7, 2, 1), names,
       {"     Dimension Error : Parameter 7 (Z.DAT) [3:1] not [1:1]", "     to fit Parameter 3 (H.DAT) [1:2]"}, 7},
      {"gains m x n", common::kSuboptimal, With(Dims(3, 2), 5, 2, 3), names,
       {"     Dimension Error : Parameter 7 (Z.DAT) [2:3] not [3:2]", "     to fit Parameter 1 (PHI.DAT) [3:3]"}, 7},
      {"G rows", common::kStmqCompute, {{1, {3, 3}}, {2, {2, 1}}}, names,
       {"     Dimension Error : Parameter 2 (Q.DAT) [2:1] not [3:1]", "     to fit Parameter 1 (PHI.DAT) [3:3]"}, 2},
      {"a name with no room goes on the next line", common::kCovariance, With(Dims(3, 1), 3, 1, 2), longH,
       {"     Dimension Error : Parameter 3", "     (" + deepH + ") [1:2] not [1:3]",
        "     to fit Parameter 1 (PHI.DAT) [3:3]"}, 3},
      {"a name too long for a line is cut at its start", common::kCovariance, With(Dims(3, 1), 1, 3, 2),
       {{1, longest}}, {"     Dimension Error : Parameter 1", "     (~" + longest.substr(longest.size() - 54) + ")",
                        "     [3:2] not square"}, 1},
      {"no name known", common::kCovariance, With(Dims(2, 1), 3, 2, 2), {},
       {"     Dimension Error : Parameter 4 [1:1] not [2:2]", "     to fit Parameter 3 [2:2]"}, 4},
      {"no states", common::kCovariance, Dims(0, 1), names,
       {"     Dimension Error : Parameter 1 (PHI.DAT) [0:0], no states"}, 1},
      {"21 states: the limit names phi", common::kCovariance, Dims(21, 1), names,
       {"     Software does not support state dimension >20"}, 1},
      {"21 measurements: the limit names H", common::kCovariance, Dims(2, 21), names,
       {"     Software does not support measurement dimension >20"}, 3},
  };
  auto trimmed = [](std::string row) { return row.erase(row.find_last_not_of(' ') + 1); };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fe = FrontEnd{};
    for (const auto& [slot, rc] : c.dims) fe.dimensions[slot] = {rc.first, rc.second};
    for (const auto& [slot, name] : c.names) fe.slotNames[slot] = name;
    Start();
    ShowCheckingData();
    con::WriteLn();  // the dimension line follows the files' line
    EXPECT_FALSE(CheckDimensions(c.mode));
    std::vector<std::string> rows;
    for (int y = 23; y <= 25; ++y) rows.push_back(trimmed(Text(15, y, 63)));
    while (!rows.empty() && rows.back().empty()) rows.pop_back();
    // An ASSERT, because the subtraction below would step before the start of rows if fewer were
    // shown than expected.
    ASSERT_GE(rows.size(), c.lines.size()) << StatusText();
    // A message of three lines fills the whole window, so the "CHECKING DATA" line must have
    // scrolled away by then; shorter ones leave it above, outside the comparison.
    EXPECT_EQ(std::vector<std::string>(rows.end() - static_cast<long>(c.lines.size()), rows.end()), c.lines)
        << StatusText();
    EXPECT_EQ(fe.faultPosition, c.position);
  }
}

TEST_F(ChecksTest, StaleSizesNeverHideTheRealError) {
  using namespace frontend;
  // n and m from the parameter file (25) above the limit, while these data
  // set neither: the dimension error stays, and no limit is claimed.
  struct Case {
    const char* what;
    int mode;
    std::map<int, std::pair<int, int>> dims;
    const char* shown;
    // Text that would appear if the limit were tested against the stale 25 rather than a size
    // taken from these files.
    const char* hidden;
  };
  const Case cases[] = {
      {"phi 2 x 3", common::kSteadyState, {{1, {2, 3}}, {2, {2, 2}}, {3, {1, 2}}, {4, {1, 1}}},
       "     Dimension Error : Parameter 1", "dimension >"},
      {"H and R rows differ", common::kSteadyState, {{1, {2, 2}}, {2, {2, 2}}, {3, {2, 2}}, {4, {1, 1}}},
       "     Dimension Error : Parameter 4", "measurement dimension"},
      {"STMQ F not square", common::kStmqCompute, {{1, {2, 3}}, {2, {2, 1}}},
       "     Dimension Error : Parameter 1", "dimension >"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fe = FrontEnd{};
    // Above the limit of 20, so a limit test run in spite of the dimension error would give itself
    // away.
    fe.n = 25;
    fe.m = 25;
    for (const auto& [slot, rc] : c.dims) fe.dimensions[slot] = {rc.first, rc.second};
    Start();
    ShowCheckingData();
    EXPECT_FALSE(CheckDimensions(c.mode));
    EXPECT_TRUE(Shows(c.shown)) << StatusText();
    EXPECT_FALSE(Shows(c.hidden)) << StatusText();
    EXPECT_EQ(con::Clock(), 2500);  // one pause, for the real error
  }
}

TEST_F(ChecksTest, LimitMessageReplacesTheLineAbove) {
  // The sizes agree with one another, with n = 21 and m = 1, so no dimension rule fails and the
  // limit alone is left to refuse the set.
  fe.dimensions[1] = {21, 21};
  fe.dimensions[2] = {21, 21};
  fe.dimensions[3] = {1, 21};
  fe.dimensions[4] = {1, 1};
  fe.dimensions[8] = {21, 21};
  Start();
  frontend::ShowCheckingData();
  // Stands in for the report that CheckFiles would have written on row 23; the line break puts the
  // dimension report on row 24.
  con::Write("     All Files OK");
  con::WriteLn();
  EXPECT_FALSE(frontend::CheckDimensions(common::kCovariance));
  // The message is exactly 50 characters long. It stands on the row where "Dimensions Checked" was
  // shown for one step, which is why that text must be gone.
  EXPECT_EQ(Text(15, 24, 50), "     Software does not support state dimension >20");
  EXPECT_FALSE(Shows("Dimensions Checked"));
  EXPECT_EQ(con::Clock(), 500 + 2500);  // one step after "Checked", five after the limit
}

}  // namespace
