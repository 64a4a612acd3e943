// COVRUN without its screens: covrun --batch on copies of the shipped
// examples. What it prints against closed forms (the random walk's steady
// state) and the files it writes against the shipped ones; the ensemble
// without a z file, its summary against the history it wrote; the same bytes
// on one thread and on several; every fault a screen would show on standard
// error with its exit code, and nothing written then.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "batch_run.h"
#include "covrun_run.h"
#include "covrun/chi_square.h"

namespace {

using namespace covruntest;

// A match may start at any position, so an expectation can quote just the telling part of a
// message and leave out the paths or numbers around it.
bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// The pieces are searched one by one, so their order and the line breaks of the help text are
// free. On a failure the missing piece is printed along with the whole output.
TEST(CovrunBatch, HelpSaysEveryForm) {
  BatchFolder dir;
  const BatchOutcome o = dir.Run({"--help"});
  EXPECT_EQ(o.code, 0);
  for (const char* part : {"covrun --batch [--steps N] [--seed S] [--runs K] [--truth T.PRM] [--ensemble FILE]", "--partial",
                           "covrun --combine OUT", "ESTIMO_THREADS", "106", "101", "standard error"})
    EXPECT_TRUE(Has(o.out, part)) << part << "\n" << o.out;
}

// Three kinds of run share one folder: a covariance run with a known limit, a generator whose file
// can be compared byte for byte, and a smoother that gets its steps from its z file.
TEST(CovrunBatch, ARunPrintsWhatTheScreensListAndWritesItsFiles) {
  BatchFolder dir;
  // The random walk: P- -> (1 + sqrt 5) / 2, P+ -> (sqrt 5 - 1) / 2.
  BatchOutcome o = dir.Run({"--batch", "--steps", "40", "COVWALK.PRM"});
  EXPECT_EQ(o.code, 0) << o.err;
  EXPECT_EQ(o.err, "");
  // The walk has one state, so each list is a title and a single entry. Two lists with a blank
  // line between them make five lines, and the fixed indexes below depend on that count.
  const std::vector<std::string> lines = TextLines(o.out);
  ASSERT_EQ(lines.size(), 5u) << o.out;
  EXPECT_EQ(lines[0], "Predicted Error Covariance P- (last step), k = 39");
  // The number is read from behind the "]" so that the entry's index is not taken for the value.
  // Near the limit an error in P- shrinks by (1/2.618)^2, about 0.146, per step, so after 40 steps
  // only the printed digits matter, which the 1e-6 allows for.
  EXPECT_NEAR(std::stod(lines[1].substr(lines[1].find(']') + 1)), (1 + std::sqrt(5.0)) / 2, 1e-6);
  EXPECT_EQ(lines[2], "");
  EXPECT_EQ(lines[3], "Updated Error Covariance P+ (last step), k = 39");
  EXPECT_NEAR(std::stod(lines[4].substr(lines[4].find(']') + 1)), (std::sqrt(5.0) - 1) / 2, 1e-6);
  // Two header lines, then two lines for each of the 40 steps.
  EXPECT_EQ(TextLines(dir.Get("COVWALK.OUT")).size(), 2u + 80u);
  // RDMPROCGEN with seed 1 and 100 steps writes the shipped TGTZ.DAT again.
  const std::string shipped = dir.Get("TGTZ.DAT");
  // Without the removal the comparison below could pass on the file that was already there, even
  // if the run wrote nothing.
  dir.Remove("TGTZ.DAT");
  o = dir.Run({"--batch", "--steps", "100", "--seed", "1", "TGTGEN.PRM"});
  EXPECT_EQ(o.code, 0) << o.err;
  EXPECT_EQ(dir.Get("TGTZ.DAT"), shipped);
  EXPECT_TRUE(Has(o.out, "True State (last step), k = 99")) << o.out;
  // A Monte Carlo run takes its steps from its z file; the smoother lists Ps.
  o = dir.Run({"--batch", "TGTMS.PRM"});
  // No --steps is given here. The 100 measurements make the last step k = 99, while the smoothed
  // results are listed for k = 0.
  EXPECT_EQ(o.code, 0) << o.err;
  for (const char* title : {"Predicted Error Covariance P- (last step), k = 99", "Updated Error Covariance P+ (last step), k = 99",
                            "Smoothed Error Covariance Ps (first step smoothed), k = 0",
                            "Smoothed State Estimate xs (first step smoothed), k = 0"})
    EXPECT_TRUE(Has(o.out, title)) << title << "\n" << o.out;
}

// The summary is checked by computing it again from the history file, so a difference between what
// is printed and what is written shows up, whatever the random numbers were.
TEST(CovrunBatch, TheEnsembleNeedsNoZFileAndPrintsWhatItsHistoryHolds) {
  BatchFolder dir;
  // With the z file gone, any attempt to read measurements from it would make this run fail. The
  // ensemble has to draw its own.
  dir.Remove("TGTZ.DAT");
  BatchOutcome o = dir.Run({"--batch", "--runs", "300", "--steps", "50", "--ensemble", "ENS.DAT", "TGTENS.PRM"});
  EXPECT_EQ(o.code, 0) << o.err;
  EXPECT_EQ(o.err, "");
  EXPECT_FALSE(dir.Exists("TGTEXH.DAT"));  // only the ensemble history is written
  std::vector<std::string> out = TextLines(o.out);
  ASSERT_GE(out.size(), 5u) << o.out;
  // No --seed is given, so the seeds start at 1, and each run takes the next one: 300 runs end at
  // seed 300.
  EXPECT_EQ(out[0], "Ensemble of 300 runs, 50 steps, seeds 1 to 300");
  EXPECT_TRUE(Has(out[1], "The filter's covariance agrees with its errors: sample σ / filter σ = ")) << o.out;
  // The layout: three header lines that begin with a word, then per step
  // 1 + 3n + 3 fields apart by blanks.
  const std::vector<std::string> lines = TextLines(dir.Get("ENS.DAT"));
  ASSERT_EQ(lines.size(), 3u + 50u);
  EXPECT_EQ(lines[1], "ensemble runs 300 seeds 1 300 steps 50 states 2 estimated 2 dof 2 truth OWN form table");
  // With two states a line has 1 + 3*2 + 3 = 10 fields. The column numbers used further down
  // follow from this order.
  EXPECT_EQ(Fields(lines[2]), (std::vector<std::string>{"step", "mean(1)", "sample(1)", "filter(1)", "mean(2)", "sample(2)",
                                                         "filter(2)", "nees", "lower", "upper"}));
  // The cast is needed because isalpha is undefined for a negative char, which a byte outside
  // ASCII can be.
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(std::isalpha(static_cast<unsigned char>(Fields(lines[static_cast<size_t>(i)])[0][0])));
  const auto rows = EnsembleRows(dir.Get("ENS.DAT"));
  // The bounds depend on the number of runs and the degrees of freedom alone, so one pair serves
  // for every step. The file holds rounded decimals, hence the relative tolerance in the
  // comparisons.
  const covrun::NeesBounds bounds = covrun::MeanNeesBounds(300, 2);
  double ratios[2] = {0, 0};
  long inside = 0;
  for (size_t k = 0; k < rows.size(); ++k) {
    ASSERT_EQ(rows[k].size(), 10u);
    EXPECT_EQ(rows[k][0], static_cast<double>(k));
    EXPECT_NEAR(rows[k][8], bounds.lower, 1e-8 * bounds.lower);
    EXPECT_NEAR(rows[k][9], bounds.upper, 1e-8 * bounds.upper);
    // State i has its sample sigma in column 2 + 3i and its filter sigma in column 3 + 3i: columns
    // 2 and 3 for the first state, 5 and 6 for the second. The quotient is formed per step and
    // then summed, so the result is a mean of ratios and not a ratio of means.
    for (int i = 0; i < 2; ++i) ratios[i] += rows[k][2 + 3 * static_cast<size_t>(i)] / rows[k][3 + 3 * static_cast<size_t>(i)];
    // A value exactly on a bound counts as inside. One step of the 50 is worth 2.0 % in the
    // summary.
    if (rows[k][7] >= rows[k][8] && rows[k][7] <= rows[k][9]) ++inside;
  }
  // The summary is that of the file.
  char expected[128];
  // The sums cover 50 steps for each of two states, so dividing by 2 and by 50 gives the mean of
  // 100 quotients. The second and third output lines are joined with a blank below because the
  // sentence may wrap from one to the other.
  std::snprintf(expected, sizeof expected, "sample σ / filter σ = %.3f averaged", (ratios[0] + ratios[1]) / 2 / 50);
  EXPECT_TRUE(Has(out[1] + " " + out[2], expected)) << expected << "\n" << o.out;
  std::snprintf(expected, sizeof expected, "inside its 95 %% bounds on %.1f %% of the steps", 100.0 * static_cast<double>(inside) / 50);
  EXPECT_TRUE(Has(o.out, expected)) << expected << "\n" << o.out;
  // The list of single states has its own mean for x(2), taken over the steps alone. This catches
  // a summary that is right overall but mixes up the states.
  std::snprintf(expected, sizeof expected, "x(2)   sample σ / filter σ  %.3f", ratios[1] / 50);
  EXPECT_TRUE(Has(o.out, expected)) << expected << "\n" << o.out;
  // The filter whose Q is too small, against the truth that TGTGEN.PRM
  // describes.
  o = dir.Run({"--batch", "--runs", "300", "--steps", "50", "--truth", "TGTGEN.PRM", "TGTLOWQ.PRM"});
  EXPECT_EQ(o.code, 0) << o.err;
  out = TextLines(o.out);
  ASSERT_GE(out.size(), 2u);
  EXPECT_TRUE(Has(out[1], "The errors are larger than the filter believes: sample σ / filter σ = ")) << o.out;
  // stod stops at the first character that is not part of the number, so the words after the ratio
  // do no harm. The + 3 skips the three characters of " = ".
  const double ratio = std::stod(out[1].substr(out[1].find(" = ") + 3));
  EXPECT_GT(ratio, 1.5);
}

// What the ensemble reads for itself (a truth parameter file's inputs, the
// run's sequences read again for its steps) is read with the processors'
// read warnings, as the run's own inputs are: a value that is not a number
// is said, never read as 0 without a word.
TEST(CovrunBatch, TheEnsemblesOwnInputsGetTheReadWarnings) {
  BatchFolder dir;
  dir.Put("TQBAD.DAT", "[2:2] CONSTANT : Q with a word for a value\r\n0.1\r\n0.0 abc\r\n");
  std::string truth = dir.Get("TGTGEN.PRM");
  // The 8 is the length of "TGTQ.DAT". If the shipped file no longer held that name, find would
  // return npos and replace would throw, so the test cannot go on with an unchanged truth.
  truth.replace(truth.find("TGTQ.DAT"), 8, "TQBAD.DAT");
  dir.Put("TBAD.PRM", truth);
  BatchOutcome o = dir.Run({"--batch", "--runs", "20", "--steps", "10", "--truth", "TBAD.PRM", "TGTMC.PRM"});
  // A bad value is a warning and not a fault: the run goes on with 0 in its place and still ends
  // with code 0.
  EXPECT_EQ(o.code, 0) << o.err;
  EXPECT_TRUE(Has(o.err, "warning: Data file ")) << o.err;
  EXPECT_TRUE(Has(o.err, "TQBAD.DAT")) << o.err;
  EXPECT_TRUE(Has(o.err, "line 3: \"abc\" is not a number, read as 0")) << o.err;
  // An R sequence whose fault lies past the steps of the run's own z file.
  std::string r = "[1:1] F : R by step\r\n";
  for (int k = 0; k < 30; ++k) r += "1.0\r\n";
  r += "abc\r\n";
  dir.Put("RSEQ.DAT", r);
  std::string run = dir.Get("TGTMC.PRM");
  // The 10 covers the mode letter, the blank and the file name, so the constant R becomes a
  // sequence in one replacement.
  run.replace(run.find("C TGTR.DAT"), 10, "F RSEQ.DAT");
  dir.Put("RS.PRM", run);
  o = dir.Run({"--batch", "--runs", "20", "--steps", "40", "RS.PRM"});
  EXPECT_EQ(o.code, 0) << o.err;
  EXPECT_TRUE(Has(o.err, "RSEQ.DAT")) << o.err;
  EXPECT_TRUE(Has(o.err, "line 32: \"abc\" is not a number, read as 0")) << o.err;
  // A clean ensemble says nothing.
  o = dir.Run({"--batch", "--runs", "20", "--steps", "10", "--truth", "TGTGEN.PRM", "TGTMC.PRM"});
  // The whole of standard error must be empty, which also rules out a warning that comes up for
  // good input.
  EXPECT_EQ(o.err, "");
}

// Random draws must depend on the seed of a run and not on the thread that computes it, and the
// results must be added up in an order that does not change with the thread count. Otherwise
// rounding alone would alter the bytes.
TEST(CovrunBatch, TheFilesAreTheSameOnOneThreadAndOnSeveral) {
  BatchFolder dir;
  for (const char* prm : {"TGTENS.PRM", "TGTMS.PRM", "TGTMSCH.PRM"}) {
    SCOPED_TRACE(prm);
    // Declared inside the loop, so each parameter file gets its own reference: the history written
    // on one thread, which the runs on three and eight threads must repeat.
    std::string first;
    for (const char* threads : {"ESTIMO_THREADS=1", "ESTIMO_THREADS=3", "ESTIMO_THREADS=8"}) {
      const BatchOutcome o = dir.Run({"--batch", "--runs", "45", "--steps", "30", "--seed", "1000", "--truth", "TGTGEN.PRM",
                                      "--ensemble", "E.DAT", "--partial", prm},
                                     threads);
      EXPECT_EQ(o.code, 0) << o.err;
      const std::string file = dir.Get("E.DAT");
      // The line count shows that a full history was written, so that the comparison is not
      // between two empty or cut files.
      EXPECT_EQ(TextLines(file).size(), 3u + 30u);
      if (first.empty()) first = file;
      EXPECT_EQ(file, first) << threads;
    }
  }
}

// One command line that must be refused or stopped. The name appears only in the trace of a
// failure, and says is a piece of the expected message, not the whole of it.
struct FaultCase {
  const char* name;
  std::vector<std::string> args;
  int code;
  std::string says;
};

// The cases show what the exit codes stand for: 106 for a command line or input that does not fit,
// 2 for a file that is not found, 3 for an output that cannot be created, and 1 for a run that
// stopped on its way.
TEST(CovrunBatch, EveryFaultGoesToStandardErrorWithItsCode) {
  BatchFolder dir;
  dir.Put("NOMODE.PRM", "2 NOTHING\r\n1\r\n");
  // QQ.DAT is not created anywhere in this test. The other input files named here are there, so
  // the missing Q is what the run must report.
  dir.Put("NOQ.PRM", "2 MONTECARLO   \r\n1\r\nC TGTPHI.DAT\r\nC QQ.DAT\r\nC TGTH.DAT\r\nC TGTR.DAT\r\n  TGTX0.DAT\r\n  TGTP0.DAT\r\n"
                     "F TGTZ.DAT\r\n  XH.DAT\r\n");
  dir.Put("Q3.DAT", "[3:3] CONSTANT\r\n1\r\n0 1\r\n0 0 1\r\n");
  dir.Put("BIGQ.PRM", "2 COVARIANCE   \r\n1\r\nC TGTPHI.DAT\r\nC Q3.DAT\r\nC TGTH.DAT\r\nC TGTR.DAT\r\n  P.OUT\r\n  TGTP0.DAT\r\n");
  // Q turns indefinite from step 3 on.
  dir.Put("QBAD.DAT", "[2:2] E\r\n0\r\n0.1\r\n0 0.1\r\n3\r\n0.1\r\n0.2 0.1\r\n");
  // From step 3 on QBAD.DAT gives 0.1 on the diagonal and 0.2 beside it. The eigenvalues are 0.3
  // and -0.1, so this Q is no covariance although its diagonal is positive.
  dir.Put("QBAD.PRM", "2 COVARIANCE   \r\n1\r\nC TGTPHI.DAT\r\nE QBAD.DAT\r\nC TGTH.DAT\r\nC TGTR.DAT\r\n  QBAD.OUT\r\n  TGTP0.DAT\r\n");
  dir.Put("ONTOPHI.PRM", "2 COVARIANCE   \r\n1\r\nC TGTPHI.DAT\r\nC TGTQ.DAT\r\nC TGTH.DAT\r\nC TGTR.DAT\r\n  tgtphi.dat\r\n  TGTP0.DAT\r\n");
  const std::vector<FaultCase> cases = {
      {"a command line not understood", {"--batch", "--frobnicate", "TGTENS.PRM"}, 106, "\"--frobnicate\" is not understood"},
      {"no parameter file", {"--batch", "--steps", "5"}, 106, "no parameter file is named"},
      {"steps that are no number", {"--batch", "--steps", "ten", "COVWALK.PRM"}, 106, "--steps ten"},
      {"a missing parameter file", {"--batch", "NONE.PRM"}, 2, "Runtime error 2: file not found"},
      {"line 1 names no mode type", {"--batch", "NOMODE.PRM"}, 106, "line 1 names no mode type"},
      {"a missing data file", {"--batch", "NOQ.PRM"}, 2, "Runtime error 2: file not found"},
      {"a data file of another size", {"--batch", "--steps", "5", "BIGQ.PRM"}, 106,
       "File Q3.DAT: its header gives the size [3:3], the run needs [2:2]. The run does not start."},
      {"steps where the screens ask none", {"--batch", "--steps", "5", "TGTMC.PRM"}, 106,
       "--steps cannot be given: the measurement file TGTZ.DAT sets the number of steps"},
      {"no steps where the screens ask", {"--batch", "COVWALK.PRM"}, 106, "--steps N is needed"},
      {"a seed where nothing is drawn", {"--batch", "--steps", "5", "--seed", "3", "COVWALK.PRM"}, 106, "--seed cannot be given"},
      {"an output on an input", {"--batch", "--steps", "5", "ONTOPHI.PRM"}, 106,
       "The output tgtphi.dat (line 7) names the same file as the input TGTPHI.DAT (line 3)"},
      {"a run that stopped", {"--batch", "--steps", "10", "QBAD.PRM"}, 1,
       "The process noise covariance Q is not positive semidefinite at step 3; what was computed up to there is printed"},
      {"an ensemble of a covariance type", {"--batch", "--runs", "10", "--steps", "5", "COVWALK.PRM"}, 106,
       "--runs: an ensemble belongs to the Monte Carlo types"},
      {"one run", {"--batch", "--runs", "1", "--steps", "5", "TGTENS.PRM"}, 106, "--runs 1: the number of runs"},
      {"an ensemble without steps", {"--batch", "--runs", "10", "TGTENS.PRM"}, 106, "--steps N is needed"},
      {"a truth for a single run", {"--batch", "--truth", "TGTGEN.PRM", "TGTMC.PRM"}, 106, "give --runs K"},
      {"the runs given twice", {"--batch", "--runs", "10", "--runs", "20", "--steps", "5", "TGTENS.PRM"}, 106,
       "--runs is given twice: give each option once"},
      {"a partial form without a history", {"--batch", "--runs", "10", "--steps", "5", "--partial", "TGTENS.PRM"}, 106,
       "--partial is the form of the ensemble history: give --ensemble FILE"},
      {"an option without its value", {"--batch", "TGTENS.PRM", "--steps"}, 106, "--steps needs a value"},
      {"a missing truth file", {"--batch", "--runs", "10", "--steps", "5", "--truth", "NONE.PRM", "--ensemble", "E.DAT", "TGTENS.PRM"},
       2, "NONE.PRM cannot be opened (file not found). The ensemble does not start."},
      {"a truth of another n", {"--batch", "--runs", "10", "--steps", "5", "--truth", "COVWALK.PRM", "TGTENS.PRM"}, 106,
       "The truth parameter file COVWALK.PRM, line 1: it names no RDMPROCGEN run"},
      {"an ensemble history on an input", {"--batch", "--runs", "10", "--steps", "5", "--ensemble", "tgtq.dat", "TGTENS.PRM"}, 106,
       "tgtq.dat is the input TGTQ.DAT (line 4) of this run: the ensemble history is not written there"},
      {"an ensemble history on the truth", {"--batch", "--runs", "10", "--steps", "5", "--truth", "TGTGEN.PRM", "--ensemble",
                                            "TGTGEN.PRM", "TGTLOWQ.PRM"},
       106, "TGTGEN.PRM is the same file as TGTGEN.PRM: the ensemble history is not written there"},
      {"an ensemble history that cannot be created", {"--batch", "--runs", "10", "--steps", "5", "--ensemble", "NODIR/E.DAT",
                                                      "TGTENS.PRM"},
       3, "cannot be created (the folder does not exist). The ensemble does not start."},
  };
  for (const FaultCase& t : cases) {
    SCOPED_TRACE(t.name);
    // All cases share the folder, so the inputs that some of them aim an output at are read before
    // each case and compared after it. A damaged file is then reported under the case that did it.
    const std::string phi = dir.Get("TGTPHI.DAT"), q = dir.Get("TGTQ.DAT"), gen = dir.Get("TGTGEN.PRM");
    const BatchOutcome o = dir.Run(t.args);
    EXPECT_EQ(o.code, t.code) << o.err;
    EXPECT_TRUE(Has(o.err, t.says)) << o.err;
    // E.DAT and P.OUT are outputs named by cases that must fail before any output is begun, so
    // their mere existence would be an error.
    EXPECT_FALSE(dir.Exists("E.DAT"));
    EXPECT_FALSE(dir.Exists("P.OUT"));
    EXPECT_EQ(dir.Get("TGTPHI.DAT"), phi);
    EXPECT_EQ(dir.Get("TGTQ.DAT"), q);
    EXPECT_EQ(dir.Get("TGTGEN.PRM"), gen);
  }
  // The run that stopped printed and wrote the steps before step 3.
  const BatchOutcome o = dir.Run({"--batch", "--steps", "10", "QBAD.PRM"});
  // Steps 0, 1 and 2 were completed, so the last one listed is k = 2, and the history has its two
  // header lines and two lines for each of the three steps.
  EXPECT_TRUE(Has(o.out, "Updated Error Covariance P+ (last step), k = 2")) << o.out;
  EXPECT_EQ(TextLines(dir.Get("QBAD.OUT")).size(), 2u + 3u * 2u);
}

// The run itself succeeds and only the writing fails, so the summary must still come out while the
// file on disk is left alone. The limit is set in the shell command that starts covrun and does
// not touch the test program.
TEST(CovrunBatch, AnEnsembleHistoryThatCannotBeWrittenKeepsTheOldFile) {
  BatchFolder dir;
  dir.Put("ENS.DAT", "old\r\n");
  // A file size limit of 4 KiB: the history of 100 steps takes about 17 KiB.
  const BatchOutcome o =
      dir.Run({"--batch", "--runs", "20", "--steps", "100", "--ensemble", "ENS.DAT", "TGTENS.PRM"}, "ulimit -f 4 &&");
  EXPECT_EQ(o.code, 101) << o.err;
  EXPECT_TRUE(Has(o.err, "ENS.DAT could not be written (disk write error); an old file of that name is kept as it was")) << o.err;
  EXPECT_TRUE(Has(o.out, "Ensemble of 20 runs, 100 steps")) << o.out;  // the summary is printed all the same
  EXPECT_EQ(dir.Get("ENS.DAT"), "old\r\n");
  // A leading dot marks the temporary file of a replacement that was not finished. Run has already
  // removed its own .stderr by now, or this loop would find that too.
  for (const auto& e : std::filesystem::directory_iterator(dir.Path("")))
    EXPECT_NE(e.path().filename().string().front(), '.') << e.path();
}

// Runs that are split by seed and computed separately must give the ensemble of one large run. The
// files made first also serve the refusals at the end, so their names and seed ranges matter
// there.
TEST(CovrunBatch, PartialEnsemblesOfSeedRangesCombineIntoTheWhole) {
  BatchFolder dir;
  const auto part = [&](const std::string& seed, const std::string& runs, const std::string& out, bool partial = true) {
    std::vector<std::string> args = {"--batch", "--runs", runs, "--seed", seed, "--steps", "40", "--truth", "TGTGEN.PRM",
                                     "--ensemble", out};
    // The partial form is the default of this helper because --combine accepts no other. The
    // parameter file goes last, after all the options.
    if (partial) args.push_back("--partial");
    args.push_back("TGTLOWQ.PRM");
    const BatchOutcome o = dir.Run(args);
    EXPECT_EQ(o.code, 0) << o.err;
  };
  // Seeds 1..30, 31..50 and 51..57, and all of them at once; the cuts lie
  // inside the chunks of runs.
  part("1", "30", "A.DAT");
  // A range ends at seed + runs - 1: 31 + 20 - 1 = 50, so the next part starts at 51 and no seed
  // is missing or used twice.
  part("31", "20", "B.DAT");
  part("51", "7", "C.DAT");
  part("1", "57", "ALL.DAT");
  // The same runs as A.DAT but in the table form, kept for the refusal case below.
  part("1", "30", "TABLE.DAT", false);
  // The parts are named out of seed order on purpose of the check: the result must still read as
  // seeds 1 to 57. With --partial the output has the same form as ALL.DAT, which lets the header
  // lines be compared as text.
  BatchOutcome o = dir.Run({"--combine", "ABC.DAT", "C.DAT", "A.DAT", "B.DAT", "--partial"});
  EXPECT_EQ(o.code, 0) << o.err;
  EXPECT_EQ(TextLines(o.out).front(), "Ensemble of 57 runs, 40 steps, seeds 1 to 57");
  const std::vector<std::string> combined = TextLines(dir.Get("ABC.DAT")), whole = TextLines(dir.Get("ALL.DAT"));
  ASSERT_EQ(combined.size(), whole.size());
  EXPECT_EQ(combined[0], whole[0]);
  EXPECT_EQ(combined[1], whole[1]);
  // The numbers are compared with a tolerance and not as text, since sums built up from parts
  // round differently. The margin is relative for large values and absolute for small ones: about
  // 1e-9 at 1000, and 1e-12 near 0.
  const auto a = EnsembleRows(dir.Get("ABC.DAT")), b = EnsembleRows(dir.Get("ALL.DAT"));
  for (size_t k = 0; k < a.size(); ++k)
    for (size_t j = 0; j < a[k].size(); ++j) EXPECT_NEAR(a[k][j], b[k][j], 1e-12 * (1 + std::abs(b[k][j]))) << k << " " << j;
  // Two ranges with a gap between them.
  o = dir.Run({"--combine", "AC.DAT", "A.DAT", "C.DAT"});
  EXPECT_EQ(o.code, 0) << o.err;
  // 30 + 7 runs make 37. The ranges stay apart because seeds 31 to 50 are missing, and the
  // history's header gives them as pairs of first and last seed.
  EXPECT_EQ(TextLines(o.out).front(), "Ensemble of 37 runs, 40 steps, seeds 1 to 30, 51 to 57");
  EXPECT_EQ(TextLines(dir.Get("AC.DAT"))[1], "ensemble runs 37 seeds 1 30 51 57 steps 40 states 2 estimated 2 dof 2 truth TGTGEN.PRM form table");
  const std::vector<FaultCase> cases = {
      {"overlapping seeds", {"--combine", "X.DAT", "A.DAT", "ALL.DAT"}, 106, "overlap others: a run would count twice"},
      {"a part in the table form", {"--combine", "X.DAT", "TABLE.DAT", "B.DAT"}, 106, "TABLE.DAT is written in the table form"},
      {"a missing part", {"--combine", "X.DAT", "A.DAT", "NONE.DAT"}, 2, "NONE.DAT cannot be opened (file not found)"},
      {"the output on a part", {"--combine", "a.dat", "A.DAT", "B.DAT"}, 106, "names the same file as the part"},
      {"no part", {"--combine", "X.DAT"}, 106, "needs the output and at least one"},
      {"not an ensemble history", {"--combine", "X.DAT", "TGTZ.DAT"}, 106, "line 2: it is not the line of an ensemble history"},
  };
  for (const FaultCase& t : cases) {
    SCOPED_TRACE(t.name);
    // One case gives a.dat as the output while A.DAT is a part, so the part is compared before and
    // after. The others name X.DAT, which must not come into being.
    const std::string before = dir.Get("A.DAT");
    o = dir.Run(t.args);
    EXPECT_EQ(o.code, t.code) << o.err;
    EXPECT_TRUE(Has(o.err, t.says)) << o.err;
    EXPECT_FALSE(dir.Exists("X.DAT"));
    EXPECT_EQ(dir.Get("A.DAT"), before);
  }
  // Parts of another model do not combine.
  const BatchOutcome own = dir.Run({"--batch", "--runs", "5", "--seed", "100", "--steps", "40", "--ensemble", "OWN.DAT", "--partial",
                                    "TGTLOWQ.PRM"});
  // Seeds 100 to 104 overlap nothing in A.DAT and the steps are 40 in both. What differs is the
  // truth, as no --truth is given here, so the refusal below cannot come from the seeds or the
  // length.
  EXPECT_EQ(own.code, 0);
  o = dir.Run({"--combine", "X.DAT", "A.DAT", "OWN.DAT"});
  EXPECT_EQ(o.code, 106);
  EXPECT_TRUE(Has(o.err, "are not parts of one ensemble")) << o.err;
}

}  // namespace

namespace screens {

// The lists of covrun --batch are, digit for digit, what the screens store
// for the same run: the smoother's four results (P-, P+, Ps, xs), stored
// with A to D on the headless console, against the batch form's lines.
TEST(CovrunBatch, TheListsAreTheStoredResultsToTheLastDigit) {
  // The same parameter file is run twice, first by the program in batch form and then through the
  // screens, and the values are compared as text. A difference in rounding or number of digits
  // fails, even where the numbers would be nearly equal.
  BatchFolder dir;
  const BatchOutcome o = dir.Run({"--batch", "TGTMS.PRM"});
  ASSERT_EQ(o.code, 0) << o.err;
  std::vector<std::string> printed;  // the value of each entry, as printed
  for (const std::string& line : TextLines(o.out))
    if (line.rfind("[", 0) == 0) printed.push_back(line.substr(line.find(']') + 1));
  // The order of the letters is that of the lists in the batch output: P-, P+, Ps, xs. The file
  // names below must keep it too, because the values are matched by position alone.
  const hl::Script keys = hl::Text("a") + covruntest::Answer("PM.DAT") + hl::Text("b") + covruntest::Answer("PP.DAT") +
                          hl::Text("c") + covruntest::Answer("PS.DAT") + hl::Text("d") + covruntest::Answer("XS.DAT") +
                          covruntest::kQuit;
  ASSERT_EQ(covruntest::CovrunFolder::Run(dir.Path("TGTMS.PRM"), keys), 0) << covruntest::CovrunFolder::Screen();
  std::vector<std::string> stored;  // the value of each line of the four files, in their order
  for (const char* name : {"PM.DAT", "PP.DAT", "PS.DAT", "XS.DAT"}) {
    const std::vector<std::string> lines = TextLines(dir.Get(name));
    ASSERT_GT(lines.size(), 1u) << name;
    // The first line of a stored file is its header. Further lines without ":[" hold no entry and
    // are passed over; in the others the value stands before the colon.
    for (size_t k = 1; k < lines.size(); ++k) {
      const std::string& l = lines[k];
      if (l.find(":[") == std::string::npos) continue;
      stored.push_back(l.substr(0, l.find(':')));
    }
  }
  // A symmetric 2 by 2 matrix is listed as its 3 lower entries, so 3 + 3 + 3 + 2 = 11 values are
  // expected. Both counts are asserted before the loop, which uses one index for the two lists.
  ASSERT_EQ(printed.size(), 3u + 3u + 3u + 2u) << o.out;  // n = 2: three triangles and a state
  ASSERT_EQ(printed.size(), stored.size()) << o.out;
  for (size_t k = 0; k < printed.size(); ++k) {
    const auto trim = [](std::string s) {
      // For a text of blanks alone, find_first_not_of returns npos and the whole string is erased.
      // In the next line npos + 1 wraps to 0, which is a valid position in an empty string.
      s.erase(0, s.find_first_not_of(' '));
      s.erase(s.find_last_not_of(' ') + 1);
      return s;
    };
    EXPECT_EQ(trim(printed[k]), trim(stored[k])) << "entry " << k;
  }
}

}  // namespace screens
