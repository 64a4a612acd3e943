// A processor that fails, in a real terminal: a stand-in STEADYX that ends
// with error 101 (as a processor does on a disk write error); ESTIMO says so
// in its status band, after it has taken the terminal back, waits, and
// comes back to the parameters menu.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/temp_dir.h"
#include "support/term_session.h"

namespace fs = std::filesystem;

namespace {

class EstimoProcessorFault : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!testsupport::HaveTmux()) GTEST_SKIP() << "tmux is not installed";
    dir_ = temp_.Host();
    fs::create_directory(dir_ / "prog");
    fs::create_directory(dir_ / "run");
    fs::copy_file(fs::path(ESTIMO_BIN_DIR) / "estimo", dir_ / "prog" / "estimo");
    fs::create_symlink(fs::path(ESTIMO_CHILD_DIR) / "recordchild", dir_ / "prog" / "steadyx");
    const fs::path run = dir_ / "run";
    std::ofstream(run / "RUN.PRM", std::ios::binary)
        << "1 STEADYSTATE  \r\n1\r\nC PHI.DAT\r\nC Q.DAT\r\nC H.DAT\r\nC R.DAT\r\n";
    for (const char* name : {"PHI.DAT", "Q.DAT", "H.DAT", "R.DAT"})
      std::ofstream(run / name, std::ios::binary) << "[1:1] CONSTANT\r\n1.0\r\n";
    std::ofstream(run / "CHILD.END") << "101";
  }
  testsupport::TempDir temp_{false};  // removed with the fixture
  fs::path dir_;
};

TEST_F(EstimoProcessorFault, SteadyxErrorIsShownInTheStatusBand) {
  testsupport::TermSession term("estimo-fault-" + std::to_string(getpid()));
  ASSERT_TRUE(term.Start((dir_ / "run").string(), {(dir_ / "prog" / "estimo").string()}));
  ASSERT_TRUE(term.Wait("Kalman Filter Tutorial Program", 10)) << term.Screen();
  term.Keys({"Space"});
  ASSERT_TRUE(term.Wait("ESTIMO - FUNCTIONS MENU", 10)) << term.Screen();
  term.Type("RUN.PRM");
  term.Keys({"Enter"});
  ASSERT_TRUE(term.Wait("STEADYSTATE", 10)) << term.Screen();
  term.Keys({"Enter"});
  ASSERT_TRUE(term.Wait("PHI.DAT", 10)) << term.Screen();
  term.Keys({"C-j"});
  ASSERT_TRUE(term.Wait("STEADYX ended with error 101: disk write error", 20))
      << term.Screen();
  ASSERT_TRUE(term.Wait("[CTRL-ENTER] to process", 10)) << term.Screen();
  EXPECT_EQ(term.Screen().find("ended with error"), std::string::npos) << term.Screen();
  term.Keys({"Escape"});
  ASSERT_TRUE(term.Wait("ESTIMO - FUNCTIONS MENU", 10)) << term.Screen();
  term.Keys({"Escape"});
  EXPECT_EQ(term.Status(10), 0) << term.Screen();
}

}  // namespace
