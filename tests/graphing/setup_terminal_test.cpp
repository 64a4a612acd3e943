// The graphing function of the real ANALYX in a real terminal (tmux),
// started from ESTIMO's F3: "4." on the input file, a second file opened
// with the down arrow, a curve of each, one view, Escape and Y back to the
// functions menu, and back to ESTIMO.
#include <gtest/gtest.h>

#include <string>

#include "support/temp_dir.h"
#include "support/term_session.h"

namespace {

class SetupTerminal : public ::testing::Test {
 protected:
  void SetUp() override {
    // A skip here returns from SetUp before the data files are written, and the test body is then
    // not run at all.
    if (!testsupport::HaveTmux()) GTEST_SKIP() << "tmux is not installed";
    // A header line over two columns, the second holding squares: column 2 is the one plotted
    // below. The names are put in lower case and typed in upper case later, so opening them needs
    // a match that ignores case.
    dir_.Put("a.dat", "TIME VALUE\r\n0 1\r\n1 4\r\n2 9\r\n3 16\r\n");
    dir_.Put("b.dat", "2\r\n3\r\n5\r\n");
  }
  testsupport::TempDir dir_{false};
};

TEST_F(SetupTerminal, TwoFilesAViewAndBackToTheMenus) {
  testsupport::TermSession term("graph-setup");
  ASSERT_TRUE(term.Start(dir_.Host(), {std::string(ESTIMO_BIN_DIR) + "/estimo"}));
  // Each screen is waited for before the keys meant for it are sent. A wait that fails ends the
  // test, since later keys would answer the wrong prompt, and the screen is printed to show where
  // it stopped.
  ASSERT_TRUE(term.Wait("Kalman Filter Tutorial Program", 10)) << term.Screen();
  term.Keys({"Space"});
  ASSERT_TRUE(term.Wait("ESTIMO - FUNCTIONS MENU", 10)) << term.Screen();
  term.Keys({"F3"});
  ASSERT_TRUE(term.Wait("ANALYX - FUNCTIONS MENU", 10)) << term.Screen();
  term.Type("A.DAT");
  term.Keys({"Enter"});
  term.Type("4");
  ASSERT_TRUE(term.Wait("Number Of Lines To Skip At Start", 10)) << term.Screen();
  // Empty answers keep the defaults of the three questions that come before the square root one.
  term.Keys({"Enter", "Enter", "Enter"});
  ASSERT_TRUE(term.Wait("[R] to read square root of data", 10)) << term.Screen();
  term.Keys({"Enter"});
  ASSERT_TRUE(term.Wait("CHOOSE ONE - FILE #1", 10)) << term.Screen();
  EXPECT_NE(term.Screen().find("There are 2 columns of data"), std::string::npos) << term.Screen();
  // Curve letter, then column number: "a2" gives plot A column 2 of this file.
  term.Type("a2");
  term.Keys({"Enter"});
  ASSERT_TRUE(term.Wait("Label Name for Plot A -", 10)) << term.Screen();
  term.Type("SQUARES");
  term.Keys({"Enter"});
  ASSERT_TRUE(term.Wait("Plot  A   (column 2)", 10)) << term.Screen();

  term.Keys({"Down"});
  ASSERT_TRUE(term.Wait("Open Another File? [Y/N]", 10)) << term.Screen();
  term.Type("y");
  ASSERT_TRUE(term.Wait("Enter Second File Name -", 10)) << term.Screen();
  term.Type("B.DAT");
  term.Keys({"Enter"});
  ASSERT_TRUE(term.Wait("Number Of Lines To Skip At Start", 10)) << term.Screen();
  // The same four questions as for the first file, answered in one go.
  term.Keys({"Enter", "Enter", "Enter", "Enter"});
  ASSERT_TRUE(term.Wait("CHOOSE ONE - FILE #2", 10)) << term.Screen();
  EXPECT_NE(term.Screen().find("There is 1 column of data"), std::string::npos) << term.Screen();
  // Plot A again: the letters count per file, so this does not replace the curve of file #1.
  term.Type("a1");
  term.Keys({"Enter"});
  ASSERT_TRUE(term.Wait("Label Name for Plot A -", 10)) << term.Screen();
  term.Type("PRIMES");
  term.Keys({"Enter"});
  ASSERT_TRUE(term.Wait("Plot  A   (column 1)", 10)) << term.Screen();

  // The view: the setup screen gives way to the graph with both legend names.
  term.Keys({"Enter"});
  ASSERT_TRUE(term.Wait("PRIMES", 10)) << term.Screen();
  // This label was given to file #1, so finding it shows that the view holds the curves of both
  // files.
  ASSERT_TRUE(term.Wait("SQUARES", 10)) << term.Screen();
  EXPECT_EQ(term.Screen().find("CHOOSE ONE"), std::string::npos) << term.Screen();
  term.Type("x");
  ASSERT_TRUE(term.Wait("CHOOSE ONE - FILE #2", 10)) << term.Screen();
  EXPECT_NE(term.Screen().find("Plot  A   (column 1)"), std::string::npos) << "kept from the view";

  term.Keys({"Escape"});
  ASSERT_TRUE(term.Wait("Terminate Graphing Function? [Y/N]", 10)) << term.Screen();
  term.Type("y");
  ASSERT_TRUE(term.Wait("ANALYX - FUNCTIONS MENU", 10)) << term.Screen();
  term.Keys({"Escape"});
  ASSERT_TRUE(term.Wait("ESTIMO - FUNCTIONS MENU", 10)) << term.Screen();
  term.Keys({"Escape"});
  // The last Escape leaves the program, which must end with status 0.
  EXPECT_EQ(term.Status(10), 0) << term.Screen();
}

}  // namespace
