// Printing a graph in a real terminal (tmux): the program sits in a folder
// of the test's own with DEFFONT.GLF and PRINTER.CFG beside it; the page goes
// to a file and the view says so, and a destination that fails is said. Print
// commands are small scripts of the test's own in a folder put on PATH: one
// that is slow, one that never ends, one that fails with a message, one
// that is running when the program gets SIGTERM.
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "support/temp_dir.h"
#include "support/term_session.h"

namespace {

namespace fs = std::filesystem;
const std::string kProgram = std::string(ESTIMO_BIN_DIR) + "/../tests/printgraphview";
const std::string kFont = std::string(ESTIMO_SOURCE_DIR) + "/share/DEFFONT.GLF";

// A key ends the view and the text screen comes back, the next key is
// shown, a last key ends the program with exit code 0.
void EndViewAndProgram(testsupport::TermSession& term) {
  term.Keys({"x"});
  ASSERT_TRUE(term.Wait("BACK IN TEXT")) << term.Screen();
  term.Keys({"x"});
  ASSERT_TRUE(term.Wait("NEXT KEY: x")) << term.Screen();
  term.Keys({"x"});
  EXPECT_EQ(term.Status(), 0);
}

class TerminalPrint : public testing::Test {
 protected:
  void SetUp() override {
    if (!testsupport::HaveTmux()) GTEST_SKIP() << "tmux is not installed";
    ASSERT_EQ(access(kProgram.c_str(), X_OK), 0) << kProgram;
    fs::create_directory(dir.Path("bin"));
    fs::create_directory(dir.Path("work"));
    fs::copy_file(kProgram, dir.Path("bin/printgraphview"));
    fs::copy_file(kFont, dir.Path("bin/DEFFONT.GLF"));
  }
  testsupport::TempDir dir{false};
};

TEST_F(TerminalPrint, APageGoesToTheConfiguredFileAndTheViewSaysSo) {
  dir.Put("bin/PRINTER.CFG", "HPLASERJET\r\nLOW RESOLUTION\r\nPORTRAIT\r\nFILE graph.pcl\r\n");
  testsupport::TermSession term("printgraphview");
  ASSERT_TRUE(term.Start(dir.Path("work"), {dir.Path("bin/printgraphview")}));
  ASSERT_TRUE(term.Wait("PRINT TEST"));
  term.Keys({"Enter"});
  ASSERT_TRUE(term.Wait("Page printed to file")) << term.Screen();
  EXPECT_NE(term.Screen().find("1.5"), std::string::npos);  // the graph is still shown
  // The job is there, in the current directory, whole.
  const std::string job = dir.Get("work/graph.pcl");
  ASSERT_GT(job.size(), 100u);
  EXPECT_EQ(job.substr(0, 2), "\x1b" "E");
  EXPECT_EQ(job.substr(job.size() - 3), "\f\x1b" "E");
  EndViewAndProgram(term);
}

TEST_F(TerminalPrint, ADestinationThatFailsIsSaid) {
  dir.Put("bin/PRINTER.CFG", "PDF\nHIGH RESOLUTION\nLANDSCAPE\nCOMMAND nosuchlp -d x\n");
  testsupport::TermSession term("printgraphview-fail");
  ASSERT_TRUE(term.Start(dir.Path("work"), {dir.Path("bin/printgraphview")}));
  ASSERT_TRUE(term.Wait("PRINT TEST"));
  term.Keys({"Enter"});
  ASSERT_TRUE(term.Wait("Page not printed through nosuchlp -d x: program nosuchlp not found")) << term.Screen();
  EndViewAndProgram(term);
}

class TerminalPrintCommand : public TerminalPrint {
 protected:
  void SetUp() override {
    TerminalPrint::SetUp();
    fs::create_directory(dir.Path("cmds"));
  }
  void Command(const std::string& name, const std::string& body) {
    dir.Put("cmds/" + name, "#!/bin/sh\n" + body);
    fs::permissions(dir.Path("cmds/" + name), fs::perms::owner_all);
  }
  // The program under a PATH that finds the scripts, with a print time limit.
  bool Start(testsupport::TermSession& term, const std::string& limitMs) {
    return term.Start(dir.Path("work"), {"env", "PATH=" + dir.Path("cmds") + ":" + std::getenv("PATH"),
                                         dir.Path("bin/printgraphview"), limitMs});
  }
};

// The graph is shown while the command runs, with the print under way on its
// bottom row; keys typed meanwhile are dropped, so the view stays until a key
// typed after the print.
TEST_F(TerminalPrintCommand, ASlowCommandShowsTheGraphFirstAndDropsTheKeysTypedMeanwhile) {
  Command("slowlp", "while [ ! -e " + dir.Path("go") + " ]; do sleep 0.05; done\ncat > " +
                        dir.Path("work/slow.out") + "\n");
  dir.Put("bin/PRINTER.CFG", "HPLASERJET\nLOW RESOLUTION\nPORTRAIT\nCOMMAND slowlp -d office\n");
  testsupport::TermSession term("print-slow");
  ASSERT_TRUE(Start(term, "60000"));
  ASSERT_TRUE(term.Wait("PRINT TEST"));
  term.Keys({"Enter"});
  ASSERT_TRUE(term.Wait("Printing through slowlp...")) << term.Screen();
  EXPECT_NE(term.Screen().find("1.5"), std::string::npos) << term.Screen();  // the graph is there
  term.Keys({"a"});
  term.Keys({"b"});
  dir.Put("go", "");  // the command may go on now
  ASSERT_TRUE(term.Wait("Page printed through slowlp -d office")) << term.Screen();
  EXPECT_GT(dir.Get("work/slow.out").size(), 100u);
  term.Keys({"z"});  // ends the view: a and b did not
  ASSERT_TRUE(term.Wait("BACK IN TEXT")) << term.Screen();
  term.Keys({"q"});
  ASSERT_TRUE(term.Wait("NEXT KEY: q")) << term.Screen();
  term.Keys({"x"});
  EXPECT_EQ(term.Status(), 0);
}

TEST_F(TerminalPrintCommand, ACommandThatNeverEndsIsEndedAtTheTimeLimit) {
  Command("stucklp", "echo $$ > " + dir.Path("pid") + "\nexec sleep 1000\n");
  dir.Put("bin/PRINTER.CFG", "PDF\nHIGH RESOLUTION\nLANDSCAPE\nCOMMAND stucklp\n");
  testsupport::TermSession term("print-stuck");
  ASSERT_TRUE(Start(term, "1000"));
  ASSERT_TRUE(term.Wait("PRINT TEST"));
  term.Keys({"Enter"});
  ASSERT_TRUE(term.Wait("Page not printed through stucklp: stucklp did not finish within 1 s"))
      << term.Screen();
  const int pid = std::atoi(dir.Get("pid").c_str());
  ASSERT_GT(pid, 0);
  EXPECT_NE(::kill(pid, 0), 0);  // the command is gone
  EndViewAndProgram(term);
}

TEST_F(TerminalPrintCommand, AFailingCommandSaysItsFirstLineOfStandardError) {
  Command("badlp", "cat > /dev/null\necho 'badlp: printer office is not ready' >&2\nexit 4\n");
  dir.Put("bin/PRINTER.CFG", "EPSONFX\nLOW RESOLUTION\nPORTRAIT\nCOMMAND badlp\n");
  testsupport::TermSession term("print-bad");
  ASSERT_TRUE(Start(term, "60000"));
  ASSERT_TRUE(term.Wait("PRINT TEST"));
  term.Keys({"Enter"});
  ASSERT_TRUE(term.Wait("Page not printed through badlp: exit code 4: printer office is not ready"))
      << term.Screen();
  EndViewAndProgram(term);
}

// SIGTERM while a print command runs ends the program and the command: no
// command is left running with parent 1.
TEST_F(TerminalPrintCommand, TermDuringAPrintEndsTheCommandToo) {
  Command("waitlp", "echo $$ $PPID > " + dir.Path("pids.tmp") + "\nmv " + dir.Path("pids.tmp") + " " +
                        dir.Path("pids") + "\nexec sleep 1000\n");
  dir.Put("bin/PRINTER.CFG", "PNG\nLOW RESOLUTION\nPORTRAIT\nCOMMAND waitlp\n");
  testsupport::TermSession term("print-term");
  ASSERT_TRUE(Start(term, "60000"));
  ASSERT_TRUE(term.Wait("PRINT TEST"));
  term.Keys({"Enter"});
  ASSERT_TRUE(term.Wait("Printing through waitlp...")) << term.Screen();
  int command = 0, program = 0;
  for (int i = 0; i < 100 && command == 0; ++i) {
    std::istringstream(dir.Get("pids")) >> command >> program;
    if (command == 0) usleep(50000);
  }
  ASSERT_GT(command, 0);
  ASSERT_GT(program, 0);
  ASSERT_EQ(::kill(program, SIGTERM), 0);
  EXPECT_EQ(term.Status(), 128 + SIGTERM);
  EXPECT_NE(::kill(command, 0), 0) << "the print command " << command << " is still running";
}

// A FIFO that no program reads fails at once instead of holding the view.
TEST_F(TerminalPrint, AFifoWithoutAReaderIsSaidAtOnce) {
  ASSERT_EQ(::mkfifo(dir.Path("work/lp0").c_str(), 0600), 0);
  dir.Put("bin/PRINTER.CFG", "EPSONLQ\nLOW RESOLUTION\nPORTRAIT\nDEVICE lp0\n");
  testsupport::TermSession term("print-fifo");
  ASSERT_TRUE(term.Start(dir.Path("work"), {dir.Path("bin/printgraphview")}));
  ASSERT_TRUE(term.Wait("PRINT TEST"));
  term.Keys({"Enter"});
  ASSERT_TRUE(term.Wait("Page not printed to device lp0: no program reads from it")) << term.Screen();
  EndViewAndProgram(term);
}

}  // namespace
