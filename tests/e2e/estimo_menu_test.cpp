// ESTIMO in a real terminal: the title gives way to the functions menu, a
// parameter file's mode type is shown, Escape ends the program with exit code
// 0 and the terminal as it was; a name is edited with the cursor keys, a new
// data file starts with its header, and a failed check names the file and
// its sizes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "support/temp_dir.h"
#include "support/term_session.h"

namespace fs = std::filesystem;

namespace {

using testsupport::Slurp;

class EstimoTerminal : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!testsupport::HaveTmux()) GTEST_SKIP() << "tmux is not installed";
    dir_ = temp_.Host();
  }
  testsupport::TempDir temp_{false};  // removed with the fixture
  std::string dir_;
};

TEST_F(EstimoTerminal, MenuModeTypeAndCleanExit) {
  {
    std::ofstream prm(dir_ + "/run.prm", std::ios::binary);
    prm << "2 MONTE_SMOOTH\r\n1\r\nC PHI.DAT\r\n";
  }
  testsupport::TermSession term("estimo-menu-" + std::to_string(getpid()));
  ASSERT_TRUE(term.Start(dir_, {std::string(ESTIMO_BIN_DIR) + "/estimo"}));
  ASSERT_TRUE(term.Wait("Kalman Filter Tutorial Program", 10)) << term.Screen();
  term.Keys({"Space"});  // cuts the title animation short
  ASSERT_TRUE(term.Wait("ESTIMO - FUNCTIONS MENU", 10)) << term.Screen();
  std::string screen = term.Screen();
  EXPECT_NE(screen.find("SELECT PROGRAM FUNCTION:"), std::string::npos) << screen;
  EXPECT_NE(screen.find("F2. Steady-State Computations"), std::string::npos) << screen;
  EXPECT_NE(screen.find("NAME OF PARAMETER FILE:"), std::string::npos) << screen;

  // "R" is no mode key, so it starts the name field; the upper-case name
  // finds the lower-case file.
  term.Type("RUN.PRM");
  term.Keys({"Enter"});
  ASSERT_TRUE(term.Wait("MODE TYPE:", 10)) << term.Screen();
  ASSERT_TRUE(term.Wait("MONTE_SMOOTH", 10)) << term.Screen();
  EXPECT_TRUE(term.Wait("[ENTER] To Choose Selected Mode Type", 5)) << term.Screen();

  term.Keys({"Escape"});
  EXPECT_EQ(term.Status(10), 0) << term.Screen();
  // The alternate screen is gone: the menu is no longer shown.
  EXPECT_EQ(term.Screen().find("FUNCTIONS MENU"), std::string::npos) << term.Screen();
}

TEST_F(EstimoTerminal, NameKeysNewFileHeaderAndACheckThatNamesTheFile) {
  auto put = [this](const std::string& name, const std::string& text) {
    std::ofstream(dir_ + "/" + name, std::ios::binary) << text;
  };
  put("PHI.DAT", "[2:2] CONSTANT\r\n1 1\r\n0 1\r\n");
  put("Q.DAT", "[2:2] CONSTANT\r\n0.1\r\n0 0.1\r\n");
  put("R.DAT", "[1:1] CONSTANT\r\n1\r\n");
  put("RUN.PRM", "2 STEADYSTATE \r\n1\r\nC PHI.DAT\r\nC Q.DAT\r\nC H.DAT\r\nC R.DAT\r\n");
  testsupport::TermSession term("estimo-keys-" + std::to_string(getpid()));
  ASSERT_TRUE(term.Start(dir_, {std::string(ESTIMO_BIN_DIR) + "/estimo"}));
  ASSERT_TRUE(term.Wait("Kalman Filter Tutorial Program", 10)) << term.Screen();
  term.Keys({"Space"});
  ASSERT_TRUE(term.Wait("ESTIMO - FUNCTIONS MENU", 10)) << term.Screen();
  // "UN.PRM", Home, "R": the arrows and Home move the cursor, no letters.
  term.Type("UN.PRMX");
  term.Keys({"Left", "Delete", "Home"});
  term.Type("R");
  term.Keys({"Up", "End", "Enter"});
  ASSERT_TRUE(term.Wait("STEADYSTATE", 10)) << term.Screen();
  term.Keys({"Enter"});
  ASSERT_TRUE(term.Wait("PARAMETERS MENU", 10)) << term.Screen();
  // H.DAT does not exist: the editor starts it with H's header, m = 1 from
  // R and n = 2 from PHI; a row of two values under it gives H [1:2].
  term.Keys({"Down", "Enter"});
  ASSERT_TRUE(term.Wait("[1:2] CONSTANT :", 10)) << term.Screen();
  term.Type("1 0");
  term.Keys({"C-s", "Escape"});
  ASSERT_TRUE(term.Wait("PARAMETERS MENU", 10)) << term.Screen();
  EXPECT_EQ(Slurp(dir_ + "/H.DAT"), "[1:2] CONSTANT : \r\n1 0\r\n");
  // Then an H of the wrong size: the check names it, both sizes, and the
  // file that sets the size it should have.
  put("H.DAT", "[1:3] CONSTANT\r\n1 0 0\r\n");
  term.Keys({"C-j"});
  EXPECT_TRUE(term.Wait("Dimension Error : Parameter 3 (H.DAT) [1:3] not [1:2]", 10)) << term.Screen();
  EXPECT_TRUE(term.Wait("to fit Parameter 1 (PHI.DAT) [2:2]", 10)) << term.Screen();
  ASSERT_TRUE(term.Wait("[ENTER] to edit file", 10)) << term.Screen();
  term.Keys({"Escape"});
  ASSERT_TRUE(term.Wait("ESTIMO - FUNCTIONS MENU", 10)) << term.Screen();
  term.Keys({"Escape"});
  EXPECT_EQ(term.Status(10), 0) << term.Screen();
}

}  // namespace
