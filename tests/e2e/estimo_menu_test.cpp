// ESTIMO in a real terminal: the title gives way to the functions menu, a
// parameter file's mode type is shown, Escape ends the program with exit code
// 0 and the terminal as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/term_session.h"

namespace fs = std::filesystem;

namespace {

class EstimoTerminal : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!testsupport::HaveTmux()) GTEST_SKIP() << "tmux is not installed";
    char tmpl[] = "/tmp/estimo-menu-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
  }
  void TearDown() override {
    if (!dir_.empty()) fs::remove_all(dir_);
  }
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

}  // namespace
