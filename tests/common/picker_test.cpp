// The file picker on a real temporary directory and the headless console:
// header and hint, cells and colours, scrolling, entering directories and
// the parent entry, the root, and empty or unreadable directories.
#include "common/picker.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/dosfs.h"
#include "platform/headless.h"
#include "support/temp_dir.h"
#include "support/unprivileged.h"

namespace common {
namespace {

namespace fs = std::filesystem;
namespace hl = con::headless;
namespace key = con::key;

class Picker : public ::testing::Test {
 protected:
  void TearDown() override {  // directories made unreadable open again, so that they can go
    for (auto& e : fs::recursive_directory_iterator(dir_))
      if (e.is_directory()) chmod(e.path().c_str(), 0700);
  }
  void Touch(const std::string& name) const { std::ofstream(dir_ + "/" + name) << "x\n"; }
  // The names in the order the file system gives them for a DOS mask.
  static std::vector<std::string> Listing(const std::string& mask) {
    std::vector<std::string> names;
    dos::SearchRec rec;
    for (int rc = dos::FindFirst(mask, dos::kAnyFile, rec); rc == 0; rc = dos::FindNext(rec))
      names.push_back(rec.name);
    dos::FindClose(rec);
    return names;
  }
  // The record of the functions menu: 5 columns, 5 list rows (21-25).
  static PickerRecord Record(const std::string& mask) {
    PickerRecord rec;
    rec.mask = mask;
    rec.left = 1; rec.top = 20; rec.right = 80; rec.bottom = 25;
    rec.listBackground = 2; rec.listColour = 15;
    rec.headerBackground = 4; rec.headerColour = 14;
    rec.markBackground = 15; rec.markColour = 0;
    return rec;
  }
  static std::string Cell(int entryOnPage) {  // 1-based on the page
    const int row = 21 + (entryOnPage - 1) / 5, col = 1 + 14 * ((entryOnPage - 1) % 5);
    return hl::Text(col, row, 14);
  }
  static bool Marked(int entryOnPage) {
    const int row = 21 + (entryOnPage - 1) / 5, col = 1 + 14 * ((entryOnPage - 1) % 5);
    return hl::At(col, row).Background() == 7 && hl::At(col, row).Foreground() == 0;
  }
  static std::string Right14(const std::string& name) {
    return std::string(14 - name.size(), ' ') + name;
  }
  static hl::Script Repeat(const hl::Script& keys, int times) {
    hl::Script all;
    for (int i = 0; i < times; ++i) all = all + keys;
    return all;
  }
  testsupport::TempDir temp_{false};  // not made current
  std::string dir_ = temp_.Host(), dosDir_ = dos::FullPath(dir_);
};

TEST_F(Picker, HeaderHintCellsAndColours) {
  Touch("A.DAT");
  const std::string mask = dosDir_ + "\\*.*";
  hl::Start(hl::Keys({key::kEscape}));
  con::Window(3, 3, 40, 10);
  PickerRecord rec = Record(mask);
  PickFile(rec);
  // Header: "  Path = ", the mask, blanks to the end of the row; the hint in
  // columns 71-80 when more than ten blanks remain.
  const std::string header = hl::Row(20);
  EXPECT_EQ(header.substr(0, 9 + mask.size()), "  Path = " + mask);
  ASSERT_GT(79 - 8 - static_cast<int>(mask.size()), 10);
  const std::string hint = {27, 32, 24, 32, 25, 32, 26, 32, 17, static_cast<char>(217)};
  EXPECT_EQ(header.substr(70, 10), hint);
  EXPECT_EQ(header.substr(9 + mask.size(), 70 - 9 - mask.size()), std::string(61 - mask.size(), ' '));
  EXPECT_EQ(hl::At(1, 20).Background(), 4);
  EXPECT_EQ(hl::At(1, 20).Foreground(), 14);
  // Entries: A.DAT, then the parent entry; the first is marked (15 shows as 7).
  EXPECT_EQ(Cell(1), Right14("A.DAT"));
  EXPECT_EQ(Cell(2), Right14("..\\"));
  EXPECT_TRUE(Marked(1));
  EXPECT_EQ(hl::At(70, 21).Background(), 2);
  EXPECT_EQ(hl::At(14, 21).Foreground(), 0);
  EXPECT_EQ(hl::At(28, 21).Foreground(), 15);
  EXPECT_EQ(rec.chosen, "");
  EXPECT_EQ(rec.mask, mask);
  // The caller's window is back.
  EXPECT_EQ(con::WindowLeft(), 3);
  EXPECT_EQ(con::WindowBottom(), 10);
}

TEST_F(Picker, LongMaskLeavesNoRoomForTheHint) {
  const std::string mask = "C:\\" + std::string(60, 'D') + "\\*.*";  // 67 characters
  hl::Start(hl::Keys({key::kEscape}));
  PickerRecord rec = Record(mask);
  PickFile(rec);
  const std::string header = hl::Row(20);
  EXPECT_EQ(header, "  Path = " + mask + std::string(79 - 8 - mask.size(), ' '));
  // The directory does not exist: only the parent entry is listed.
  EXPECT_EQ(Cell(1), Right14("..\\"));
}

TEST_F(Picker, RightFromEntry25ScrollsOneRow) {
  for (int i = 1; i <= 26; ++i) Touch("F" + std::to_string(100 + i) + ".DAT");
  const std::string mask = dosDir_ + "\\*.*";
  auto names = Listing(mask);
  ASSERT_EQ(names.size(), 26u);
  names.push_back("..\\");  // entry 27
  hl::Start(Repeat(hl::Ext(key::kRight), 25) + hl::Keys({key::kEnter}));
  PickerRecord rec = Record(mask);
  PickFile(rec);
  EXPECT_EQ(rec.chosen, names[25]);  // entry 26
  EXPECT_EQ(rec.mask, dosDir_ + "\\");
  // Entries 6 to 27 are visible, entry 26 marked in the last row.
  for (int e = 6; e <= 27; ++e) EXPECT_EQ(Cell(e - 5), Right14(names[e - 1])) << e;
  EXPECT_EQ(Cell(23), std::string(14, ' '));
  EXPECT_TRUE(Marked(21));
  EXPECT_FALSE(Marked(20));
}

TEST_F(Picker, DownScrollsFromTheLastRowAndStopsOnTheLastEntry) {
  for (int i = 1; i <= 26; ++i) Touch("G" + std::to_string(100 + i) + ".DAT");
  const std::string mask = dosDir_ + "\\*.*";
  auto names = Listing(mask);
  names.push_back("..\\");
  // Entry 1 -> 6 -> 11 -> 16 -> 21 (last visible row) -> 26 scrolls one row;
  // then Down with one entry after it stops on entry 27, the parent entry.
  hl::Start(Repeat(hl::Ext(key::kDown), 5) + hl::Keys({key::kEscape}));
  PickerRecord rec = Record(mask);
  PickFile(rec);
  EXPECT_EQ(Cell(1), Right14(names[5]));  // first visible: entry 6
  EXPECT_TRUE(Marked(21));                // entry 26
  hl::Start(Repeat(hl::Ext(key::kDown), 6) + hl::Keys({key::kEnter, key::kEscape}));
  rec = Record(mask);
  PickFile(rec);
  // Entry 27 is the parent entry: the parent directory comes next; leave it.
  EXPECT_EQ(rec.chosen, "");
  EXPECT_EQ(rec.mask, dosDir_.substr(0, dosDir_.rfind('\\') + 1) + "*.*");
  EXPECT_EQ(hl::KeysLeft(), 0u);
}

TEST_F(Picker, DownThenUpComesBackAndStaysVisible) {
  for (int i = 1; i <= 40; ++i) Touch("H" + std::to_string(100 + i) + ".DAT");
  const std::string mask = dosDir_ + "\\*.*";
  auto names = Listing(mask);
  // Down 6 times: entry 31, first visible 11; Up 6 times: entry 1, first 1.
  hl::Start(Repeat(hl::Ext(key::kDown), 6) + Repeat(hl::Ext(key::kUp), 6) + hl::Keys({key::kEnter}));
  PickerRecord rec = Record(mask);
  PickFile(rec);
  EXPECT_EQ(rec.chosen, names[0]);
  EXPECT_EQ(Cell(1), Right14(names[0]));
  EXPECT_TRUE(Marked(1));
  // Down from the middle of the last visible row keeps the selection shown.
  hl::Start(Repeat(hl::Ext(key::kRight), 22) + hl::Ext(key::kDown) + hl::Keys({key::kEnter}));
  rec = Record(mask);
  PickFile(rec);
  EXPECT_EQ(rec.chosen, names[27]);  // entry 23 + 5
  EXPECT_EQ(Cell(1), Right14(names[5]));
  EXPECT_TRUE(Marked(23));
}

TEST_F(Picker, UpFromTheFirstRowAndBackFromTheEndKeepTheSelectionShown) {
  for (int i = 1; i <= 26; ++i) Touch("K" + std::to_string(100 + i) + ".DAT");
  const std::string mask = dosDir_ + "\\*.*";
  auto names = Listing(mask);
  names.push_back("..\\");  // entry 27
  // Right 26 times: entry 27, first visible 6. Down 5 times on the last
  // entry scrolls until only entry 27 is shown (first 11, 16, 21, 26, 27).
  // Up 6 times from the first visible row comes back to entry 1 with the
  // first row shown again (27, 22, 17, 12, 7, 2, 1). The page is whole again:
  // Right then selects entry 2 on the first page without scrolling.
  hl::Start(Repeat(hl::Ext(key::kRight), 26) + Repeat(hl::Ext(key::kDown), 5) +
            Repeat(hl::Ext(key::kUp), 6) + hl::Ext(key::kRight) + hl::Keys({key::kEnter}));
  PickerRecord rec = Record(mask);
  PickFile(rec);
  EXPECT_EQ(rec.chosen, names[1]);
  for (int e = 1; e <= 25; ++e) EXPECT_EQ(Cell(e), Right14(names[e - 1])) << e;
  EXPECT_TRUE(Marked(2));
  // Up from the middle of the first visible row after a scroll: the view
  // goes back one row with the selection (entry 8 -> 3, first 6 -> 1).
  hl::Start(Repeat(hl::Ext(key::kRight), 25) + Repeat(hl::Ext(key::kLeft), 18) +
            hl::Ext(key::kUp) + hl::Keys({key::kEnter}));
  rec = Record(mask);
  PickFile(rec);
  EXPECT_EQ(rec.chosen, names[2]);
  EXPECT_EQ(Cell(1), Right14(names[0]));
  EXPECT_TRUE(Marked(3));
}

// Every cell keeps a blank before its name, so that names never run
// together: 13 characters fit, longer names are cut to 12 and a "~". Host
// names show in code page 437: a character the code page holds as itself, a
// control character or one outside it as the small square.
TEST_F(Picker, CellsKeepABlankAndShowNamesInCodePage437) {
  struct Case {
    const char* name;
    std::string host;
    std::string shown;  // the 14 cells, code page 437 bytes
  };
  const Case cases[] = {
      {"twelve characters", "THIRTEEN.CHR", "  THIRTEEN.CHR"},
      {"thirteen characters fit", "THIRTEEN.CHRS", " THIRTEEN.CHRS"},
      {"exactly fourteen are cut", "FOURTEEN.CHARS", " FOURTEEN.CHA~"},
      {"a long name is cut", "ABCDEFGHIJKLMNOPQRST.DAT", " ABCDEFGHIJKL~"},
      {"a line feed", "BAD\nNAME.DAT", "  BAD\xFENAME.DAT"},
      {"a tab and an escape", "T\tE\x1b.DAT", "      T\xFE" "E\xFE.DAT"},
      {"UTF-8 held by code page 437", "M\xc3\xbcLLER.DAT", "    M\x81LLER.DAT"},
      {"Greek Phi", "\xce\xa6.DAT", "         \xE8.DAT"},
      {"a symbol of the control range", "\xe2\x99\xa5.DAT", "         \x03.DAT"},
      {"outside code page 437", "\xe2\x82\xac.DAT", "         \xFE.DAT"},
      {"no UTF-8", "X\xff.DAT", "        X\xFE.DAT"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const auto& e : fs::directory_iterator(dir_)) fs::remove_all(e.path());
    Touch(c.host);
    Touch("Z");
    const std::string mask = dosDir_ + "\\*.*";
    const auto names = Listing(mask);
    ASSERT_EQ(names.size(), 2u);
    const int at = names[0] == "Z" ? 2 : 1;
    hl::Start(hl::Keys({key::kEscape}));
    PickerRecord rec = Record(mask);
    PickFile(rec);
    EXPECT_EQ(Cell(at), c.shown) << hl::RowUtf8(21);
    EXPECT_EQ(Cell(3 - at), Right14("Z"));
    EXPECT_EQ(Cell(3), Right14("..\\"));  // the grid stays in place
  }
}

// A name shown with a replacement opens by its host name.
TEST_F(Picker, NameOutsideCodePage437OpensByItsHostName) {
  const std::string host = "\xe2\x82\xac-RUN\n.DAT";
  Touch(host);
  hl::Start(hl::Keys({key::kEnter}));
  PickerRecord rec = Record(dosDir_ + "\\*.*");
  PickFile(rec);
  EXPECT_EQ(rec.chosen, host);
  EXPECT_EQ(rec.mask, dosDir_ + "\\");
}

TEST_F(Picker, ParentOfAnExtensionListingIsAllFiles) {
  fs::create_directory(dir_ + "/SUB");
  std::ofstream(dir_ + "/SUB/ONE.DAT") << "1\n";
  std::ofstream(dir_ + "/SUB/TWO.TXT") << "2\n";
  Touch("TOP.PRM");
  // ONE.DAT, then "..\"; Right and Enter go to the parent with "*.*".
  hl::Start(hl::Ext(key::kRight) + hl::Keys({key::kEnter, key::kEscape}));
  PickerRecord rec = Record(dosDir_ + "\\SUB\\*.DAT");
  PickFile(rec);
  EXPECT_EQ(rec.chosen, "");
  EXPECT_EQ(rec.mask, dosDir_ + "\\*.*");
  EXPECT_EQ(hl::Row(20).substr(0, 9 + rec.mask.size()), "  Path = " + rec.mask);
}

TEST_F(Picker, EnteringADirectoryAndPickingAFile) {
  fs::create_directory(dir_ + "/runs");
  std::ofstream(dir_ + "/runs/phi.dat") << "[1:1] C\n1\n";
  // The only entries are "runs" and "..\": Enter goes in, Enter picks phi.dat.
  hl::Start(hl::Keys({key::kEnter, key::kEnter}));
  PickerRecord rec = Record(dosDir_ + "\\*.*");
  PickFile(rec);
  EXPECT_EQ(rec.chosen, "phi.dat");
  EXPECT_EQ(rec.mask, dosDir_ + "\\RUNS\\");
}

TEST_F(Picker, RootHasNoParentEntry) {
  const auto names = Listing("C:\\*.*");
  ASSERT_FALSE(names.empty());
  // Right past the end, then Escape: the last entry is marked and is the
  // last name of the root, not "..\".
  hl::Start(Repeat(hl::Ext(key::kRight), static_cast<int>(names.size()) + 3) + hl::Keys({key::kEscape}));
  PickerRecord rec = Record("C:\\*.*");
  PickFile(rec);
  std::string marked;
  for (int e = 1; e <= 25; ++e)
    if (Marked(e)) marked = Cell(e);
  std::string last = names.back();
  if (last.size() > 14) last = last.substr(0, 13) + "~";
  EXPECT_EQ(marked, Right14(last));
  EXPECT_EQ(hl::Dump().find("..\\"), std::string::npos);
}

TEST_F(Picker, EmptyListWaitsForEscape) {
  // The root with a pattern nothing matches: no entries and no parent entry;
  // other keys (also extended ones, and Enter) are ignored.
  hl::Start(hl::Keys({'a', key::kEnter}) + hl::Ext(key::kEscape) + hl::Keys({key::kEscape}));
  PickerRecord rec = Record("C:\\NO-SUCH-NAME-*.XYZ");
  rec.chosen = "old";
  PickFile(rec);
  EXPECT_EQ(rec.chosen, "");
  EXPECT_EQ(hl::KeysLeft(), 0u);
  EXPECT_EQ(hl::Text(1, 21, 80), std::string(80, ' '));
  EXPECT_EQ(hl::At(1, 21).Background(), 2);
}

TEST_F(Picker, UnreadableDirectoryListsOnlyTheParent) {
  fs::create_directory(dir_ + "/LOCKED");
  std::ofstream(dir_ + "/LOCKED/X.DAT") << "1\n";
  chmod((dir_ + "/LOCKED").c_str(), 0);
  testsupport::OpenToEveryone(dir_);
  const std::string dosDir = dosDir_;
  EXPECT_TRUE(testsupport::AsUnprivileged([&dosDir] {
    hl::Start(hl::Keys({key::kEnter, key::kEscape}));  // Enter on "..\" leads back
    PickerRecord rec = Record(dosDir + "\\LOCKED\\*.*");
    PickFile(rec);
    // Only the parent entry was listed: Enter took it, Escape ended the picker.
    return rec.mask == dosDir + "\\*.*" && rec.chosen.empty() && hl::KeysLeft() == 0;
  }));
}

TEST_F(Picker, TenThousandEntries) {
  for (int i = 0; i < 10000; ++i) Touch("N" + std::to_string(10000 + i));
  const std::string mask = dosDir_ + "\\*.*";
  const auto names = Listing(mask);
  ASSERT_EQ(names.size(), 10000u);
  hl::Start(Repeat(hl::Ext(key::kDown), 1500) + hl::Ext(key::kLeft) + hl::Keys({key::kEnter}));
  PickerRecord rec = Record(mask);
  PickFile(rec);
  EXPECT_EQ(rec.chosen, names[7499]);  // entry 1 + 7500 - 1
}

}  // namespace
}  // namespace common
