// The processors' reading of faulty input as real programs: PHIQGEN in a real
// terminal warns about a data file read with a fault and goes on to its menu;
// STEADYX ends over a parameter file with a dimension out of range with one
// line of its reasons and exit code 106.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "support/temp_dir.h"
#include "support/term_session.h"

namespace {

TEST(PhiqgenTerminal, FaultyDataFileIsWarnedAboutBeforeTheMenu) {
  if (!testsupport::HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  testsupport::TempDir temp(false);
  // Tab-separated values as a spreadsheet writes them, one of them with a
  // decimal comma; G's name carries trailing blanks.
  temp.Put("run.prm", "2 STMQCOMPUTE\r\n1\r\nF F.DAT\r\nF G.DAT   \r\n");
  temp.Put("f.dat", "[2:2] CONSTANT\r\n0\t1\r\n0\t0,5\r\n");
  temp.Put("g.dat", "[2:1] CONSTANT\r\n0\r\n1\r\n");

  testsupport::TermSession term("phiqgen-read-" + std::to_string(getpid()));
  ASSERT_TRUE(term.Start(temp.Host(), {std::string(ESTIMO_BIN_DIR) + "/phiqgen", "run.prm"}));
  ASSERT_TRUE(term.Wait("TIME INCREMENT", 10)) << term.Screen();
  term.Type("1");
  term.Keys({"Enter"});
  ASSERT_TRUE(term.Wait("< Hit any key to continue >", 10)) << term.Screen();
  std::string screen = term.Screen();
  EXPECT_NE(screen.find("WARNING:"), std::string::npos) << screen;
  EXPECT_NE(screen.find("\\F.DAT"), std::string::npos) << screen;
  EXPECT_NE(screen.find("line 3: \"0,5\" is not a number, read as 0"), std::string::npos) << screen;
  EXPECT_EQ(screen.find("QUIT"), std::string::npos) << screen;

  term.Keys({"q"});  // taken by the warning
  ASSERT_TRUE(term.Wait("QUIT", 10)) << term.Screen();
  EXPECT_EQ(term.Screen().find("WARNING:"), std::string::npos) << term.Screen();
  term.Keys({"q"});
  EXPECT_EQ(term.Status(10), 0) << term.Screen();
}

TEST(SteadyxProcess, DimensionOutOfRangeIsSaidInWords) {
  testsupport::TempDir temp(false);
  temp.Put("big.prm", "21 STEADYSTATE\r\n1\r\nC PHI.DAT\r\nC Q.DAT\r\nC H.DAT\r\nC R.DAT\r\n");
  int status = -1;
  const std::string out = testsupport::Capture(
      "cd " + testsupport::Quote(temp.Host()) + " && " +
          testsupport::Quote(std::string(ESTIMO_BIN_DIR) + "/steadyx") + " big.prm 2>&1 </dev/null",
      &status);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 106);
  EXPECT_EQ(out, "Runtime error 106: " + temp.Dos() +
                     "\\BIG.PRM, line 1: the dimension 21 is outside 1 to 20\n");
}

}  // namespace
