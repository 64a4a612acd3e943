// The parameters menu on the headless console: layout for every parameter
// count, the selection and its moves, typing a name, the pick and the edit
// of a data file, the symmetric-matrix reminder.
#include "frontend/params_menu.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include "frontend/front_end.h"
#include "frontend/state.h"
#include "platform/dosfs.h"
#include "platform/headless.h"
#include "support/temp_dir.h"

namespace {

using namespace con::headless;
using namespace con::key;
using frontend::fe;

class ParamsMenuTest : public ::testing::Test {
 protected:
  void SetUp() override { fe = frontend::FrontEnd{}; }
  // Runs the menu with the key script; every key must be used.
  void Run(int mode, const Script& keys) {
    Start(keys);
    frontend::EditParameters(fe.slotNames, mode);
    EXPECT_EQ(KeysLeft(), 0u) << Dump();
  }
  testsupport::TempDir dir_;  // current while the test runs
};

// Screen corner of a cell (inner window (2,3)-(79,20), cells at x 1 / 40,
// rows 1, 5, 9, 13), written out independently of the code.
int CellLeft(int p) { return p % 2 == 1 ? 2 : 41; }
int CellTop(int p) { return 3 + 4 * ((p - 1) / 2); }

// The positions whose cell shows the green selection background (looked at
// in the label row: a cell's bottom row is the top row of the cell below).
std::vector<int> GreenCells() {
  std::vector<int> green;
  for (int p = 1; p <= 8; ++p)
    if (At(CellLeft(p), CellTop(p) + 1).Background() == 2) green.push_back(p);
  return green;
}

const char kPhi[] = " State Transition Matrix  [\xE8]";

struct LayoutCase {
  int mode;
  const char* title;
  int titleColumn;
  std::vector<std::string> labels;
};

TEST_F(ParamsMenuTest, LayoutForEveryParameterCount) {
  const LayoutCase cases[] = {
      {common::kCovariance, " COVARIANCE ANALYSIS (FILTERING) ", 23,
       {kPhi, " Process Noise Covariance [Q]", " Measurement Connection [H]",
        " Measurement Noise Covariance [R]", " Error Covariance [P] {#,*}",
        " Initial Error Covariance [P0]"}},
      {common::kSuboptimal, " SUBOPTIMAL ANALYSIS ", 29,
       {kPhi, " Process Noise Covariance [Q]", " Measurement Connection [H]",
        " Measurement Noise Covariance [R]", " Error Covariance [P] {#,*}",
        " Initial Error Covariance [P0]", " Suboptimal Gains [K]"}},
      {common::kMonteCarlo, " MONTE CARLO PROCESSING (FILTERING) ", 22,
       {kPhi, " Process Noise Covariance [Q]", " Measurement Connection [H]",
        " Measurement Noise Covariance [R]", " Initial State Estimate [x0`]",
        " Initial Error Covariance [P0]", " Measurement Vector(s) [z]",
        " State Estimate [x`] {#,*}"}},
      {common::kSteadyState, " STEADY-STATE COMPUTATIONS ", 26,
       {kPhi, " Process Noise Covariance [Q]", " Measurement Connection [H]",
        " Measurement Noise Covariance [R]"}},
      {common::kStmqCompute, " STM/Q COMPUTATIONS ", 30,
       {" State Coefficient Matrix [F]", " Noise Coefficient Matrix [G]"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    fe = frontend::FrontEnd{};
    for (int s = 1; s <= 8; ++s) fe.slotNames[s] = "N" + std::to_string(s) + ".DAT";
    Run(c.mode, Keys({kEscape}));
    EXPECT_TRUE(fe.back);
    EXPECT_FALSE(fe.changed);

    // Frame, menu name and title.
    EXPECT_EQ(At(1, 1).ch, 213);
    EXPECT_EQ(At(2, 1).ch, 205);
    EXPECT_EQ(At(80, 1).ch, 184);
    EXPECT_EQ(At(1, 10).ch, 179);
    EXPECT_EQ(At(80, 10).ch, 179);
    EXPECT_EQ(At(1, 21).ch, 192);
    EXPECT_EQ(At(20, 21).ch, 196);
    EXPECT_EQ(At(80, 21).ch, 217);
    EXPECT_EQ(Text(33, 21, 15), "PARAMETERS MENU");
    EXPECT_EQ(At(33, 21).Foreground(), 7);
    EXPECT_EQ(At(33, 21).Background(), 1);
    const std::string title = c.title;
    EXPECT_EQ(Text(c.titleColumn, 1, static_cast<int>(title.size())), title);
    EXPECT_EQ(At(c.titleColumn, 1).Foreground(), 15);

    // Labels and names of the mode's positions (names by PositionSlot);
    // nothing in the cells beyond the count.
    const int count = static_cast<int>(c.labels.size());
    const int slotOf[9] = {0, 1, 2, 3, 4, 7, 8, 5, 6};
    for (int p = 1; p <= 8; ++p) {
      const int lx = CellLeft(p) + 1, ly = CellTop(p) + 1;
      if (p <= count) {
        const std::string& label = c.labels[p - 1];
        EXPECT_EQ(Text(lx, ly, static_cast<int>(label.size())), label) << p;
        const std::string name = "N" + std::to_string(slotOf[p]) + ".DAT";
        EXPECT_EQ(Text(lx + 1, ly + 1, 6), name) << p;
      } else {
        for (int row = 1; row <= 3; ++row)
          EXPECT_EQ(Text(CellLeft(p), CellTop(p) + row, 38), std::string(38, ' ')) << p;
        EXPECT_EQ(At(CellLeft(p), CellTop(p) + 1).Background(), 1);
      }
    }

    // Position 1 selected: green block in a dark-yellow frame, black text.
    EXPECT_EQ(GreenCells(), std::vector<int>{1});
    EXPECT_EQ(At(2, 3).ch, 219);
    EXPECT_EQ(At(3, 3).ch, 223);
    EXPECT_EQ(At(38, 3).ch, 223);
    EXPECT_EQ(At(39, 3).ch, 219);
    EXPECT_EQ(At(2, 5).ch, 219);
    EXPECT_EQ(At(39, 5).ch, 219);
    EXPECT_EQ(At(2, 7).ch, 219);
    EXPECT_EQ(At(20, 7).ch, 220);
    EXPECT_EQ(At(39, 7).ch, 219);
    EXPECT_EQ(At(2, 3).Foreground(), 6);
    EXPECT_EQ(At(39, 7).Foreground(), 6);
    EXPECT_EQ(At(3, 4).Foreground(), 0);
    EXPECT_EQ(At(3, 4).Background(), 2);
    EXPECT_EQ(At(4, 5).Foreground(), 0);
    // The unselected cells are white on blue.
    if (count >= 2) {
      EXPECT_EQ(At(42, 4).Foreground(), 15);
      EXPECT_EQ(At(42, 4).Background(), 1);
    }

    // Key hints.
    EXPECT_EQ(RowUtf8(23).substr(14, 62),
              "[ENTER] to edit file;  [CTRL-ENTER] to process;  [ESC] to quit");
    EXPECT_EQ(Text(55, 25, 22), "# Output    * Optional");
    EXPECT_EQ(At(15, 23).Foreground(), 7);
    EXPECT_EQ(At(15, 23).Background(), 0);
  }
}

struct MoveCase {
  int mode;
  Script keys;
  int selected;
};

TEST_F(ParamsMenuTest, ArrowsMoveTheSelectionWithinTheCount) {
  const MoveCase cases[] = {
      // Six parameters: Down from 5 does nothing, Right from 6 does nothing,
      // Left from 3 goes to 2; Up from 2 and Left from 1 do nothing.
      {common::kCovariance, Ext(kDown) + Ext(kDown), 5},
      {common::kCovariance, Ext(kDown) + Ext(kDown) + Ext(kDown), 5},
      {common::kCovariance, Ext(kDown) + Ext(kDown) + Ext(kRight) + Ext(kRight), 6},
      {common::kCovariance, Ext(kDown) + Ext(kLeft), 2},
      {common::kCovariance, Ext(kRight) + Ext(kUp), 2},
      {common::kCovariance, Ext(kLeft), 1},
      {common::kCovariance, Ext(kRight) + Ext(kDown) + Ext(kDown) + Ext(kUp), 4},
      // Seven: Down from 6 does nothing, Right from 7 does nothing.
      {common::kSuboptimal, Ext(kRight) + Ext(kDown) + Ext(kDown) + Ext(kDown), 6},
      {common::kSuboptimal, Ext(kDown) + Ext(kDown) + Ext(kDown) + Ext(kRight), 7},
      // Eight: all eight reachable.
      {common::kMonteCarlo, Ext(kDown) + Ext(kDown) + Ext(kDown) + Ext(kRight), 8},
      {common::kMonteCarlo, Ext(kDown) + Ext(kDown) + Ext(kDown) + Ext(kDown), 7},
      // Four.
      {common::kSteadyState, Ext(kRight) + Ext(kDown) + Ext(kDown), 4},
      {common::kSteadyState, Ext(kDown) + Ext(kRight) + Ext(kRight), 4},
      // Two: Up and Down do nothing, Right from 1 goes to 2.
      {common::kStmqCompute, Ext(kDown), 1},
      {common::kStmqCompute, Ext(kRight), 2},
      {common::kStmqCompute, Ext(kRight) + Ext(kDown) + Ext(kUp) + Ext(kRight), 2},
      // Other extended keys are ignored.
      {common::kCovariance, Ext(kF1) + Ext(kHome) + Ext(kRight), 2},
  };
  int i = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(i++);
    fe = frontend::FrontEnd{};
    Run(c.mode, c.keys + Keys({kEscape}));
    EXPECT_EQ(GreenCells(), std::vector<int>{c.selected}) << Dump();
    EXPECT_EQ(fe.menu.current, c.selected);
    EXPECT_FALSE(fe.changed);
    EXPECT_TRUE(fe.back);
  }
}

// The menu's state lives in the front end's record: the program's reset
// (InitFrontEnd) leaves nothing of an earlier menu behind.
TEST_F(ParamsMenuTest, TheMenusStateIsResetWithTheFrontEnd) {
  fe.slotNames[1] = "PHI.DAT";
  Run(common::kCovariance, Ext(kRight) + Ext(kDown) + Keys({kEscape}));
  EXPECT_EQ(fe.menu.current, 4);
  EXPECT_EQ(fe.menu.mode, common::kCovariance);
  EXPECT_EQ(fe.menu.names[1], "PHI.DAT");
  frontend::InitFrontEnd();
  EXPECT_EQ(fe.menu.current, 1);
  EXPECT_EQ(fe.menu.mode, common::kNoMode);
  EXPECT_EQ(fe.menu.names[1], "");
}

TEST_F(ParamsMenuTest, TypedNameIsStoredInUpperCaseAndShownAsTyped) {
  Run(common::kCovariance, Text("phi.dat") + Keys({kEnter, kCtrlEnter}));
  EXPECT_EQ(fe.slotNames[1], "PHI.DAT");
  EXPECT_TRUE(fe.changed);
  EXPECT_FALSE(fe.back);
  EXPECT_EQ(Text(4, 5, 8), "phi.dat ");
  EXPECT_EQ(At(4, 5).Foreground(), 0);
  EXPECT_EQ(At(4, 5).Background(), 2);

  // Position 5 is slot 7; the old name is cleared from both field rows.
  fe = frontend::FrontEnd{};
  fe.slotNames[7] = std::string(40, 'O');
  Run(common::kCovariance, Ext(kDown) + Ext(kDown) + Text("p-out.dat\r") + Keys({kCtrlEnter}));
  EXPECT_EQ(fe.slotNames[7], "P-OUT.DAT");
  EXPECT_EQ(Text(4, 13, 33), "p-out.dat" + std::string(24, ' '));
  EXPECT_EQ(Text(4, 14, 33), std::string(33, ' '));

  // Escape in the field keeps the old name but still counts as a change.
  fe = frontend::FrontEnd{};
  fe.slotNames[2] = "Q.DAT";
  Run(common::kCovariance, Ext(kRight) + Text("zz") + Keys({kEscape, kCtrlEnter}));
  EXPECT_EQ(fe.slotNames[2], "Q.DAT");
  EXPECT_TRUE(fe.changed);
}

// Inside a name field the cursor keys edit the name (they move the
// selection only outside it): a student who typed "PHI.DAT" and went back
// for a prefix gets "CAPHI.DAT", not letters of the keys' scan codes.
TEST_F(ParamsMenuTest, CursorKeysEditTheNameBeingTyped) {
  Run(common::kCovariance, Text("PHI.DATX") + Ext(kLeft) + Ext(kDel) + Ext(kHome) + Text("CA") +
                               Ext(kUp) + Ext(kDown) + Ext(kEnd) + Keys({kEnter, kCtrlEnter}));
  EXPECT_EQ(fe.slotNames[1], "CAPHI.DAT");
  EXPECT_EQ(Text(4, 5, 10), "CAPHI.DAT ");
  EXPECT_EQ(GreenCells(), std::vector<int>{1});
}

TEST_F(ParamsMenuTest, NamesOfUnusedSlotsSurvive) {
  for (int s = 1; s <= 8; ++s) fe.slotNames[s] = "S" + std::to_string(s);
  Run(common::kSteadyState, Ext(kRight) + Text("q2\r") + Keys({kCtrlEnter}));
  EXPECT_EQ(fe.slotNames[1], "S1");
  EXPECT_EQ(fe.slotNames[2], "Q2");
  for (int s = 3; s <= 8; ++s) EXPECT_EQ(fe.slotNames[s], "S" + std::to_string(s));
}

TEST_F(ParamsMenuTest, BackspaceAloneMarksTheSetChanged) {
  Run(common::kCovariance, Keys({kBackspace, kCtrlEnter}));
  EXPECT_TRUE(fe.changed);
  EXPECT_FALSE(fe.back);
}

TEST_F(ParamsMenuTest, SymmetricMatrixReminder) {
  for (int mode : {common::kCovariance, common::kMonteCarlo, common::kStmqCompute}) {
    for (int p = 1; p <= common::ParameterCount(mode); ++p) {
      SCOPED_TRACE(std::to_string(mode) + "/" + std::to_string(p));
      Start();
      fe.menu.mode = mode;
      frontend::RemindSymmetricMatrix(p, mode);
      const bool wanted = (p == 2 || p == 4 || p == 6) && mode != common::kStmqCompute;
      const int x = CellLeft(p) + 2, y = CellTop(p) + 3;  // second row of the name field
      if (wanted) {
        EXPECT_EQ(Text(x, y, 26), "REMINDER: Symmetric Matrix");
        EXPECT_EQ(At(x, y).Foreground(), 15);
        EXPECT_EQ(At(x, y).Background(), 2);
        ASSERT_EQ(Tones().size(), 1u);
        EXPECT_EQ(Tones()[0].hz, 550);
        EXPECT_EQ(Tones()[0].ms, 50);
        EXPECT_EQ(con::Clock(), 450);  // the tone, then 400 ms
      } else {
        EXPECT_EQ(Text(x, y, 26), std::string(26, ' '));
        EXPECT_TRUE(Tones().empty());
        EXPECT_EQ(con::Clock(), 0);
      }
      // The name field is the current window.
      EXPECT_EQ(con::WindowLeft(), CellLeft(p) + 2);
      EXPECT_EQ(con::WindowTop(), CellTop(p) + 2);
      EXPECT_EQ(con::WindowRight(), CellLeft(p) + 34);
      EXPECT_EQ(con::WindowBottom(), CellTop(p) + 3);
    }
  }
}

void Spit(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

TEST_F(ParamsMenuTest, EnterEditsTheFileAndEmptiesANameThatDoesNotOpen) {
  Spit("q.dat", "[1:1] CONSTANT\r\n 1\r\n");
  fe.slotNames[2] = "q.dat";
  fe.slotNames[1] = "NOPE.DAT";
  // Position 2: the reminder sounds, the editor opens on q.dat and is left;
  // position 1: the editor opens on a missing file, left without saving.
  Run(common::kCovariance, Ext(kRight) + Keys({kEnter, kEscape}) + Ext(kLeft) +
                                 Keys({kEnter, kEscape, kCtrlEnter}));
  EXPECT_EQ(fe.slotNames[2], "q.dat");
  EXPECT_EQ(fe.slotNames[1], "");
  ASSERT_EQ(Tones().size(), 1u);
  EXPECT_EQ(Tones()[0].hz, 550);
  EXPECT_TRUE(fe.changed);
  // The menu is drawn again with the selection where it was.
  EXPECT_EQ(GreenCells(), std::vector<int>{1});
  EXPECT_EQ(Text(43, 5, 5), "q.dat");
  EXPECT_EQ(Text(33, 21, 15), "PARAMETERS MENU");
}

// A new data file opened from the menu starts with the header its
// parameter needs, the sizes taken from the run's other files; the student
// types the values under it and saves. Left at once, no file is made.
TEST_F(ParamsMenuTest, NewDataFileStartsWithItsHeader) {
  Spit("PHI.DAT", "[3:3] CONSTANT\r\n1 0 0\r\n0 1 0\r\n0 0 1\r\n");
  Spit("H.DAT", "[2:3] CONSTANT\r\n1 0 0\r\n0 1 0\r\n");
  fe.slotNames[1] = "PHI.DAT";
  fe.slotNames[3] = "H.DAT";
  Run(common::kCovariance, Ext(kRight) + Text("newq.dat\r") + Keys({kEnter}) + Text("1\r0 1\r0 0 1\r") +
                               Keys({kCtrlS, kEscape}) + Ext(kDown) + Ext(kRight) +
                               Text("newr.dat\r") + Keys({kEnter, kEscape, kCtrlEnter}));
  EXPECT_EQ(dir_.Get("NEWQ.DAT"),
            "[3:3] CONSTANT : lower triangle, 6 values\r\n1\r\n0 1\r\n0 0 1\r\n");
  EXPECT_EQ(fe.slotNames[2], "NEWQ.DAT");
  EXPECT_FALSE(dos::FileExists("NEWR.DAT"));
  EXPECT_EQ(fe.slotNames[4], "");
}

TEST_F(ParamsMenuTest, FilePickedHereKeepsItsNameAndElsewhereItsFullPath) {
  ASSERT_EQ(::mkdir("sub", 0777), 0);
  Spit("sub/q.dat", "[1:1] C\r\n");
  // The current directory holds only "sub": Enter lists it, Enter enters
  // "sub", Enter picks q.dat; the editor opens and is left.
  // In the next cell a typed pattern names that directory: the file picked
  // there is not in the current one, so it keeps its full path too.
  Run(common::kCovariance, Keys({kEnter, kEnter, kEnter, kEscape}) + Ext(kRight) +
                                 Text("sub\\*.dat\r") + Keys({kEnter, kEnter, kEscape, kCtrlEnter}));
  EXPECT_EQ(fe.slotNames[1], dos::CurrentDir() + "\\SUB\\q.dat");
  EXPECT_EQ(fe.slotNames[2], dos::CurrentDir() + "\\SUB\\q.dat");

  // A file of the current directory keeps its bare name; a typed pattern is
  // the picker's mask.
  ASSERT_EQ(::chdir("sub"), 0);
  fe = frontend::FrontEnd{};
  Run(common::kCovariance, Keys({kEnter, kEnter, kEscape}) + Ext(kRight) + Text("*.dat\r") +
                                 Keys({kEnter, kEnter, kEscape, kCtrlEnter}));
  EXPECT_EQ(fe.slotNames[1], "q.dat");
  EXPECT_EQ(fe.slotNames[2], "q.dat");
  ASSERT_EQ(::chdir(".."), 0);
}

TEST_F(ParamsMenuTest, PatternLeftByEscapeInThePickerNamesNoFile) {
  ASSERT_EQ(::mkdir("sub", 0777), 0);
  // Enter lists the current directory ("sub" and the parent entry), Enter
  // enters "sub", Escape leaves the picker there: the editor opens on the
  // pattern of "sub". A text typed and saved (F2) there must not become a
  // file of that name; the editor is left without saving, and the cell ends
  // empty because no such file opens.
  constexpr int kF2 = 60;
  Run(common::kCovariance, Keys({kEnter, kEnter, kEscape}) + Text("x") + Ext(kF2) +
                                 Keys({kBackspace, kEscape}) + Text("n") + Keys({kCtrlEnter}));
  EXPECT_EQ(fe.slotNames[1], "");
  EXPECT_FALSE(std::ifstream("sub/*.*").good());
  EXPECT_TRUE(fe.changed);
}

TEST_F(ParamsMenuTest, PickedNameRule) {
  const std::string here = dos::CurrentDir() + "\\";
  EXPECT_EQ(frontend::PickedName(here, "a.dat"), "a.dat");
  EXPECT_EQ(frontend::PickedName(here + "SUB\\", "a.dat"), here + "SUB\\a.dat");
  EXPECT_EQ(frontend::PickedName("C:\\", "a.dat"), "C:\\a.dat");
  // After Escape: nothing when the picker stayed here, the pattern of the
  // directory it was left in otherwise.
  EXPECT_EQ(frontend::PickedName(here + "*.*", ""), "");
  EXPECT_EQ(frontend::PickedName(here + "SUB\\*.*", ""), here + "SUB\\*.*");

  // A full path too long for its parameter file line (78 characters) is
  // stored relative to the current directory when that fits; otherwise (or
  // outside the current directory) it stays full and the checks refuse it.
  const std::string deep = std::string(60, 'D') + "\\";
  const std::string name = "a.dat";
  ASSERT_GT(here.size() + deep.size() + name.size(), 78u);
  EXPECT_EQ(frontend::PickedName(here + deep, name), deep + name);
  const std::string deeper = std::string(75, 'D') + "\\";
  EXPECT_EQ(frontend::PickedName(here + deeper, name), here + deeper + name);
  const std::string far = "C:\\" + std::string(80, 'X') + "\\";
  EXPECT_EQ(frontend::PickedName(far, name), far + name);
}

}  // namespace
