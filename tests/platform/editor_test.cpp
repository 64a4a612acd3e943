// The text editor kit: line ends, editing keys, saving and leaving, run on
// the headless console over real files in a temporary directory.
#include "platform/editor.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "platform/headless.h"
#include "platform/key_codes.h"
#include "support/file_size_limit.h"
#include "support/temp_dir.h"

namespace {

using namespace con::headless;
using namespace con::key;

bool Exists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0;
}

class EditorTest : public ::testing::Test {
 protected:
  // Runs the editor on a name with a key script; every key must be used.
  void Edit(const std::string& name, const Script& keys) {
    Start(keys);
    edit::RunEditor(name);
    EXPECT_EQ(KeysLeft(), 0u);
  }
  testsupport::TempDir dir_;  // current while the test runs
};

// --- Line ends --------------------------------------------------------------

struct RoundTrip {
  const char* bytes;
  size_t lines;
  bool crlf;
  bool finalEol;
};

TEST(EditorText, ParseAndJoinKeepTheBytes) {
  const RoundTrip cases[] = {
      {"", 1, true, false},
      {"a", 1, true, false},
      {"a\n", 1, false, true},
      {"a\r\nb\r\n", 2, true, true},
      {"a\nb", 2, false, false},
      {"\r\n", 1, true, true},
      {"\n\n", 2, false, true},
      {"x\ry\nz\n", 2, false, true},  // a CR inside an LF text is text
  };
  for (const auto& c : cases) {
    edit::Text t = edit::ParseText(c.bytes);
    EXPECT_EQ(t.lines.size(), c.lines) << c.bytes;
    EXPECT_EQ(t.crlf, c.crlf) << c.bytes;
    EXPECT_EQ(t.finalEol, c.finalEol) << c.bytes;
    EXPECT_EQ(edit::JoinText(t), c.bytes);
  }
  edit::Text t = edit::ParseText("x\ry\nz\n");
  EXPECT_EQ(t.lines[0], "x\ry");
}

TEST(EditorText, DisplayColumnsFollowTabStops) {
  EXPECT_EQ(edit::DisplayColumn("a\tb", 1), 1u);
  EXPECT_EQ(edit::DisplayColumn("a\tb", 2), 8u);
  EXPECT_EQ(edit::DisplayColumn("a\tb", 3), 9u);
  EXPECT_EQ(edit::IndexAtColumn("a\tb", 5), 1u);  // inside the tab
  EXPECT_EQ(edit::IndexAtColumn("a\tb", 8), 2u);
  EXPECT_EQ(edit::IndexAtColumn("abc", 40), 3u);
}

// --- Typing and saving ----------------------------------------------------

TEST_F(EditorTest, TypedTextIsSavedWithF2AndCtrlS) {
  testsupport::WriteFile("a.txt", "one\r\ntwo\r\n");
  Edit("a.txt", Text("X") + Ext(kF2) + Ext(kDown) + Ext(kEnd) + Text("!") +
                    Keys({kCtrlS, kEscape}));
  EXPECT_EQ(testsupport::ReadFile("a.txt"), "Xone\r\ntwo!\r\n");
}

TEST_F(EditorTest, StatusRowShowsNamePositionMarkAndHelp) {
  testsupport::WriteFile("a.txt", "hello\r\n");
  Start(Ext(kRight) + Ext(kRight) + Text("Z"));
  edit::Editor e;
  edit::OpenEditor(e, "a.txt");
  edit::DrawEditor(e);
  EXPECT_NE(RowUtf8(1).find("a.txt"), std::string::npos) << RowUtf8(1);
  EXPECT_NE(RowUtf8(1).find("Line 1 Col 1"), std::string::npos) << RowUtf8(1);
  EXPECT_NE(RowUtf8(1).find("F2 Save"), std::string::npos);
  EXPECT_NE(RowUtf8(1).find("Esc Quit"), std::string::npos);
  EXPECT_EQ(RowUtf8(2).substr(0, 6), "hello ");
  for (int i = 0; i < 3; ++i) edit::ProcessKey(e);
  edit::DrawEditor(e);
  EXPECT_NE(RowUtf8(1).find("Line 1 Col 4  *"), std::string::npos) << RowUtf8(1);
  EXPECT_EQ(RowUtf8(2).substr(0, 6), "heZllo");
  EXPECT_EQ(CursorX(), 4);
  EXPECT_EQ(CursorY(), 2);
}

TEST_F(EditorTest, EscapeAsksAboutAChangedText) {
  testsupport::WriteFile("a.txt", "abc\n");
  // N leaves without saving.
  Edit("a.txt", Text("1") + Keys({kEscape, 'n'}));
  EXPECT_EQ(testsupport::ReadFile("a.txt"), "abc\n");
  // Escape at the question goes on editing; then Y saves and leaves.
  Edit("a.txt", Text("2") + Keys({kEscape, kEscape}) + Text("3") + Keys({kEscape, 'x', 'Y'}));
  EXPECT_EQ(testsupport::ReadFile("a.txt"), "23abc\n");
  // An unchanged text leaves at once.
  Edit("a.txt", Ext(kDown) + Keys({kEscape}));
  EXPECT_EQ(testsupport::ReadFile("a.txt"), "23abc\n");
}

TEST_F(EditorTest, EditingKeys) {
  testsupport::WriteFile("a.txt", "abcd\nefgh\nijkl\n");
  // Enter splits "abcd" after "ab"; Backspace at the start of "efgh" joins it
  // to "cd"; Del at the end of "cdefgh" joins "ijkl"; Tab inserts blanks to
  // column 9; Ctrl-N inserts an empty line above; Ctrl-Y deletes it again.
  Edit("a.txt", Ext(kRight) + Ext(kRight) + Keys({kEnter}) + Ext(kDown) + Ext(kHome) +
                    Keys({kBackspace}) + Ext(kEnd) + Ext(kDel) + Ext(kCtrlHome) +
                    Keys({kTab, kCtrlN, kCtrlY, kCtrlS, kEscape}));
  EXPECT_EQ(testsupport::ReadFile("a.txt"), "        ab\ncdefghijkl\n");
}

TEST_F(EditorTest, InsertTogglesOverwrite) {
  testsupport::WriteFile("a.txt", "abcd\n");
  Edit("a.txt", Ext(kIns) + Text("XY") + Ext(kIns) + Text("Z") + Keys({kCtrlS, kEscape}));
  EXPECT_EQ(testsupport::ReadFile("a.txt"), "XYZcd\n");
}

TEST_F(EditorTest, VerticalMovesKeepTheColumnAndPagesMove) {
  std::string text;
  for (int i = 1; i <= 60; ++i) text += "line" + std::to_string(i) + "\n";
  testsupport::WriteFile("a.txt", text);
  // End of "line1" is column 6; down over the shorter lines keeps column 6;
  // PgDn moves 23 lines down to line 24; Ctrl-End to the last line, Ctrl-Home back.
  Edit("a.txt", Ext(kEnd) + Ext(kPgDn) + Text("A") + Ext(kCtrlEnd) + Text("B") +
                    Ext(kCtrlHome) + Text("C") + Ext(kPgDn) + Ext(kPgDn) + Ext(kPgUp) +
                    Text("D") + Keys({kCtrlS, kEscape}));
  std::string want;
  for (int i = 1; i <= 60; ++i) {
    std::string l = "line" + std::to_string(i);
    if (i == 1) l = "C" + l;
    if (i == 24) l = "lDine2A4";  // A at column 6, D at column 2
    if (i == 60) l += "B";
    want += l + "\n";
  }
  EXPECT_EQ(testsupport::ReadFile("a.txt"), want);
}

TEST_F(EditorTest, LongLinesScrollSideways) {
  std::string line(200, '.');
  line[199] = 'Z';
  line[0] = 'A';
  testsupport::WriteFile("a.txt", line + "\n");
  Start(Ext(kEnd));
  edit::Editor e;
  edit::OpenEditor(e, "a.txt");
  edit::ProcessKey(e);
  edit::DrawEditor(e);
  // The cursor after the last character sits in the last text column (79);
  // the "Z" is just left of it.
  EXPECT_EQ(CursorX(), edit::kTextColumns);
  EXPECT_EQ(At(edit::kTextColumns - 1, 2).ch, 'Z');
  EXPECT_EQ(At(80, 2).ch, ' ');
  EXPECT_NE(RowUtf8(1).find("Col 201"), std::string::npos);
  Feed(Ext(kHome));
  edit::ProcessKey(e);
  edit::DrawEditor(e);
  EXPECT_EQ(At(1, 2).ch, 'A');
  EXPECT_EQ(CursorX(), 1);
}

// A data file of long lines (numpy's savetxt form: a 20 x 20 row is one
// line of 519 characters, and one line runs past 64 KiB) is kept whole: the
// line's end is reached with End and shows its last value, and a save after
// an edit on another line writes every long line back byte for byte.
TEST_F(EditorTest, LongDataLinesAreShownAndSavedWhole) {
  std::string row;
  for (int j = 0; j < 20; ++j) row += (j > 0 ? " " : "") + std::string("-1.234567890123456789e-0") + std::to_string(j % 10);
  ASSERT_EQ(row.size(), 20u * 26u - 1u);  // 25 characters a value, a blank between
  row.back() = '7';  // the last value's last digit, to find on the screen
  const std::string huge = "1" + std::string(70000, ' ') + "2";
  const std::string text = "[20:20] CONSTANT\r\n" + row + "\r\n" + huge + "\r\n" + row + "\r\n";
  testsupport::WriteFile("wide.dat", text);
  Start(Ext(kDown) + Ext(kEnd));
  edit::Editor e;
  edit::OpenEditor(e, "wide.dat");
  edit::ProcessKey(e);
  edit::ProcessKey(e);
  edit::DrawEditor(e);
  EXPECT_EQ(At(edit::kTextColumns - 1, 3).ch, '7');  // the row's last character, left of the cursor
  EXPECT_NE(RowUtf8(1).find("Col " + std::to_string(row.size() + 1)), std::string::npos) << RowUtf8(1);
  // An edit on the header only; the long lines go back as they were.
  Edit("wide.dat", Ext(kEnd) + Text("X") + Keys({kCtrlS, kEscape}));
  EXPECT_EQ(testsupport::ReadFile("wide.dat"), "[20:20] CONSTANTX\r\n" + row + "\r\n" + huge + "\r\n" + row + "\r\n");
}

TEST_F(EditorTest, CaseInsensitiveNameOpensTheExistingFile) {
  testsupport::WriteFile("data.txt", "1 2\r\n");
  ::mkdir("sub", 0777);
  testsupport::WriteFile("sub/inner.dat", "x\n");
  Edit("DATA.TXT", Text("0") + Keys({kCtrlS, kEscape}));
  EXPECT_EQ(testsupport::ReadFile("data.txt"), "01 2\r\n");
  EXPECT_FALSE(Exists("DATA.TXT"));
  Edit("SUB\\INNER.DAT", Text("y") + Keys({kCtrlS, kEscape}));
  EXPECT_EQ(testsupport::ReadFile("sub/inner.dat"), "yx\n");
}

// --- New files, failures, line ends, size ------------------------------------

TEST_F(EditorTest, MissingFileIsCreatedOnlyWhenSaved) {
  Edit("new.dat", Keys({kEscape}));
  EXPECT_FALSE(Exists("new.dat"));
  Edit("new.dat", Text("ab") + Keys({kEnter}) + Text("cd") + Keys({kEscape, 'y'}));
  EXPECT_EQ(testsupport::ReadFile("new.dat"), "ab\r\ncd\r\n");
  Edit("empty.dat", Ext(kF2) + Keys({kEscape}));
  EXPECT_TRUE(Exists("empty.dat"));
  EXPECT_EQ(testsupport::ReadFile("empty.dat"), "");
}

// A new file may start with a text its caller gives (a data file's
// header): the cursor waits on the line after it, leaving at once makes no
// file, and what is typed is saved under it with CR LF line ends. A file
// that exists is opened as it is.
TEST_F(EditorTest, NewFileStartsWithTheCallersText) {
  const std::string header = "[2:2] CONSTANT : \r\n";
  Start(Keys({kEscape}));
  edit::RunEditor("new.dat", header);
  EXPECT_FALSE(Exists("new.dat"));
  EXPECT_NE(RowUtf8(2).find("[2:2] CONSTANT : "), std::string::npos) << RowUtf8(2);
  EXPECT_EQ(CursorY(), 3);
  EXPECT_EQ(CursorX(), 1);
  Start(Text("1 0") + Keys({kEnter}) + Text("0 1") + Keys({kCtrlS, kEscape}));
  edit::RunEditor("new.dat", header);
  EXPECT_EQ(testsupport::ReadFile("new.dat"), header + "1 0\r\n0 1\r\n");
  Start(Keys({kCtrlS, kEscape}));
  edit::RunEditor("bare.dat", header);
  EXPECT_EQ(testsupport::ReadFile("bare.dat"), header);
  testsupport::WriteFile("old.dat", "x\n");
  Start(Text("y") + Keys({kCtrlS, kEscape}));
  edit::RunEditor("old.dat", header);
  EXPECT_EQ(testsupport::ReadFile("old.dat"), "yx\n");
}

TEST_F(EditorTest, LineEndsOfTheFileAreKept) {
  testsupport::WriteFile("crlf.txt", "a\r\nb\r\nc");
  testsupport::WriteFile("lf.txt", "a\nb\n");
  Edit("crlf.txt", Ext(kDown) + Keys({kEnter}) + Keys({kCtrlS, kEscape}));
  EXPECT_EQ(testsupport::ReadFile("crlf.txt"), "a\r\n\r\nb\r\nc");
  Edit("lf.txt", Ext(kDown) + Text("x") + Keys({kEnter, kCtrlS, kEscape}));
  EXPECT_EQ(testsupport::ReadFile("lf.txt"), "a\nx\nb\n");
}

TEST_F(EditorTest, ReadOnlyFileIsNotReplacedAndTheTextStays) {
  testsupport::WriteFile("ro.txt", "keep\n");
  ASSERT_EQ(::chmod("ro.txt", 0444), 0);
  Start(Text("Q") + Ext(kF2));
  edit::Editor e;
  edit::OpenEditor(e, "ro.txt");
  edit::ProcessKey(e);
  edit::ProcessKey(e);
  edit::DrawEditor(e);
  EXPECT_NE(RowUtf8(1).find("Not saved: the file is read-only"), std::string::npos)
      << RowUtf8(1);
  EXPECT_TRUE(e.modified);
  EXPECT_EQ(e.text.lines[0], "Qkeep");
  EXPECT_EQ(testsupport::ReadFile("ro.txt"), "keep\n");
  // Y at the leave question fails the same way and stays in the editor.
  Feed(Keys({kEscape, 'y'}));
  edit::ProcessKey(e);
  EXPECT_FALSE(e.done);
  Feed(Keys({kEscape, 'n'}));
  edit::ProcessKey(e);
  EXPECT_TRUE(e.done);
  EXPECT_EQ(testsupport::ReadFile("ro.txt"), "keep\n");
}

// A file changed on disk after the editor opened it (another program wrote
// it) is not replaced without a word: the save asks on the status row; N
// keeps the disk's file and the text stays open and changed, Y replaces it.
// The question comes again only after another change on disk.
TEST_F(EditorTest, AFileChangedOnDiskSinceItWasOpenedAsksBeforeItIsReplaced) {
  struct Case {
    const char* what;
    const char* before;  // "" with absent: no file when the editor opened
    bool absent;
  };
  const Case cases[] = {{"a file rewritten", "old\n", false}, {"a file made meanwhile", "", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ::unlink("c.txt");
    if (!c.absent) testsupport::WriteFile("c.txt", c.before);
    // F2, then keys that are no answer, then N.
    Start(Text("Q") + Ext(kF2) + Keys({'x', kEnter, 'n'}));
    edit::Editor e;
    edit::OpenEditor(e, "c.txt");
    // Another program writes the file: a new length, so a new stamp however
    // coarse the clock.
    testsupport::WriteFile("c.txt", "written by another program\n");
    edit::ProcessKey(e);
    edit::ProcessKey(e);
    // The question stood on the status row until the editor draws again.
    EXPECT_NE(RowUtf8(1).find("changed on disk since it was opened: replace it? (Y/N)"), std::string::npos)
        << RowUtf8(1);
    EXPECT_EQ(testsupport::ReadFile("c.txt"), "written by another program\n");
    EXPECT_TRUE(e.modified);
    EXPECT_FALSE(e.done);
    EXPECT_EQ(e.text.lines[0], "Q" + std::string(c.absent ? "" : "old"));
    edit::DrawEditor(e);
    EXPECT_NE(RowUtf8(1).find("Not saved: the file on disk is kept"), std::string::npos) << RowUtf8(1);
    // Y at the question replaces it; a later save asks nothing.
    Feed(Ext(kF2) + Keys({'Y'}) + Text("R") + Keys({kCtrlS}));
    edit::ProcessKey(e);
    EXPECT_EQ(testsupport::ReadFile("c.txt"), c.absent ? "Q\r\n" : "Qold\n");
    edit::ProcessKey(e);
    edit::ProcessKey(e);
    EXPECT_EQ(testsupport::ReadFile("c.txt"), c.absent ? "QR\r\n" : "QRold\n");
    EXPECT_FALSE(e.modified);
    // The Escape question's Y asks too, and N there stays in the editor.
    testsupport::WriteFile("c.txt", "again\n");
    Feed(Text("S") + Keys({kEscape, 'y', 'n'}));
    edit::ProcessKey(e);
    edit::ProcessKey(e);
    EXPECT_FALSE(e.done);
    EXPECT_EQ(testsupport::ReadFile("c.txt"), "again\n");
    EXPECT_EQ(KeysLeft(), 0u);
  }
}

TEST_F(EditorTest, SaveIntoAMissingDirectorySaysWhy) {
  Start(Text("a") + Keys({kCtrlS}));
  edit::Editor e;
  edit::OpenEditor(e, "nodir\\x.dat");
  edit::ProcessKey(e);
  edit::ProcessKey(e);
  edit::DrawEditor(e);
  EXPECT_NE(RowUtf8(1).find("Not saved: the directory does not exist"), std::string::npos)
      << RowUtf8(1);
  EXPECT_EQ(e.text.lines[0], "a");
  EXPECT_TRUE(e.modified);
}

// A save on a full disk (a file size limit) fails with its reason; the old
// file stays whole, no temporary file is left, and the text stays in the
// editor to be saved elsewhere. Run in a child process under the limit.
TEST_F(EditorTest, SaveOnAFullDiskSaysWhyAndKeepsTheOldFile) {
  const std::string old(100, 'o');
  testsupport::WriteFile("full.dat", old + "\r\n");
  const std::string big(5000, 'b');
  const int result = testsupport::WithFileSizeLimit(2048, [&] {
    Start(Text(big) + Keys({kCtrlS}));
    edit::Editor e;
    edit::OpenEditor(e, "full.dat");
    for (size_t i = 0; i <= big.size(); ++i) edit::ProcessKey(e);
    if (e.message != "Not saved: the file would pass the file size limit") return 1;
    if (!e.modified || e.text.lines[0] != big + old) return 2;
    return 0;
  });
  EXPECT_EQ(result, 0);
  EXPECT_EQ(testsupport::ReadFile("full.dat"), old + "\r\n");
  EXPECT_EQ(std::system("test $(ls -A | wc -l) -eq 1"), 0) << "a temporary file was left";
}

// A name on another drive, or a pattern: the save says why it cannot be.
TEST_F(EditorTest, SaveOnAnotherDriveOrUnderAPatternSaysWhy) {
  struct Case {
    const char* name;
    const char* message;
  };
  const Case cases[] = {
      {"D:\\X.DAT", "Not saved: the path does not exist"},
      {"*.DAT", "Not saved: the name holds * or ?"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Start(Text("a") + Keys({kCtrlS}));
    edit::Editor e;
    edit::OpenEditor(e, c.name);
    edit::ProcessKey(e);
    edit::ProcessKey(e);
    EXPECT_EQ(e.message, c.message);
    EXPECT_TRUE(e.modified);
  }
}

TEST_F(EditorTest, SaveKeepsPermissionsAndLeavesNoTemporaryFile) {
  testsupport::WriteFile("p.txt", "x\n");
  ASSERT_EQ(::chmod("p.txt", 0640), 0);
  Edit("p.txt", Text("y") + Keys({kCtrlS, kEscape}));
  struct stat st {};
  ASSERT_EQ(::stat("p.txt", &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  EXPECT_EQ(std::system("test $(ls -A | wc -l) -eq 1"), 0);
}

TEST_F(EditorTest, SaveThroughALinkReplacesTheLinkedFile) {
  testsupport::WriteFile("real.txt", "r\n");
  ASSERT_EQ(::symlink("real.txt", "link.txt"), 0);
  Edit("link.txt", Text("L") + Keys({kCtrlS, kEscape}));
  EXPECT_EQ(testsupport::ReadFile("real.txt"), "Lr\n");
  struct stat st {};
  ASSERT_EQ(::lstat("link.txt", &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
}

TEST_F(EditorTest, LargeFileOpensAndSavesWhole) {
  std::string text;
  const int lines = 200000;  // about 3.4 MB
  for (int i = 0; i < lines; ++i) text += "   1.50000000000000000E+0000 " + std::to_string(i) + "\r\n";
  testsupport::WriteFile("big.dat", text);
  Edit("big.dat", Ext(kCtrlEnd) + Text("#") + Ext(kCtrlHome) + Ext(kDel) + Keys({kCtrlS, kEscape}));
  std::string want = text.substr(1);
  want.insert(want.size() - 2, "#");
  EXPECT_EQ(testsupport::ReadFile("big.dat"), want);
}

}  // namespace

// --- Typed symbols, devices, the status row ---------------------------------

namespace codes = con::key;

// Symbols typed as text whose code page 437 byte is a control code go into
// the text as that byte and show as the symbol: the heart does not end the
// program, the double exclamation mark does not save, the down arrow does
// not delete the line, the left arrow does not leave.
TEST_F(EditorTest, TypedSymbolsAreInsertedAsTheirBytes) {
  testsupport::WriteFile("a.txt", "abc\n");
  Start(Keys({codes::kGlyph + 3, codes::kGlyph + 19, codes::kGlyph + 25, codes::kGlyph + 27,
              codes::kGlyph + 7, codes::kGlyph + 127}));
  edit::Editor e;
  edit::OpenEditor(e, "a.txt");
  for (int i = 0; i < 6; ++i) edit::ProcessKey(e);
  EXPECT_FALSE(e.done);
  ASSERT_EQ(e.text.lines.size(), 1u);
  EXPECT_EQ(e.text.lines[0], "\x03\x13\x19\x1b\x07\x7f" "abc");
  edit::DrawEditor(e);
  EXPECT_EQ(RowUtf8(2).substr(0, 22), "♥‼↓←•⌂abc ");
  Feed(Keys({codes::kCtrlS, kEscape}));
  edit::ProcessKey(e);
  edit::ProcessKey(e);
  EXPECT_TRUE(e.done);
  EXPECT_EQ(testsupport::ReadFile("a.txt"), "\x03\x13\x19\x1b\x07\x7f" "abc\n");
}

// The two line ends as typed symbols, and a character outside code page
// 437, are not typed; the status row says so and the text stays.
TEST_F(EditorTest, LineEndsAndCharactersOutsideTheCodePageAreRefusedWithAWord) {
  struct Case {
    const char* name;
    int key;
    const char* message;
  };
  const Case cases[] = {
      {"inverse circle (LF)", codes::kGlyph + 10, "Not typed: a line end cannot stand inside a line"},
      {"note (CR)", codes::kGlyph + 13, "Not typed: a line end cannot stand inside a line"},
      {"euro sign", codes::kUntypable, "Not typed: that character is not in code page 437"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::WriteFile("a.txt", "abc\r\n");
    Start(Keys({c.key}));
    edit::Editor e;
    edit::OpenEditor(e, "a.txt");
    edit::ProcessKey(e);
    edit::DrawEditor(e);
    EXPECT_NE(RowUtf8(1).find(c.message), std::string::npos) << RowUtf8(1);
    EXPECT_EQ(e.text.lines, std::vector<std::string>{"abc"});
    EXPECT_FALSE(e.modified);
  }
}

// A device, a link to one and a FIFO are not files: the editor says so at
// once (it neither reads for ever nor waits for a writer) and saves nothing
// over them.
TEST_F(EditorTest, DevicesAndPipesAreRefused) {
  ASSERT_EQ(::mkfifo("pipe", 0600), 0);
  ASSERT_EQ(::symlink("/dev/zero", "zero.lnk"), 0);
  const std::string names[] = {testsupport::DosForm("/dev/zero"), "zero.lnk", "pipe"};
  for (const auto& name : names) {
    SCOPED_TRACE(name);
    alarm(10);  // a wait for ever ends the test binary instead of hanging
    Start(Text("x") + Keys({codes::kCtrlS}));
    edit::Editor e;
    edit::OpenEditor(e, name);
    alarm(0);
    EXPECT_TRUE(e.readFailed);
    edit::DrawEditor(e);
    EXPECT_NE(RowUtf8(1).find("Cannot read the file: it is a device or a pipe, not a file"),
              std::string::npos)
        << RowUtf8(1);
    edit::ProcessKey(e);
    edit::ProcessKey(e);
    EXPECT_EQ(e.message, "Not saved: the file could not be read");
  }
}

TEST_F(EditorTest, FileTooLargeForMemoryIsRefused) {
  {
    std::ofstream("big.dat");
  }
  ASSERT_EQ(::truncate("big.dat", off_t{300} * 1024 * 1024), 0);  // sparse: no disk used
  Start();
  edit::Editor e;
  edit::OpenEditor(e, "big.dat");
  EXPECT_TRUE(e.readFailed);
  EXPECT_EQ(e.text.lines, std::vector<std::string>{""});
  edit::DrawEditor(e);
  EXPECT_NE(RowUtf8(1).find("Cannot read the file: the file is too large for memory"),
            std::string::npos)
      << RowUtf8(1);
}

// However long a message, a blank stays between the line and column figures
// and the message.
TEST_F(EditorTest, LongMessageKeepsABlankAfterTheFigures) {
  testsupport::WriteFile("a-rather-long-file-name-for-the-status-row.txt", "abc\n");
  Start();
  for (size_t length : {40u, 58u, 60u, 75u, 120u}) {
    SCOPED_TRACE(length);
    edit::Editor e;
    edit::OpenEditor(e, "a-rather-long-file-name-for-the-status-row.txt");
    e.modified = true;
    e.overwrite = true;
    e.message = std::string(length, 'M');
    edit::DrawEditor(e);
    const std::string row = Row(1);
    const size_t figures = row.find("Line 1 Col 1  Ovr  *");
    ASSERT_NE(figures, std::string::npos) << row;
    const size_t end = figures + std::string("Line 1 Col 1  Ovr  *").size();
    ASSERT_LT(end, row.size());
    EXPECT_EQ(row[end], ' ') << row;
    EXPECT_EQ(row.find('M', end), row.find_first_not_of(' ', end)) << row;
  }
}
