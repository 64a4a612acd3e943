// One steady-state road through ESTIMO in a real terminal: F2, the names
// typed into the parameters menu, a data file opened in the editor, Ctrl-Enter
// (Ctrl-J), the save question declined, the processor started on "PRM.PRM";
// then the same run from a parameter file named in the functions menu; back
// in the menus, Escape twice ends the program with exit code 0. The processor
// is a stand-in that records its argument, directory and parameter file.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "support/temp_dir.h"
#include "support/term_session.h"

namespace fs = std::filesystem;

namespace {

using testsupport::Slurp;

void DataFile(const fs::path& path, const std::string& header) {
  std::ofstream(path, std::ios::binary) << header << "\r\n 1\r\n";
}

class EstimoRoad : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!testsupport::HaveTmux()) GTEST_SKIP() << "tmux is not installed";
    dir_ = temp_.Host();
    fs::create_directory(dir_ / "prog");
    fs::create_directory(dir_ / "run");
    // The program directory is that of the real executable: copy ESTIMO
    // there, and put the stand-in processor beside it as STEADYX.
    fs::copy_file(fs::path(ESTIMO_BIN_DIR) / "estimo", dir_ / "prog" / "estimo");
    fs::create_symlink(fs::path(ESTIMO_CHILD_DIR) / "recordchild", dir_ / "prog" / "steadyx");
    DataFile(dir_ / "run" / "phi.dat", "[1:1] CONSTANT    :  PHI");
    DataFile(dir_ / "run" / "q.dat", "[1:1] Q");
    DataFile(dir_ / "run" / "h.dat", "[1:1] F");
    DataFile(dir_ / "run" / "r.dat", "[1:1] c");
  }
  testsupport::TempDir temp_{false};  // removed with the fixture
  fs::path dir_;
};

constexpr char kRunFile[] = "1 STEADYSTATE  \r\n1\r\nC PHI.DAT\r\nE Q.DAT\r\nF H.DAT\r\nC R.DAT\r\n";

TEST_F(EstimoRoad, SteadyStateRun) {
  const fs::path run = dir_ / "run";
  testsupport::TermSession term("estimo-road-" + std::to_string(getpid()));
  ASSERT_TRUE(term.Start(run.string(), {(dir_ / "prog" / "estimo").string()}));
  ASSERT_TRUE(term.Wait("Kalman Filter Tutorial Program", 10)) << term.Screen();
  term.Keys({"Space"});
  ASSERT_TRUE(term.Wait("ESTIMO - FUNCTIONS MENU", 10)) << term.Screen();

  // F2: the parameters menu of STEADYSTATE, names empty; type the four names
  // (positions 1, 2, 4, 3).
  term.Keys({"F2"});
  ASSERT_TRUE(term.Wait("STEADY-STATE COMPUTATIONS", 10)) << term.Screen();
  ASSERT_TRUE(term.Wait("[CTRL-ENTER] to process", 5)) << term.Screen();
  term.Type("phi.dat");
  term.Keys({"Enter", "Right"});
  term.Type("q.dat");
  term.Keys({"Enter", "Down"});
  term.Type("r.dat");
  term.Keys({"Enter", "Left"});
  term.Type("h.dat");
  term.Keys({"Enter"});
  ASSERT_TRUE(term.Wait("h.dat", 5)) << term.Screen();

  // Enter opens the editor on H.DAT; leaving it unchanged comes back.
  term.Keys({"Enter"});
  ASSERT_TRUE(term.Wait("Esc Quit", 10)) << term.Screen();
  EXPECT_NE(term.Screen().find("[1:1] F"), std::string::npos) << term.Screen();
  term.Keys({"Escape"});
  ASSERT_TRUE(term.Wait("PARAMETERS MENU", 10)) << term.Screen();

  // Ctrl-Enter: the checks pass, the save question is declined, STEADYX
  // runs on PRM.PRM, which is erased afterwards.
  term.Keys({"C-j"});
  ASSERT_TRUE(term.Wait("Save Parameter File ?", 15)) << term.Screen();
  term.Keys({"n"});
  for (int i = 0; i < 100 && Slurp(run / "CHILD.LOG") == "<missing>"; ++i) usleep(100000);
  ASSERT_TRUE(term.Wait("PARAMETERS MENU", 10)) << term.Screen();
  EXPECT_EQ(Slurp(run / "CHILD.LOG"), "argc=2\narg1=PRM.PRM\ncwd=" + run.string() +
                                         "\nfile<<" + kRunFile + ">>\n");
  for (int i = 0; i < 50 && fs::exists(run / "PRM.PRM"); ++i) usleep(100000);
  EXPECT_FALSE(fs::exists(run / "PRM.PRM"));

  // Back to the functions menu; the same run from a named parameter file,
  // which is rewritten silently and handed over as it is.
  fs::remove(run / "CHILD.LOG");
  {
    std::ofstream(run / "steady.prm", std::ios::binary) << kRunFile;
  }
  term.Keys({"Escape"});
  ASSERT_TRUE(term.Wait("ESTIMO - FUNCTIONS MENU", 10)) << term.Screen();
  term.Type("steady.prm");
  term.Keys({"Enter"});
  ASSERT_TRUE(term.Wait("STEADYSTATE", 10)) << term.Screen();
  term.Keys({"Enter"});
  ASSERT_TRUE(term.Wait("PHI.DAT", 10)) << term.Screen();
  term.Keys({"C-j"});
  for (int i = 0; i < 150 && Slurp(run / "CHILD.LOG") == "<missing>"; ++i) usleep(100000);
  ASSERT_TRUE(term.Wait("PARAMETERS MENU", 10)) << term.Screen();
  EXPECT_EQ(Slurp(run / "CHILD.LOG"), "argc=2\narg1=steady.prm\ncwd=" + run.string() +
                                         "\nfile<<" + kRunFile + ">>\n");
  EXPECT_EQ(Slurp(run / "steady.prm"), kRunFile);

  term.Keys({"Escape"});
  ASSERT_TRUE(term.Wait("ESTIMO - FUNCTIONS MENU", 10)) << term.Screen();
  term.Keys({"Escape"});
  EXPECT_EQ(term.Status(10), 0) << term.Screen();
}

}  // namespace
