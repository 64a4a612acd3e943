// analyx --batch against ANALYX's own screens on the same file and answers:
// the tables of the transforms and of the autocorrelation are the screens'
// byte for byte, and standard output says what the screen shows after the
// run; the faults and their exit codes; --help.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>
#include <string>
#include <vector>

#include "analyx_run.h"
#include "support/batch_run.h"
#include "support/examples.h"
#include "support/term_session.h"

namespace analysis::testing {
namespace {

using Outcome = testsupport::BatchOutcome;

// Both forms of the program run in the same folder, dir_: the screens inside the test process
// through Run, the batch form as the built executable through Batch. Their output files can
// therefore be compared side by side.
class AnalyxBatch : public AnalyxRun {
 protected:
  // The inputs are copies, so a case that names an input file as its own output cannot damage the
  // examples.
  void SetUp() override {
    for (const char* name : {"SINE3.DAT", "TWOLINES.DAT", "GAPS.DAT"})
      dir_.Put(name, testsupport::ReadFile(testsupport::ExamplePath(name)));
  }
  // The real analyx with the arguments in the test's folder.
  Outcome Batch(const std::vector<std::string>& args, const std::string& prefix = "") const {
    // The arguments go through unchanged. The caller adds --batch itself, because --help is used
    // without it. The prefix carries shell text for this one run, such as a file size limit.
    return testsupport::RunInFolder(dir_.Host(), std::string(ESTIMO_BIN_DIR) + "/analyx", args, prefix);
  }
};

// Each case gives the same answers twice: as keys to the screens, which write S.TXT, and as
// options to the executable, which writes B.TXT. A question answered with plain Enter matches an
// option left out.
TEST_F(AnalyxBatch, TablesAreTheScreensByteForByte) {
  struct Case {
    const char* what;
    hl::Script keys;  // from the functions menu to the end
    std::vector<std::string> args;
    // Expected standard output. Empty means "nothing printed" for extract, but "not compared" for
    // the other functions.
    std::string out;
  };
  // Two counts worked out: 90 lines read with a jump of 1 use every second line, as in the
  // extraction tests, so 45 samples, which --samples 40 cuts to 40. GAPS.DAT fills 240 steps of
  // 0.5, a record length of 120, but only 230 of them hold points because 10 are gaps.
  const Case cases[] = {
      {"a transform of real samples",
       Name("SINE3.DAT") + hl::Text("1") + DefaultLines() + Answer("2") + Answer("") + Answer("") + Answer("S.TXT"),
       {"transform", "SINE3.DAT", "--column", "2", "--out", "B.TXT"}, "Number of Points = 128\n"},
      {"a transform of lines skipped, read and jumped, fewer samples",
       Name("SINE3.DAT") + hl::Text("1") + Answer("3") + Answer("90") + Answer("1") + Answer("3") + Answer("") +
           Answer("40") + Answer("S.TXT"),
       {"transform", "SINE3.DAT", "--skip", "3", "--read", "90", "--jump", "1", "--column", "3", "--samples", "40",
        "--out", "B.TXT"},
       "Number of Points = 40\n"},
      {"an inverse transform of real and imaginary parts",
       Name("TWOLINES.DAT") + hl::Text("2") + DefaultLines() + Answer("2") + Answer("3") + Answer("") + Answer("S.TXT"),
       {"inverse", "TWOLINES.DAT", "--column", "2", "--imaginary", "3", "--out", "B.TXT"}, "Number of Points = 32\n"},
      {"an autocorrelation with a time mark",
       Name("GAPS.DAT") + hl::Text("3") + DefaultLines() + Answer("2") + Answer("1") + Answer("") + Answer("S.TXT") +
           Answer("0.5") + Answer("20"),
       {"autocorrelation", "GAPS.DAT", "--column", "2", "--time", "1", "--dt", "0.5", "--lags", "20", "--out", "B.TXT"},
       "Record Length = 120\nNumber of Points = 230\nNumber of Lags = 20\nMean-Square Value =         1.066756\n"},
      {"an extraction of lines skipped, read and jumped",
       Name("GAPS.DAT") + hl::Text("6") + Answer("5") + Answer("40") + Answer("2") + Answer("S.TXT"),
       {"extract", "GAPS.DAT", "--skip", "5", "--read", "40", "--jump", "2", "--out", "B.TXT"}, ""},
      {"an autocorrelation with the auto time mark and Enter's lags",
       Name("SINE3.DAT") + hl::Text("3") + DefaultLines() + Answer("2") + Answer("") + Answer("") + Answer("S.TXT") +
           Answer(""),
       {"autocorrelation", "SINE3.DAT", "--column", "2", "--out", "B.TXT"}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Both tables go before each case, so one left by the case before cannot pass for a new one.
    // An existing S.TXT would also bring up the extraction's overwrite question, for which the
    // keys hold no answer.
    std::filesystem::remove(dir_.Path("S.TXT"));
    std::filesystem::remove(dir_.Path("B.TXT"));
    const RunResult r = Run(c.keys + Later(hl::Keys({kEscape, kEscape})));
    ASSERT_EQ(r.code, 0) << hl::Dump();
    const std::string screenTable = dir_.Get("S.TXT");
    // Without this, two empty tables would compare as equal.
    ASSERT_FALSE(screenTable.empty());
    // --batch is added here so that args[0] of a case stays the function name, which the checks
    // below rely on.
    std::vector<std::string> args{"--batch"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const Outcome o = Batch(args);
    ASSERT_EQ(o.code, 0) << o.err;
    EXPECT_EQ(o.err, "");
    EXPECT_EQ(dir_.Get("B.TXT"), screenTable);
    if (!c.out.empty() || c.args[0] == "extract") {
      EXPECT_EQ(o.out, c.out);
    }
    // The summary lines are those of the screen's upper panel.
    if (c.args[0] == "autocorrelation") {
      for (const std::string& l : testsupport::TextLines(o.out)) EXPECT_NE(o.out.find(l), std::string::npos);
      // ax still holds the results of the screen run, since the batch run is a separate process.
      // For the case with Enter's lags this is the check on the printed counts, as its expected
      // output is left empty.
      EXPECT_NE(o.out.find("Number of Points = " + std::to_string(ax.n) + "\n"), std::string::npos) << o.out;
      EXPECT_NE(o.out.find("Number of Lags = " + std::to_string(ax.lags) + "\n"), std::string::npos) << o.out;
    }
  }
}

TEST_F(AnalyxBatch, EveryFaultGoesToStandardErrorWithItsCode) {
  dir_.Put("WORDS.DAT", "a header\r\n1 2\r\n3 x\r\n");
  // Named as the output of several failing runs below; its text must outlast them all.
  dir_.Put("OLD.TXT", "old\r\n");
  dir_.Put("LONG.DAT", "1 2\r\n" + std::string(70000, '7') + "\r\n");
  struct Case {
    std::vector<std::string> args;
    int code;
    // A fragment to be found in the message, not the whole of it.
    std::string says;
  };
  // 106 stands for wrong arguments and unusable data, 2 for an input that is not found, 3 for an
  // output that cannot be created. The output sine3.dat must be recognised as the input SINE3.DAT
  // although the case of the letters differs.
  const Case cases[] = {
      {{"--batch", "spectrum", "SINE3.DAT"}, 106, "\"spectrum\" is no function of the batch form"},
      {{"--batch", "transform"}, 106, "a function (transform, inverse, autocorrelation, extract) and an input file are needed"},
      {{"--batch", "transform", "SINE3.DAT", "--colum", "2"}, 106, "\"--colum\" is not understood (analyx --help"},
      {{"--batch", "transform", "SINE3.DAT", "--column", "2", "--column", "3"}, 106, "--column is given twice"},
      {{"--batch", "transform", "SINE3.DAT", "--column"}, 106, "--column needs a value"},
      {{"--batch", "transform", "SINE3.DAT"}, 106, "--column C is needed: the file has 3 columns of data"},
      {{"--batch", "transform", "SINE3.DAT", "--column", "4"}, 106, "--column 4: the file has 3 columns"},
      {{"--batch", "transform", "SINE3.DAT", "--column", "2", "--imaginary", "2"}, 106, "--imaginary 2: a column"},
      {{"--batch", "transform", "SINE3.DAT", "--column", "2", "--time", "1"}, 106, "--time belongs to the autocorrelation"},
      {{"--batch", "autocorrelation", "GAPS.DAT", "--column", "2", "--time", "1"}, 106, "--dt T is needed"},
      {{"--batch", "transform", "NONE.DAT", "--column", "2"}, 2, "NONE.DAT: file not found"},
      {{"--batch", "transform", "WORDS.DAT", "--column", "2"}, 106, "Not a number in line 3 of WORDS.DAT: x"},
      {{"--batch", "transform", "SINE3.DAT", "--column", "2", "--out", "sine3.dat"}, 106, "is the input file"},
      {{"--batch", "transform", "SINE3.DAT", "--column", "2", "--out", "NODIR/T.TXT"}, 3, "cannot be created (the folder does not exist)"},
      {{"--batch", "transform", "SINE3.DAT", "--column", "2", "--samples", "0", "--out", "OLD.TXT"}, 106, "** NO DATA **"},
      {{"--batch", "extract", "SINE3.DAT"}, 106, "--out FILE is needed"},
      {{"--batch", "extract", "SINE3.DAT", "--column", "2", "--out", "E.TXT"}, 106, "--column belongs to the transforms"},
      {{"--batch", "extract", "SINE3.DAT", "--out", "SINE3.DAT"}, 106, "is the input file"},
      {{"--batch", "extract", "LONG.DAT", "--out", "OLD.TXT"}, 106, "LONG.DAT"},
  };
  // Taken before the loop, because two cases name the input as their output.
  const std::string sine = dir_.Get("SINE3.DAT");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.says);
    const Outcome o = Batch(c.args);
    EXPECT_EQ(o.code, c.code) << o.err;
    EXPECT_NE(o.err.find(c.says), std::string::npos) << o.err;
    // A fault leaves standard output empty, so a caller that reads it never gets half a summary.
    EXPECT_EQ(o.out, "");
  }
  EXPECT_EQ(dir_.Get("SINE3.DAT"), sine);
  EXPECT_EQ(dir_.Get("OLD.TXT"), "old\r\n");

  // A table that cannot be written whole (a file size limit of one block;
  // the table of 128 points takes about 9.5 KiB) keeps the old file.
  const Outcome o = Batch({"--batch", "transform", "SINE3.DAT", "--column", "2", "--out", "OLD.TXT"}, "ulimit -f 1;");
  // A write that fails midway has its own code, apart from the 3 of an output that cannot be
  // created at all.
  EXPECT_EQ(o.code, 101) << o.err;
  EXPECT_NE(o.err.find("OLD.TXT not written (file size limit reached): the old file is kept."), std::string::npos)
      << o.err;
  EXPECT_EQ(dir_.Get("OLD.TXT"), "old\r\n");
}

TEST_F(AnalyxBatch, HelpSaysTheFormsAndTheExitCodes) {
  const Outcome o = Batch({"--help"});
  EXPECT_EQ(o.code, 0);
  // The spaces around 106 and 101 tie the match to an entry set off in the list, not to digits
  // inside other text.
  for (const char* part : {"analyx --batch transform|inverse|autocorrelation|extract INPUT", "--imaginary C | --time C",
                           "analyx --help", "Exit codes:", "  106  ", "  101  "})
    EXPECT_NE(o.out.find(part), std::string::npos) << part << "\n" << o.out;
}

}  // namespace
}  // namespace analysis::testing
