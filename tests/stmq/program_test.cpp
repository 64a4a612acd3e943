// PHIQGEN as a whole on the headless console: start and input, the menu, the
// result screens, the paging of the lists, the saved files, the report of
// a result beyond a double, and the true Q of a recursion that diverges.
#include "stmq/program.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/console.h"
#include "platform/headless.h"
#include "platform/numtext.h"
#include "platform/process.h"
#include "stmq/state.h"
#include "support/temp_dir.h"

namespace stmq {
namespace {

namespace hl = con::headless;
namespace key = con::key;
using hl::Text;

// A run directory with a parameter file and the data files of F and G.
class ProgramTest : public ::testing::Test {
 protected:
  std::string Path(const std::string& name) const { return dir_.Path(name); }
  void WriteFile(const std::string& name, const std::string& text) const { dir_.Put(name, text); }
  std::string ReadFile(const std::string& name) const { return dir_.Get(name); }

  // n, r and the value lines of F and G.
  void WriteRun(int n, int r, const std::string& fValues, const std::string& gValues) {
    WriteFile("RUN.PRM", std::to_string(n) + " STMQCOMPUTE\r\n" + std::to_string(r) +
                             "\r\nF " + Path("F.DAT") + "\r\nF " + Path("G.DAT") + "\r\n");
    WriteFile("F.DAT", "[" + std::to_string(n) + ":" + std::to_string(n) + "] CONSTANT\r\n" +
                           fValues);
    WriteFile("G.DAT", "[" + std::to_string(n) + ":" + std::to_string(r) + "] CONSTANT\r\n" +
                           gValues);
  }
  void WriteDoubleIntegrator() { WriteRun(2, 1, "0 1\r\n0 0\r\n", "0\r\n1\r\n"); }

  // Runs the program with the parameter file as its argument. Returns the exit
  // code; a key script that runs out throws ScriptEnded, which leaves the
  // screen as it stood for the test to read.
  int Run(const hl::Script& keys, const std::string& parameterFile = "RUN.PRM") {
    arg0_ = "phiqgen";
    arg1_ = Path(parameterFile);
    char* argv[] = {arg0_.data(), arg1_.data(), nullptr};
    proc::Init(2, argv);
    hl::Start(keys);
    try {
      RunPhiqgen();
    } catch (const con::ProgramEnd& end) {
      return end.code;
    }
    return -1;
  }
  // Runs until the script is used up and the program waits for more.
  void RunUntilKeysRunOut(const hl::Script& keys) {
    EXPECT_THROW(Run(keys), hl::ScriptEnded);
  }

  static hl::Script Keys(std::string_view text) { return hl::Text(text); }

  testsupport::TempDir dir_{false};
  std::string arg0_, arg1_;
};

// Screen row of a row of the work window (window 6 starts at row 5, column 6).
int Row(int windowRow) { return 4 + windowRow; }
std::string WorkText(int windowRow, int column, int length) {
  return Text(5 + column, Row(windowRow), length);
}
int WorkColour(int windowRow, int column) { return hl::At(5 + column, Row(windowRow)).Foreground(); }

TEST_F(ProgramTest, MissingParameterFileEndsSilently) {
  EXPECT_EQ(Run({}, "NONE.PRM"), 0);
  for (int y = 1; y <= 25; ++y) EXPECT_EQ(Text(1, y, 80), std::string(80, ' '));
}

TEST_F(ProgramTest, MissingDataFileEndsWithTheErrorReportBeforeDrawing) {
  WriteDoubleIntegrator();
  std::remove(Path("G.DAT").c_str());
  EXPECT_EQ(Run({}), 2);
  EXPECT_EQ(Text(1, 1, 80), std::string(80, ' '));
}

TEST_F(ProgramTest, AsksTheTimeIncrementAndRefusesAnEmptyAnswer) {
  WriteDoubleIntegrator();
  RunUntilKeysRunOut(hl::Keys({key::kEnter}));
  EXPECT_EQ(Text(32, 1, 17), "STM/Q COMPUTATION");
  EXPECT_EQ(WorkText(2, 1, 30), "TIME INCREMENT (in seconds) ? ");
  EXPECT_EQ(WorkColour(2, 1), 15);
  // "Bad Entry" stood for 700 ms and was blanked; the field is asked again.
  EXPECT_EQ(con::Clock(), 700);
  EXPECT_EQ(WorkText(2, 31, 9), std::string(9, ' '));
}

// dt <= 0 is refused with its reason and asked again; the reason goes once a
// positive dt is given.
TEST_F(ProgramTest, TimeIncrementOfZeroOrBelowIsRefusedWithItsReason) {
  WriteDoubleIntegrator();
  for (const char* answer : {"-1\r", "0\r", "-1E-9\r"}) {
    SCOPED_TRACE(answer);
    RunUntilKeysRunOut(Keys(answer));
    EXPECT_EQ(WorkText(3, 1, 42), "The time increment must be above 0 seconds");
    EXPECT_EQ(WorkColour(3, 1), 12);
    EXPECT_EQ(WorkText(2, 31, 20), std::string(20, ' '));  // asked again
  }
  EXPECT_EQ(Run(Keys("-1\r0.25\rq")), 0);
  EXPECT_EQ(pq.dt, 0.25);
}

TEST_F(ProgramTest, QuitAtOnceStillReadsTheIncrementAndTheMatrices) {
  WriteDoubleIntegrator();
  EXPECT_EQ(Run(Keys("0.5\rq")), 0);
  const PhiqgenState& s = pq;
  EXPECT_EQ(s.dt, 0.5);
  EXPECT_EQ(s.n, 2);
  EXPECT_EQ(s.r, 1);
  EXPECT_EQ(s.F.a[1][2], 1.0);
  EXPECT_EQ(s.F.a[1][1] + s.F.a[2][1] + s.F.a[2][2], 0.0);
  EXPECT_EQ(s.G.a[1][1], 0.0);
  EXPECT_EQ(s.G.a[2][1], 1.0);
}

TEST_F(ProgramTest, MenuShowsItsSaveBlockAfterAListing) {
  WriteDoubleIntegrator();
  RunUntilKeysRunOut(Keys("1\r"));
  EXPECT_EQ(WorkText(1, 3, 7), "COMPUTE");
  EXPECT_EQ(WorkColour(1, 3), 14);
  EXPECT_EQ(WorkText(2, 5, 23), "State Transition Matrix");
  EXPECT_EQ(WorkColour(2, 5), 10);
  EXPECT_EQ(WorkColour(2, 6), 7);
  EXPECT_EQ(WorkText(3, 5, 24), "Process Noise Covariance");
  EXPECT_EQ(WorkText(5, 1, 60), std::string(60, ' '));
  EXPECT_EQ(WorkText(6, 1, 60), std::string(60, ' '));
  EXPECT_EQ(WorkText(9, 3, 4), "QUIT");
  EXPECT_EQ(WorkColour(9, 3), 10);  // a label like the others: Q is its key
  EXPECT_EQ(WorkColour(9, 4), 7);

  RunUntilKeysRunOut(Keys("1\rs") + hl::Keys({key::kEscape}));
  EXPECT_EQ(WorkText(5, 3, 4), "SAVE");
  EXPECT_EQ(WorkColour(5, 3), 14);
  EXPECT_EQ(WorkText(6, 5, 26), "A. State Transition Matrix");
  EXPECT_EQ(WorkText(7, 1, 60), std::string(60, ' '));

  RunUntilKeysRunOut(Keys("1\rp") + hl::Keys({key::kEscape}));
  EXPECT_EQ(WorkText(5, 3, 4), "SAVE");
  EXPECT_EQ(WorkText(6, 1, 60), std::string(60, ' '));
  EXPECT_EQ(WorkText(7, 5, 34), "B. Process Noise Covariance Matrix");
}

TEST_F(ProgramTest, ListsOfTheDoubleIntegrator) {
  // Phi = [[1, 1], [0, 1]] by rows; Q's lower triangle 1/3, 1/2, 1 by rows.
  struct Case {
    const char* key;
    const char* title;
    std::vector<std::string> entries;
  };
  const Case cases[] = {
      {"S", "State Transition Matrix",
       {"[ 1: 1]            1.000000", "[ 1: 2]            1.000000", "[ 2: 1]            0.000000",
        "[ 2: 2]            1.000000"}},
      {"P", "Process Noise Covariance",
       {"[ 1: 1]            0.333333", "[ 2: 1]            0.500000", "[ 2: 2]            1.000000"}},
  };
  WriteDoubleIntegrator();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    RunUntilKeysRunOut(Keys(std::string("1\r") + c.key));
    const std::string title = c.title;
    EXPECT_EQ(Text(6, 4, static_cast<int>(title.size())), title);  // over the frame
    EXPECT_EQ(hl::At(6, 4).Foreground(), 14);
    for (size_t k = 0; k < c.entries.size(); ++k)
      EXPECT_EQ(WorkText(static_cast<int>(k) + 1, 1, 27), c.entries[k]);
    EXPECT_EQ(WorkText(static_cast<int>(c.entries.size()) + 1, 1, 27), std::string(27, ' '));
    EXPECT_EQ(WorkText(10, 1, 13), "[ESC] to exit");

    // Escape ends the list; the title is blanked out and the menu is back.
    RunUntilKeysRunOut(Keys(std::string("1\r") + c.key) + hl::Keys({key::kEscape}));
    EXPECT_EQ(Text(6, 4, 29), std::string(29, ' '));
    EXPECT_EQ(WorkText(1, 3, 7), "COMPUTE");
  }
}

// At dt = 1e-9 the double integrator's Q is dt^3/3, dt^2/2 and dt, all of
// which the fixed form would list as 0.000000: they are listed in the
// scientific form, read back to the accuracy of the passes (0.1 %).
TEST_F(ProgramTest, SmallProcessNoiseIsListedWithItsDigits) {
  WriteDoubleIntegrator();
  const double dt = 1e-9;
  const double want[] = {dt * dt * dt / 3, dt * dt / 2, dt};
  RunUntilKeysRunOut(Keys("1E-9\rP"));
  for (int k = 0; k < 3; ++k) {
    const std::string value = WorkText(k + 1, 8, 20);
    SCOPED_TRACE(value);
    EXPECT_EQ(value[0], ' ');
    EXPECT_NE(value.find('E'), std::string::npos);
    double shown = 0;
    ASSERT_TRUE(num::DecimalToReal(value, shown));
    EXPECT_NEAR(shown, want[k], 1e-3 * want[k]);
  }
}

TEST_F(ProgramTest, ThreeStateListsPageAfterEightEntries) {
  // F = 0: Phi = I; G = I: Q = I.
  WriteRun(3, 3, "0 0 0\r\n0 0 0\r\n0 0 0\r\n", "1 0 0\r\n0 1 0\r\n0 0 1\r\n");
  RunUntilKeysRunOut(Keys("1\rs"));
  const char* shown[] = {"[ 1: 1]", "[ 1: 2]", "[ 1: 3]", "[ 2: 1]",
                         "[ 2: 2]", "[ 2: 3]", "[ 3: 1]", "[ 3: 2]"};
  for (int k = 0; k < 8; ++k) EXPECT_EQ(WorkText(k + 1, 1, 7), shown[k]);
  EXPECT_EQ(WorkText(1, 8, 20), "            1.000000");
  EXPECT_EQ(WorkText(9, 1, 21), "[SPACE BAR] to scroll");
  EXPECT_EQ(WorkText(10, 1, 13), "[ESC] to exit");

  // A space shows the ninth entry, the list moving up one line.
  RunUntilKeysRunOut(Keys("1\rs "));
  EXPECT_EQ(WorkText(1, 1, 7), "[ 1: 2]");
  EXPECT_EQ(WorkText(8, 1, 27), "[ 3: 3]            1.000000");

  // Q has six entries: no paging, "[ESC] to exit" at row 10.
  RunUntilKeysRunOut(Keys("1\rp"));
  const char* lower[] = {"[ 1: 1]", "[ 2: 1]", "[ 2: 2]", "[ 3: 1]", "[ 3: 2]", "[ 3: 3]"};
  for (int k = 0; k < 6; ++k) EXPECT_EQ(WorkText(k + 1, 1, 7), lower[k]);
  EXPECT_EQ(WorkText(3, 8, 20), "            1.000000");
  EXPECT_EQ(WorkText(10, 1, 13), "[ESC] to exit");
}

TEST_F(ProgramTest, SavedProcessNoiseFile) {
  WriteDoubleIntegrator();
  EXPECT_EQ(Run(Keys("1\rp") + hl::Keys({key::kEscape}) + Keys("b" + Path("Q.DAT") + "\rq")), 0);
  const std::string text = ReadFile("Q.DAT");
  const std::string header =
      "[2:2] CONSTANT" + std::string(17, ' ') + ":  Process Noise Covariance Matrix\r\n";
  ASSERT_EQ(text.substr(0, header.size()), header);
  std::vector<std::string> lines;
  std::istringstream rest(text.substr(header.size()));
  for (std::string line; std::getline(rest, line);) lines.push_back(line);
  ASSERT_EQ(lines.size(), 3u);
  const std::regex valueLine(R"(^  [ -]\d\.\d{17}E[+-]\d{4}   :\[ (\d)\]\[ (\d)\]\r$)");
  const double exact[3] = {1.0 / 3.0, 0.5, 1.0};
  const char* index[3][2] = {{"1", "1"}, {"2", "1"}, {"2", "2"}};
  for (int k = 0; k < 3; ++k) {
    std::smatch m;
    ASSERT_TRUE(std::regex_match(lines[k], m, valueLine)) << lines[k];
    EXPECT_EQ(m[1], index[k][0]);
    EXPECT_EQ(m[2], index[k][1]);
    EXPECT_NEAR(std::strtod(lines[k].substr(0, 28).c_str(), nullptr), exact[k], 1e-5);
  }
}

TEST_F(ProgramTest, SavedTransitionMatrixFile) {
  WriteDoubleIntegrator();
  EXPECT_EQ(Run(Keys("1\rs") + hl::Keys({key::kEscape}) + Keys("a" + Path("PHI.DAT") + "\rq")), 0);
  const std::string header =
      "[2:2] CONSTANT" + std::string(17, ' ') + ":  State Transition Matrix\r\n";
  EXPECT_EQ(ReadFile("PHI.DAT"), header +
                                     "   1.00000000000000000E+0000   :[ 1][ 1]\r\n"
                                     "   1.00000000000000000E+0000   :[ 1][ 2]\r\n"
                                     "   0.00000000000000000E+0000   :[ 2][ 1]\r\n"
                                     "   1.00000000000000000E+0000   :[ 2][ 2]\r\n");
}

// A result never replaces a file of its own run: F, G and the parameter file,
// however the name is spelled, are refused and the name asked again.
TEST_F(ProgramTest, ASaveOntoAFileOfTheRunIsRefusedAndAskedAgain) {
  WriteDoubleIntegrator();
  const std::string before = ReadFile("F.DAT") + ReadFile("G.DAT") + ReadFile("RUN.PRM");
  for (const std::string& own : {std::string("f.dat"), std::string("G.DAT"), std::string("run.prm")}) {
    SCOPED_TRACE(own);
    RunUntilKeysRunOut(Keys("1\rs") + hl::Keys({key::kEscape}) + Keys("a" + dir_.Host() + "/" + own + "\r"));
    EXPECT_EQ(Text(10, 9, 46), "That is a file of this run: enter another name") << hl::Dump();
    EXPECT_EQ(Text(10, 8, 27), "Please reenter file name - ");
  }
  EXPECT_EQ(ReadFile("F.DAT") + ReadFile("G.DAT") + ReadFile("RUN.PRM"), before);
  // Another name then stores the result.
  EXPECT_EQ(Run(Keys("1\rs") + hl::Keys({key::kEscape}) + Keys("a" + Path("f.dat") + "\r" + Path("PHI.DAT") + "\rq")), 0);
  EXPECT_EQ(ReadFile("F.DAT") + ReadFile("G.DAT") + ReadFile("RUN.PRM"), before);
  EXPECT_NE(ReadFile("PHI.DAT").find("State Transition Matrix"), std::string::npos);
}

// A name that cannot be saved under says why above the prompts, and is
// asked again.
TEST_F(ProgramTest, AFailedSaveSaysWhyAboveThePrompt) {
  WriteDoubleIntegrator();
  RunUntilKeysRunOut(Keys("1\rs") + hl::Keys({key::kEscape}) + Keys("a" + dir_.Host() + "/NODIR/PHI.DAT\r"));
  EXPECT_EQ(Text(10, 6, 37), "Not stored: the folder does not exist") << hl::Dump();
  EXPECT_EQ(Text(10, 8, 27), "Please reenter file name - ");
}

// The message from row 2 of the work window to its first blank row, each row
// without its outer blanks, joined by blanks: a message broken at blanks
// reads as one text.
std::string WorkMessage() {
  std::string text;
  for (int row = 2; row <= 10; ++row) {
    std::string line = WorkText(row, 1, 74);
    const size_t first = line.find_first_not_of(' ');
    if (first == std::string::npos) break;
    line.erase(line.find_last_not_of(' ') + 1);
    text += (text.empty() ? "" : " ") + line.substr(first);
  }
  return text;
}

// A save before its result was listed says so, asks no file name and writes
// nothing: an old file of the name stays as it was, and once the result is
// listed the same keys save it.
TEST_F(ProgramTest, SavingBeforeComputingSaysSoAndKeepsTheOldFile) {
  struct Case {
    const char* save;     // the save key
    const char* compute;  // the key that lists its result
    const char* file;
    const char* message;
  };
  const Case cases[] = {
      {"a", "s", "PHI.DAT",
       "The State Transition Matrix is not computed yet (S computes and lists it): nothing is saved."},
      {"b", "p", "Q.DAT",
       "The Process Noise Covariance is not computed yet (P computes and lists it): nothing is saved."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    WriteDoubleIntegrator();
    WriteFile(c.file, "[2:2] CONSTANT\r\n1 1\r\n0 1\r\n");
    RunUntilKeysRunOut(Keys(std::string("1\r") + c.save));
    EXPECT_EQ(WorkMessage(), c.message);
    EXPECT_EQ(WorkColour(2, 2), 12);
    EXPECT_EQ(WorkText(5, 2, 27), "< Hit any key to continue >");
    // The key after the message is no menu choice; nothing was asked or written.
    EXPECT_EQ(Run(Keys(std::string("1\r") + c.save + c.save + "q")), 0);
    EXPECT_EQ(ReadFile(c.file), "[2:2] CONSTANT\r\n1 1\r\n0 1\r\n");
    // The other result listed first does not make this one ready.
    EXPECT_EQ(Run(Keys(std::string("1\r") + (c.compute[0] == 's' ? "p" : "s")) + hl::Keys({key::kEscape}) +
                  Keys(std::string(c.save) + "xq")),
              0);
    EXPECT_EQ(ReadFile(c.file), "[2:2] CONSTANT\r\n1 1\r\n0 1\r\n");
    // Listed, it is saved over the old file.
    EXPECT_EQ(Run(Keys(std::string("1\r") + c.compute) + hl::Keys({key::kEscape}) +
                  Keys(std::string(c.save) + Path(c.file) + "\ryq")),
              0);
    EXPECT_NE(ReadFile(c.file).find(":[ 2][ 2]"), std::string::npos);
  }
}

TEST_F(ProgramTest, ResultBeyondADoubleIsReportedAndNotListed) {
  WriteRun(1, 1, "1000\r\n", "1\r\n");
  RunUntilKeysRunOut(Keys("1\rs"));
  EXPECT_EQ(WorkText(2, 1, 8), "WARNING:");
  EXPECT_EQ(WorkText(3, 1, 37), "Result overflows: not a finite number");
  EXPECT_EQ(WorkText(5, 1, 27), "< Hit any key to continue >");

  RunUntilKeysRunOut(Keys("1\rp"));
  EXPECT_EQ(WorkText(3, 1, 37), "Result overflows: not a finite number");

  // The key after the report is taken by it; the menu follows, without a SAVE
  // block, and a save says why it writes nothing.
  RunUntilKeysRunOut(Keys("1\rsxpxa"));
  EXPECT_EQ(WorkMessage(), "The last State Transition Matrix was not a finite number: nothing is saved.");
  RunUntilKeysRunOut(Keys("1\rsxpxb"));
  EXPECT_EQ(WorkMessage(), "The last Process Noise Covariance was not a finite number: nothing is saved.");
  WriteFile("PHI.DAT", "old\r\n");
  EXPECT_EQ(Run(Keys("1\rsxpxaxbxq")), 0);
  EXPECT_FALSE(pq.stmShown);
  EXPECT_FALSE(pq.qShown);
  EXPECT_EQ(ReadFile("PHI.DAT"), "old\r\n");
}

// F = -1 over dt = 1e30: the recursion diverges at every pass, but Q = 0.5 is
// an ordinary number. It is listed after the warning, whose key the list
// takes, and saved.
TEST_F(ProgramTest, DivergingRecursionListsTheTrueQ) {
  WriteRun(1, 1, "-1\r\n", "1\r\n");
  RunUntilKeysRunOut(Keys("1E30\rp"));
  EXPECT_EQ(WorkText(8, 1, 8), "WARNING:");
  EXPECT_EQ(WorkText(9, 1, 47), "Recursion diverged; block exponential Q is used");
  EXPECT_EQ(WorkText(10, 1, 27), "< Hit any key to continue >");

  RunUntilKeysRunOut(Keys("1E30\rpx"));
  EXPECT_EQ(WorkText(1, 1, 27), "[ 1: 1]            0.500000");

  // The Escape that ends the warning's wait also leaves the list.
  EXPECT_EQ(Run(Keys("1E30\rp") + hl::Keys({key::kEscape}) + Keys("b" + Path("Q.DAT") + "\rq")), 0);
  EXPECT_TRUE(pq.qShown);
  const std::string text = ReadFile("Q.DAT");
  const size_t line = text.find("\r\n") + 2;
  EXPECT_NEAR(std::strtod(text.c_str() + line, nullptr), 0.5, 1e-15);
}

TEST_F(ProgramTest, ExtendedKeysOnlyRedrawTheMenu) {
  WriteDoubleIntegrator();
  // Down arrow (0, 80 = "P"), Del (0, 83 = "S") and PgDn (0, 81 = "Q").
  RunUntilKeysRunOut(Keys("1\r") + hl::Ext(key::kDown) + hl::Ext(key::kDel) + hl::Ext(key::kPgDn));
  EXPECT_FALSE(pq.stmShown);
  EXPECT_FALSE(pq.qShown);
  EXPECT_FALSE(pq.quit);
  EXPECT_EQ(WorkText(1, 3, 7), "COMPUTE");
}

}  // namespace
}  // namespace stmq
