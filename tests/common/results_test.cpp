// The result viewer and saver on the headless console: the frame, the paged
// list, the store dialogue, and the layout of the output files.
#include "common/results.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "common/procinput.h"
#include "platform/console.h"
#include "platform/headless.h"
#include "support/file_size_limit.h"
#include "support/temp_dir.h"
#include "support/unprivileged.h"

namespace fs = std::filesystem;
namespace hl = con::headless;
namespace key = con::key;

namespace {

// The processors' window tables as the screens use them.
constexpr common::WindowRect kSteadyTable[] = {
    {1, 1, 80, 25}, {6, 4, 79, 14}, {1, 1, 80, 15}, {6, 6, 79, 14}};
constexpr common::WindowRect kPhiqgenTable[] = {
    {1, 1, 80, 25}, {1, 1, 80, 25}, {1, 1, 80, 25}, {1, 1, 80, 25},
    {1, 1, 80, 25}, {1, 1, 80, 25}, {6, 5, 79, 14}, {1, 1, 80, 15}};

// --- Frame ----------------------------------------------------------------

struct FrameCase {
  const char* title;
  int column;
  std::span<const common::WindowRect> table;
  int framed, work;
};

TEST(ProcessorFrame, CellsColoursTitleAndWorkWindow) {
  const FrameCase cases[] = {
      {"STEADY-STATE COMPUTATIONS", 29, kSteadyTable, 2, 1},
      {"STM/Q COMPUTATION", 32, kPhiqgenTable, 7, 6},
  };
  for (const FrameCase& c : cases) {
    hl::Start();
    common::DrawProcessorFrame(c.title, c.column, c.table, c.framed, c.work);
    SCOPED_TRACE(c.title);
    EXPECT_EQ(hl::At(1, 1).ch, 213);
    EXPECT_EQ(hl::At(80, 1).ch, 184);
    EXPECT_EQ(hl::At(1, 15).ch, 192);
    EXPECT_EQ(hl::At(80, 15).ch, 217);
    EXPECT_EQ(hl::At(2, 1).ch, 205);
    EXPECT_EQ(hl::At(79, 15).ch, 196);
    for (int y = 2; y <= 14; ++y) {
      EXPECT_EQ(hl::At(1, y).ch, 179) << y;
      EXPECT_EQ(hl::At(80, y).ch, 179) << y;
    }
    // White frame on blue; the title in light grey over the top border.
    EXPECT_EQ(hl::At(1, 1).Foreground(), 15);
    EXPECT_EQ(hl::At(1, 1).Background(), 1);
    EXPECT_EQ(hl::At(80, 15).Foreground(), 15);
    std::string title = c.title;
    EXPECT_EQ(hl::Text(c.column, 1, static_cast<int>(title.size())), title);
    EXPECT_EQ(hl::At(c.column, 1).Foreground(), 7);
    EXPECT_EQ(hl::At(c.column - 1, 1).ch, 205);
    EXPECT_EQ(hl::At(c.column + static_cast<int>(title.size()), 1).ch, 205);
    // Inside blue, below the frame black.
    EXPECT_EQ(hl::At(40, 8).ch, ' ');
    EXPECT_EQ(hl::At(40, 8).Background(), 1);
    EXPECT_EQ(hl::At(40, 16).Background(), 0);
    EXPECT_EQ(hl::At(40, 25).Background(), 0);
    // The work window is current.
    const common::WindowRect& w = c.table[static_cast<size_t>(c.work)];
    EXPECT_EQ(con::WindowLeft(), w.x1);
    EXPECT_EQ(con::WindowTop(), w.y1);
    EXPECT_EQ(con::WindowRight(), w.x2);
    EXPECT_EQ(con::WindowBottom(), w.y2);
  }
}

// --- Paged list -------------------------------------------------------------

// A list configuration: window rectangle, page size and end row.
struct ListSetup {
  const char* name;
  common::WindowRect window;
  int pageSize, endRow;
};
const ListSetup kSetups[] = {
    {"steady", {6, 6, 79, 14}, 7, 9},
    {"phiqgen", {6, 5, 79, 14}, 8, 10},
};

std::vector<std::string> Entries(int count) {
  std::vector<std::string> e;
  for (int k = 1; k <= count; ++k) e.push_back("[" + std::to_string(k) + "] entry line number " + std::to_string(k));
  return e;
}

// Runs the list with the keys; false when it was still waiting for a key
// when the script ran out.
bool RunList(const ListSetup& s, int count, const hl::Script& keys) {
  hl::Start(keys);
  con::Window(s.window.x1, s.window.y1, s.window.x2, s.window.y2);
  try {
    common::ShowResultList(Entries(count), s.pageSize, s.endRow);
  } catch (const hl::ScriptEnded&) {
    return false;
  }
  return true;
}

// The text at the start of screen row y of the list window.
std::string Line(const ListSetup& s, int windowRow) {
  std::string row = hl::Text(s.window.x1, s.window.y1 + windowRow - 1, 74);
  return row.substr(0, row.find_last_not_of(' ') + 1);
}

TEST(ResultList, OnePastThePageWaitsBehindThePrompt) {
  for (const ListSetup& s : kSetups) {
    SCOPED_TRACE(s.name);
    const int p = s.pageSize;
    const auto e = Entries(p + 1);
    EXPECT_FALSE(RunList(s, p + 1, {}));
    for (int k = 1; k <= p; ++k) EXPECT_EQ(Line(s, k), e[k - 1]);
    EXPECT_EQ(Line(s, p + 1), "[SPACE BAR] to scroll");
    EXPECT_EQ(Line(s, p + 2), "[ESC] to exit");
    EXPECT_EQ(hl::CursorX(), s.window.x1);
    EXPECT_EQ(hl::CursorY(), s.window.y1 + p);

    // A space shows the last entry; the next prompt scrolls the list up.
    EXPECT_FALSE(RunList(s, p + 1, hl::Text(" ")));
    for (int k = 1; k <= p - 1; ++k) EXPECT_EQ(Line(s, k), e[k]);
    EXPECT_EQ(Line(s, p), e[p]);
    EXPECT_EQ(Line(s, p + 1), "[SPACE BAR] to scroll");
    EXPECT_EQ(Line(s, p + 2), "[ESC] to exit");

    // A further space starts again from the first entry, one per key.
    EXPECT_FALSE(RunList(s, p + 1, hl::Text("  ")));
    EXPECT_EQ(Line(s, p - 1), e[p]);
    EXPECT_EQ(Line(s, p), e[0]);
    EXPECT_EQ(Line(s, p + 1), "[SPACE BAR] to scroll");
    EXPECT_FALSE(RunList(s, p + 1, hl::Text("   ")));
    EXPECT_EQ(Line(s, p - 1), e[0]);
    EXPECT_EQ(Line(s, p), e[1]);

    // Escape ends it; the entry that was waiting is still written.
    EXPECT_TRUE(RunList(s, p + 1, hl::Text("  ") + hl::Keys({key::kEscape})));
    EXPECT_EQ(hl::KeysLeft(), 0u);
    EXPECT_EQ(Line(s, p), e[0]);
    EXPECT_EQ(Line(s, p + 1), e[1]);
    EXPECT_EQ(Line(s, p + 2), "[ESC] to exit");
  }
}

TEST(ResultList, EscapeAtTheFirstPromptStillWritesTheWaitingEntry) {
  for (const ListSetup& s : kSetups) {
    SCOPED_TRACE(s.name);
    const int p = s.pageSize;
    const auto e = Entries(p + 3);
    EXPECT_TRUE(RunList(s, p + 3, hl::Keys({'x', key::kEnter, key::kEscape})));
    EXPECT_EQ(hl::KeysLeft(), 0u);
    for (int k = 1; k <= p + 1; ++k) EXPECT_EQ(Line(s, k), e[k - 1]);
    EXPECT_EQ(Line(s, p + 2), "[ESC] to exit");
  }
}

TEST(ResultList, ExtendedKeysAreIgnoredAtThePrompt) {
  const ListSetup& s = kSetups[0];
  // 0 and a scan code equal to a space or Escape code count as nothing.
  EXPECT_FALSE(RunList(s, 8, hl::Keys({key::kExtended, ' ', key::kExtended, key::kEscape})));
  EXPECT_EQ(Line(s, 8), "[SPACE BAR] to scroll");
}

TEST(ResultList, AFullPageWaitsForEscapeOnly) {
  for (const ListSetup& s : kSetups) {
    SCOPED_TRACE(s.name);
    const int p = s.pageSize;
    const auto e = Entries(p);
    EXPECT_FALSE(RunList(s, p, hl::Text(" x") + hl::Keys({key::kEnter})));
    for (int k = 1; k <= p; ++k) EXPECT_EQ(Line(s, k), e[k - 1]);
    EXPECT_EQ(Line(s, p + 1), "");  // a space did nothing: no new pass
    EXPECT_EQ(Line(s, s.endRow), "[ESC] to exit");

    EXPECT_TRUE(RunList(s, p, hl::Text("  ") + hl::Keys({key::kEscape})));
    EXPECT_EQ(hl::KeysLeft(), 0u);
    EXPECT_EQ(Line(s, 1), e[0]);
  }
}

TEST(ResultList, ShortListEndsWithTheHintAtTheEndRow) {
  const ListSetup& s = kSetups[0];
  EXPECT_TRUE(RunList(s, 2, hl::Keys({key::kEscape})));
  EXPECT_EQ(Line(s, 1), Entries(1)[0]);
  EXPECT_EQ(Line(s, 3), "");
  EXPECT_EQ(Line(s, 9), "[ESC] to exit");
}

// --- Store dialogue -----------------------------------------------------------

class StoreDialog : public ::testing::Test {
 protected:
  // Runs the dialogue in STEADYX window 1; -1 when it still waited for input.
  int Run(const hl::Script& keys, dos::TextFile& out) {
    hl::Start(keys);
    con::Window(6, 4, 79, 14);
    try {
      return common::StoreResultDialog("To store something", out) ? 1 : 0;
    } catch (const hl::ScriptEnded&) {
      return -1;
    }
  }
  // Text at column x, row y of window 1.
  static std::string At(int x, int y, int length) { return hl::Text(5 + x, 3 + y, length); }

  testsupport::TempDir temp_{false};
  const std::string dir_ = temp_.Host();
};

TEST_F(StoreDialog, NewFileIsCreated) {
  std::string path = dir_ + "/new.dat";
  dos::TextFile out;
  ASSERT_EQ(Run(hl::Text(path) + hl::Keys({key::kEnter}), out), 1);
  EXPECT_EQ(At(5, 3, 18), "To store something");
  EXPECT_EQ(At(5, 4, 25), "please enter file name - ");
  EXPECT_EQ(At(30, 4, static_cast<int>(path.size())), path);  // typed at the cursor
  ASSERT_TRUE(common::WriteResultFile(out, {common::BuildFileHeader(11, 1, 1, "T")}));
  EXPECT_EQ(testsupport::ReadFile(path), "[1:1] CONSTANT" + std::string(17, ' ') + ":  T\r\n");
}

TEST_F(StoreDialog, EmptyNameGivesNoFile) {
  dos::TextFile out;
  EXPECT_EQ(Run(hl::Keys({key::kEnter}), out), 0);
  EXPECT_EQ(out.f, nullptr);
}

TEST_F(StoreDialog, ExistingFileAsksAndNKeepsIt) {
  std::string path = dir_ + "/old.dat";
  testsupport::WriteFile(path, "keep me\r\n");
  dos::TextFile out;
  EXPECT_EQ(Run(hl::Text(path) + hl::Keys({key::kEnter}), out), -1);
  EXPECT_EQ(At(5, 5, 31), "Overwrite Existing File ? (Y/N)");

  EXPECT_EQ(Run(hl::Text(path) + hl::Keys({key::kEnter, 'x', key::kExtended, 'y', 'n'}), out), 0);
  EXPECT_EQ(At(5, 5, 31), std::string(31, ' '));
  EXPECT_EQ(testsupport::ReadFile(path), "keep me\r\n");
}

TEST_F(StoreDialog, ExistingFileReplacedOnY) {
  std::string path = dir_ + "/old.dat";
  testsupport::WriteFile(path, "old text\r\n");
  dos::TextFile out;
  ASSERT_EQ(Run(hl::Text(path) + hl::Keys({key::kEnter, 'Y'}), out), 1);
  ASSERT_TRUE(common::WriteResultFile(out, {"new"}));
  EXPECT_EQ(testsupport::ReadFile(path), "new\r\n");
}

TEST_F(StoreDialog, NameThatCannotBeCreatedIsAskedAgain) {
  std::string bad = dir_ + "/no-such-dir/x.dat";
  std::string good = dir_ + "/good.dat";
  dos::TextFile out;
  EXPECT_EQ(Run(hl::Text(bad) + hl::Keys({key::kEnter}), out), -1);
  EXPECT_EQ(At(5, 4, 27), "Please reenter file name - ");
  EXPECT_EQ(At(32, 4, 10), std::string(10, ' '));  // the old name does not show through

  ASSERT_EQ(Run(hl::Text(bad) + hl::Keys({key::kEnter}) + hl::Text(good) + hl::Keys({key::kEnter}), out), 1);
  dos::Close(out);
  EXPECT_TRUE(fs::exists(good));

  // An empty name at that point gives up.
  dos::TextFile none;
  EXPECT_EQ(Run(hl::Text(bad) + hl::Keys({key::kEnter, key::kEnter}), none), 0);
}

// A name that cannot be stored under says why above the prompt, with the
// file layer's reason, and is asked again; the next answer clears it.
TEST_F(StoreDialog, AFailedCreateSaysWhyAboveThePrompt) {
  fs::create_directory(dir_ + "/ro");
  testsupport::OpenToEveryone(dir_);
  ::chmod((dir_ + "/ro").c_str(), 0555);
  testsupport::WriteFile(dir_ + "/file.dat", "a file\r\n");
  struct Case {
    std::string name, why;
  };
  const Case cases[] = {
      {"D:\\X.DAT", "Not stored: there is no drive D:"},
      {dir_ + "/no-such-dir/x.dat", "Not stored: the folder does not exist"},
      {dir_ + "/W*.DAT", "Not stored: the name holds * or ?"},
      {dir_ + "/file.dat/x.dat", "Not stored: a part of the path is a file, not a folder"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    dos::TextFile out;
    EXPECT_EQ(Run(hl::Text(c.name) + hl::Keys({key::kEnter}), out), -1);
    EXPECT_EQ(At(5, 2, static_cast<int>(c.why.size()) + 2), c.why + "  ");
    EXPECT_EQ(At(5, 3, 18), "To store something");
    EXPECT_EQ(At(5, 4, 27), "Please reenter file name - ");
  }
  // A folder that may not be written, as a user who is not its owner.
  EXPECT_TRUE(testsupport::AsUnprivileged([this] {
    dos::TextFile out;
    return Run(hl::Text(dir_ + "/ro/x.dat") + hl::Keys({key::kEnter}), out) == -1 &&
           At(5, 2, 41) == "Not stored: the folder may not be written";
  }));
  // The next name that does not serve either replaces the reason whole; one
  // that serves ends the dialogue.
  dos::TextFile out;
  EXPECT_EQ(Run(hl::Text(dir_ + "/no-such-dir/x.dat") + hl::Keys({key::kEnter}) + hl::Text("D:\\Y") +
                    hl::Keys({key::kEnter}),
                out),
            -1);
  EXPECT_EQ(At(5, 2, 40), "Not stored: there is no drive D:" + std::string(8, ' '));
  ASSERT_EQ(Run(hl::Text("D:\\Y") + hl::Keys({key::kEnter}) + hl::Text(dir_ + "/good.dat") + hl::Keys({key::kEnter}),
                out),
            1);
  dos::Close(out);
  EXPECT_TRUE(fs::exists(dir_ + "/good.dat"));
}

// --- File layout ----------------------------------------------------------------

TEST(OutputFile, HeaderLabels) {
  struct Case {
    int kind, rows, cols;
    const char* title;
    std::string want;
  };
  const std::vector<Case> cases = {
      {11, 2, 2, "Steady-State Error Covariance",
       "[2:2] CONSTANT" + std::string(17, ' ') + ":  Steady-State Error Covariance"},
      {11, 3, 7, "X", "[3:3] CONSTANT" + std::string(17, ' ') + ":  X"},
      {12, 3, 1, "Steady-State Kalman Gains",
       "[3:1] CONSTANT" + std::string(17, ' ') + ":  Steady-State Kalman Gains"},
      {12, 10, 20, "G", "[10:20] CONSTANT" + std::string(15, ' ') + ":  G"},
  };
  for (const Case& c : cases) EXPECT_EQ(common::BuildFileHeader(c.kind, c.rows, c.cols, c.title), c.want);
}

TEST(OutputFile, ValueLinesAndReadBack) {
  EXPECT_EQ(common::ValueLine(1.5, 1, 2), "   1.50000000000000000E+0000   :[ 1][ 2]");
  EXPECT_EQ(common::ValueLine(-0.25, 10, 3), "  -2.50000000000000000E-0001   :[10][ 3]");

  testsupport::TempDir temp(false);
  std::string path = temp.Path("k.dat");
  const double values[] = {1.5, -0.25, 0.6180339887498949, 1e-300};
  {
    dos::TextFile out;
    ASSERT_EQ(dos::CreateReplacement(out, path), 0);
    std::vector<std::string> lines{common::BuildFileHeader(12, 4, 1, "K")};
    for (int i = 1; i <= 4; ++i) lines.push_back(common::ValueLine(values[i - 1], i, 1));
    hl::Start();
    ASSERT_TRUE(common::WriteResultFile(out, lines));
  }
  for (common::ReaderForm form : {common::ReaderForm::kSteady, common::ReaderForm::kPhiqgen}) {
    std::vector<common::DataCursor> cursors;
    common::OpenDataFiles({path}, cursors);
    for (double v : values) EXPECT_DOUBLE_EQ(common::NextDataValue(cursors[0], form), v);
  }
}

TEST(OutputFile, MatrixEntriesAndTheStoreOfAMatrixResult) {
  EXPECT_EQ(common::MatrixEntry({1.0 / 3.0, 2, 1}), "[ 2: 1]            0.333333");
  EXPECT_EQ(common::MatrixEntry({-12.5, 10, 20}), "[10:20]          -12.500000");
  EXPECT_EQ(common::MatrixEntries({{1, 1, 1}, {0.5, 2, 1}}),
            (std::vector<std::string>{"[ 1: 1]            1.000000", "[ 2: 1]            0.500000"}));

  testsupport::TempDir temp(false);
  const std::string header = common::BuildFileHeader(12, 2, 1, "K");
  struct Case {
    const char* what;
    std::vector<common::IndexedValue> elements;
    std::string body;  // the file after its header line
  };
  const Case cases[] = {
      {"no result yet: the header alone", {}, ""},
      {"elements in the order given",
       {{0.5, 2, 1}, {1.5, 1, 1}},
       "   5.00000000000000000E-0001   :[ 2][ 1]\r\n   1.50000000000000000E+0000   :[ 1][ 1]\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = temp.Path("m.dat");
    hl::Start(hl::Text(path) + hl::Keys({key::kEnter, 'y'}));
    con::Window(6, 5, 79, 14);
    EXPECT_TRUE(common::StoreMatrixResult("To save M", header, c.elements));
    EXPECT_EQ(testsupport::ReadFile(path), header + "\r\n" + c.body);
  }
  // No name: no file.
  hl::Start(hl::Keys({key::kEnter}));
  EXPECT_FALSE(common::StoreMatrixResult("To save M", header, {{1, 1, 1}}));
}

TEST(OutputFile, OverwriteOnAFullDiskLeavesTheOldResultWhole) {
  testsupport::TempDir temp(false);
  const std::string path = temp.Path("m.dat");
  const std::string old(3000, 'o');
  testsupport::WriteFile(path, old);
  std::vector<common::IndexedValue> elements;
  for (int i = 1; i <= 20; ++i)
    for (int j = 1; j <= 20; ++j) elements.push_back({1.0 / (i + j), i, j});
  // The student agrees to overwrite; the disk fills while the result is
  // written, at a write and, for a small limit, also before it.
  for (rlim_t limit : {rlim_t{0}, rlim_t{5000}}) {
    SCOPED_TRACE(limit);
    // The store says why on the screen, waits for a key and gives false;
    // the program goes on with its results (the child returns normally).
    const int rc = testsupport::WithFileSizeLimit(limit, [&] {
      const auto store = [&] {
        con::Window(6, 5, 79, 14);
        return common::StoreMatrixResult("To save M", common::BuildFileHeader(11, 20, 20, "M"), elements);
      };
      // Without a key after the answer the message is what waits.
      hl::Start(hl::Text(path) + hl::Keys({key::kEnter, 'y'}));
      try {
        store();
        return 1;
      } catch (const hl::ScriptEnded&) {
      } catch (const con::ProgramEnd&) {
        return 2;  // the program must not end
      }
      if (hl::Text(7, 6, 60).find("The file ") != 0) return 3;
      const std::string screen = hl::Dump();
      if (screen.find("could not be written (disk") == std::string::npos || screen.find("is kept as it was") == std::string::npos) return 4;
      if (screen.find("< Hit any key to continue >") == std::string::npos) return 5;
      // A key ends it, and the store gives false.
      hl::Start(hl::Text(path) + hl::Keys({key::kEnter, 'y', ' '}));
      try {
        if (store()) return 6;
      } catch (...) {
        return 7;
      }
      return hl::KeysLeft() == 0 ? 0 : 8;
    });
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(testsupport::ReadFile(path), old);
    EXPECT_EQ(std::distance(fs::directory_iterator(temp.Host()), {}), 1);
  }
}

// A write that fails at a line or at the close: the replacement is dropped,
// the old file stays whole, and the current window says why and waits for a
// key, instead of ending the program.
TEST(OutputFile, AFailedWriteSaysWhyAndKeepsTheOldFile) {
  testsupport::TempDir temp(false);
  std::string path = temp.Path("out.dat");
  for (bool atClose : {false, true}) {
    SCOPED_TRACE(atClose ? "at the close" : "at a write");
    testsupport::WriteFile(path, "old\r\n");
    hl::Start(hl::Keys({'x'}));
    con::Window(6, 5, 79, 14);
    dos::TextFile out;
    ASSERT_EQ(dos::CreateReplacement(out, path), 0);
    std::vector<std::string> lines{"buffered"};
    if (atClose) {
      // A read-only descriptor takes the stream's place: the buffer cannot be written.
      EXPECT_EQ(dos::WriteLine(out, "waits in the buffer"), 0);
      int readOnly = ::open(path.c_str(), O_RDONLY);
      EXPECT_GE(readOnly, 0);
      EXPECT_GE(::dup2(readOnly, fileno(out.f)), 0);
      ::close(readOnly);
    } else {
      // A stream that refuses every write.
      EXPECT_NE(std::freopen(path.c_str(), "rb", out.f), nullptr);
      lines.assign(3, std::string(5000, 'x'));
    }
    EXPECT_FALSE(common::WriteResultFile(out, lines));
    EXPECT_EQ(testsupport::ReadFile(path), "old\r\n");
    EXPECT_EQ(std::distance(fs::directory_iterator(temp.Host()), {}), 1) << "nothing left beside it";
    EXPECT_EQ(hl::KeysLeft(), 0u) << "the message waits for a key";
  }
}

}  // namespace
