// ANALYX in a real terminal: started by itself (title, one transform with an
// output file, one extraction, Escape), and from ESTIMO's F3 (straight into
// the functions menu, Escape back into ESTIMO's redrawn menu).
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "support/examples.h"
#include "support/temp_dir.h"
#include "support/term_session.h"

namespace {

// Drives the real analyx and estimo programs in a tmux session, sending keys and reading back what
// the screen shows. The fixture puts an example data file in a temporary directory, and each test
// passes that directory to the session when it starts the program. The first test reads the output
// files back from there. Between groups of keys the tests wait for a known text, so that keys do
// not reach the wrong prompt.
class AnalyxTerminal : public ::testing::Test {
 protected:
  void SetUp() override {
    // GTEST_SKIP in SetUp also keeps the test body from running, so a machine without tmux reports
    // a skip, not a failure.
    if (!testsupport::HaveTmux()) GTEST_SKIP() << "tmux is not installed";
    // Stored in lower case although the test types SINE3.DAT, so the run also needs the program to
    // find a file whose name differs in case.
    dir_.Put("sine3.dat", testsupport::ReadFile(testsupport::ExamplePath("SINE3.DAT")));
  }
  testsupport::TempDir dir_{false};
};

// Counts line feeds, so a last line without an ending is not counted: "a\r\nb" gives 1.
int Lines(const std::string& text) {
  int n = 0;
  for (char c : text) n += c == '\n';
  return n;
}

TEST_F(AnalyxTerminal, ByItselfTransformAndExtraction) {
  testsupport::TermSession term("analyx-alone");
  ASSERT_TRUE(term.Start(dir_.Host(), {std::string(ESTIMO_BIN_DIR) + "/analyx"}));
  ASSERT_TRUE(term.Wait("An Analysis Utility Program", 10)) << term.Screen();
  term.Keys({"Space"});
  ASSERT_TRUE(term.Wait("ANALYX - FUNCTIONS MENU", 10)) << term.Screen();
  term.Type("SINE3.DAT");
  term.Keys({"Enter"});
  term.Type("1");
  ASSERT_TRUE(term.Wait("DISCRETE FOURIER TRANSFORM", 10)) << term.Screen();
  ASSERT_TRUE(term.Wait("Number Of Lines To Skip At Start", 10)) << term.Screen();
  // Three empty answers lead from the skip question to the column question; only the first prompt
  // is waited for.
  term.Keys({"Enter", "Enter", "Enter"});
  ASSERT_TRUE(term.Wait("Enter column # for data samples [real]-", 10)) << term.Screen();
  term.Type("2");
  term.Keys({"Enter"});
  ASSERT_TRUE(term.Wait("[imaginary]-", 10)) << term.Screen();
  term.Keys({"Enter"});
  ASSERT_TRUE(term.Wait("Total number of samples to evaluate [128]?", 10)) << term.Screen();
  term.Keys({"Enter"});
  ASSERT_TRUE(term.Wait("Output File Name (Hit [ENTER] if none)-", 10)) << term.Screen();
  term.Type("FREQ.TXT");
  term.Keys({"Enter"});
  ASSERT_TRUE(term.Wait("CHOOSE ONE", 20)) << term.Screen();
  EXPECT_NE(term.Screen().find("[ENTER] to view Discrete Fourier Transform"), std::string::npos) << term.Screen();
  term.Keys({"Escape"});
  ASSERT_TRUE(term.Wait("ANALYX - FUNCTIONS MENU", 10)) << term.Screen();
  const std::string table = dir_.Get("FREQ.TXT");
  // The 128 samples accepted above plus two more lines make 130 line ends.
  EXPECT_EQ(Lines(table), 2 + 128);
  // rfind with position 0 can match only at the very start, so this pins the first line and its CR
  // LF ending.
  EXPECT_EQ(table.rfind("DISCRETE FOURIER TRANSFORM OUTPUT - SPECTRAL-DOMAIN SAMPLES\r\n", 0), 0u);

  term.Type("6");
  ASSERT_TRUE(term.Wait("Number Of Lines To Skip At Start", 10)) << term.Screen();
  term.Keys({"Enter", "Enter", "Enter"});
  ASSERT_TRUE(term.Wait("Output File Name:", 10)) << term.Screen();
  term.Type("PART.DAT");
  term.Keys({"Enter"});
  ASSERT_TRUE(term.Wait("ANALYX - FUNCTIONS MENU", 10)) << term.Screen();
  term.Keys({"Escape"});
  EXPECT_EQ(term.Status(10), 0) << term.Screen();
  // With every question left at its default, the extraction must copy the input byte for byte.
  EXPECT_EQ(dir_.Get("PART.DAT"), dir_.Get("sine3.dat"));
}

TEST_F(AnalyxTerminal, FromEstimoAndBack) {
  testsupport::TermSession term("analyx-from-estimo");
  ASSERT_TRUE(term.Start(dir_.Host(), {std::string(ESTIMO_BIN_DIR) + "/estimo"}));
  ASSERT_TRUE(term.Wait("Kalman Filter Tutorial Program", 10)) << term.Screen();
  term.Keys({"Space"});
  ASSERT_TRUE(term.Wait("ESTIMO - FUNCTIONS MENU", 10)) << term.Screen();
  term.Keys({"F3"});
  ASSERT_TRUE(term.Wait("ANALYX - FUNCTIONS MENU", 10)) << term.Screen();
  EXPECT_EQ(term.Screen().find("An Analysis Utility Program"), std::string::npos) << "EXEC skips the title";
  EXPECT_EQ(term.Screen().find("is not found"), std::string::npos) << term.Screen();
  term.Keys({"Escape"});
  ASSERT_TRUE(term.Wait("ESTIMO - FUNCTIONS MENU", 10)) << term.Screen();
  // Taken once, so that the three checks below judge the same picture.
  const std::string screen = term.Screen();
  EXPECT_EQ(screen.find("ANALYX - FUNCTIONS MENU"), std::string::npos) << screen;
  EXPECT_EQ(screen.find("NAME OF INPUT DATA FILE"), std::string::npos) << screen;
  EXPECT_NE(screen.find("NAME OF PARAMETER FILE:"), std::string::npos) << screen;
  // This second Escape leaves ESTIMO itself, whose exit code is then checked.
  term.Keys({"Escape"});
  EXPECT_EQ(term.Status(10), 0) << term.Screen();
}

}  // namespace
