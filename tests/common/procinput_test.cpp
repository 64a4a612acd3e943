// The processors' parameter-file reader: run parameters, data-file opening,
// the value reader in its STEADYX and PHIQGEN forms, the reading orders, the
// record of a data file's faults, and the reasons given for a parameter file
// that cannot be used.
#include "common/procinput.h"
#include "common/readwarnings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/headless.h"
#include "platform/process.h"
#include "support/savetxt.h"
#include "support/temp_dir.h"

namespace {

using common::ReaderForm;

// Feeds small hand-made files to the parameter and data readers and checks the values, the exit
// codes and the error text that come out. The usual path is to write the files, set the command
// line, let ReadRunParameters take dimensions and names from it, let OpenDataFiles make one cursor
// for each name, and then draw numbers through a cursor by value or by matrix. The command line is
// process-wide state, so it must be set before the run parameters are read. A cursor carries the
// reading position and the fault record of its file, so the order of calls on it decides what each
// one returns. Program ends arrive as exceptions and are turned into codes.
class ProcInput : public ::testing::Test {
 protected:
  // Runs before each test, so that ScreenBlank and Dump have a started console to read.
  void SetUp() override { con::headless::Start(); }

  // Returns the full path, which the tests need because the directory is not made the current one.
  std::string Write(const std::string& name, const std::string& text) {
    temp_.Put(name, text);
    return temp_.Path(name);
  }
  // A data file: its header line, then the body as given.
  std::string DataFile(const std::string& body) { return Write("m.dat", "[2:2] CONSTANT :  M\r\n" + body); }

  // Runs the program's command line with one argument.
  static void CommandLine(const std::string& arg) {
    // The argument vector wants writable char pointers, hence the named string and the cast. It
    // ends in a null pointer like main's own, which the count of 2 leaves out. prog is gone once
    // this function returns.
    std::string prog = "steadyx";
    std::vector<char*> argv = {prog.data(), const_cast<char*>(arg.c_str()), nullptr};
    proc::Init(2, argv.data());
  }

  // The exit code with which a reader call ends the program, and its stderr.
  template <typename F>
  static int EndCode(F&& call, std::string& err) {
    ::testing::internal::CaptureStderr();
    // The value -1 stands for a call that returned normally. It has to differ from 0, because a
    // missing parameter file ends the program with exactly that code.
    int code = -1;
    try {
      // Only a program end is caught here; any other exception goes on and fails the test.
      call();
    } catch (const con::ProgramEnd& end) {
      code = end.code;
    }
    // Fetched after the catch, so that text written just before the program end is included. This
    // also closes the capture on both paths; googletest allows only one stderr capture at a time.
    err = ::testing::internal::GetCapturedStderr();
    return code;
  }

  // Rows count from 1, and a single character other than a blank anywhere makes the result false.
  static bool ScreenBlank() {
    for (int y = 1; y <= con::kRows; ++y)
      if (con::headless::Row(y) != std::string(80, ' ')) return false;
    return true;
  }

  // Must stay declared before dir_, which is initialised from it: members are built in the order
  // of their declaration.
  testsupport::TempDir temp_{false};
  const std::string dir_ = temp_.Host();
};

// The number lines give their first integer and lose the rest, so "3 1 2" yields 3. Names lose
// what stands before them, be it a letter and a blank or just two blanks, as in "  r.dat". The
// count of 4 stops the reader before "C never.dat".
TEST_F(ProcInput, RunParametersDropPrefixesAndLineRests) {
  std::string prm = Write("run.prm",
                          "2 STEADYSTATE\r\n"
                          "3 1 2\r\n"  // a third number (Schmidt modes) is dropped
                          "F " + dir_ + "/phi.dat\r\n"
                          "E q.dat\r\n"
                          "C h.dat\r\n"
                          "  r.dat\r\n"
                          "C never.dat\r\n");
  CommandLine(prm);
  common::RunParameters run;
  common::ReadRunParameters(run, 4);
  EXPECT_EQ(run.n, 2);
  EXPECT_EQ(run.second, 3);
  EXPECT_EQ(run.names, (std::vector<std::string>{dir_ + "/phi.dat", "q.dat", "h.dat", "r.dat"}));

  // The same run object is filled again while it still holds four names. Exactly two must remain,
  // so the reader has to replace the list and not append to it.
  CommandLine(prm);
  common::ReadRunParameters(run, 2);  // PHIQGEN reads two names
  EXPECT_EQ(run.names, (std::vector<std::string>{dir_ + "/phi.dat", "q.dat"}));
}

// Lines that are not there are no error at this stage: the list is filled up with empty names to
// the count asked for. The complaint comes later, when OpenDataFiles meets an empty name.
TEST_F(ProcInput, ShortParameterFileGivesEmptyNames) {
  CommandLine(Write("run.prm", "1 STEADYSTATE\n1\nF a.dat\n"));
  common::RunParameters run;
  common::ReadRunParameters(run, 4);
  EXPECT_EQ(run.names, (std::vector<std::string>{"a.dat", "", "", ""}));
}

TEST_F(ProcInput, MissingParameterFileEndsSilentlyWithZero) {
  CommandLine(dir_ + "/none.prm");
  common::RunParameters run;
  std::string err;
  // The 0 shows that the program really ended, since a normal return would give -1.
  EXPECT_EQ(EndCode([&] { common::ReadRunParameters(run, 4); }, err), 0);
  EXPECT_EQ(err, "");
  EXPECT_TRUE(ScreenBlank()) << con::headless::Dump();
}

TEST_F(ProcInput, BadDimensionLinesEndWithInvalidNumericFormat) {
  // Each text breaks just one dimension line. The four name lines added below are complete, so
  // that nothing else can cause the code 106.
  const std::vector<std::string> cases = {
      "x STEADYSTATE\n1\n",  // line 1 without an integer
      "2 STEADYSTATE\nm\n",  // line 2 without an integer
      "0 STEADYSTATE\n1\n",  // outside the room of the matrices
      "21 STEADYSTATE\n1\n",
      "2 STEADYSTATE\n21\n",
      "2 STEADYSTATE\n-1\n",
  };
  for (const std::string& text : cases) {
    CommandLine(Write("bad.prm", text + "F a.dat\nF b.dat\nF c.dat\nF d.dat\n"));
    common::RunParameters run;
    std::string err;
    EXPECT_EQ(EndCode([&] { common::ReadRunParameters(run, 4); }, err), 106) << text;
    EXPECT_NE(err.find("106"), std::string::npos) << err;
  }
}

// The accepted side of the limit, next to the 21 that the bad cases refuse on either line.
TEST_F(ProcInput, DimensionsOfTwentyAreTheLargestAccepted) {
  CommandLine(Write("big.prm", "20 STEADYSTATE\n20\nF a.dat\nF b.dat\n"));
  common::RunParameters run;
  common::ReadRunParameters(run, 2);
  EXPECT_EQ(run.n, 20);
  EXPECT_EQ(run.second, 20);
  EXPECT_EQ(run.names, (std::vector<std::string>{"a.dat", "b.dat"}));
}

TEST_F(ProcInput, MissingDataFileEndsWithFileNotFound) {
  // The first file exists, so the failure can only come from the second name in the list.
  std::string good = DataFile("1\n");
  std::vector<common::DataCursor> cursors;
  std::string err;
  int code = EndCode([&] { common::OpenDataFiles({good, dir_ + "/missing.dat"}, cursors); }, err);
  EXPECT_EQ(code, 2);
  EXPECT_NE(err.find("Runtime error 2"), std::string::npos) << err;
  EXPECT_TRUE(ScreenBlank());
}

struct ValueCase {
  const char* what;
  ReaderForm form;
  std::string body;
  // May be longer than the file has numbers; the calls past its end are expected to give 0.
  std::vector<double> values;  // what successive calls give
};

TEST_F(ProcInput, NextDataValueForms) {
  const std::string longLine = "1" + std::string(77, ' ') + "2345\n7\n";  // 82 characters
  const std::vector<ValueCase> cases = {
      {"index part", ReaderForm::kSteady, "  1.25E-3   :[ 1][ 1]\n2\n", {0.00125, 2}},
      {"three on a line", ReaderForm::kSteady, "1 -2.5 3e2\n", {1, -2.5, 300, 0}},
      {"many blanks", ReaderForm::kPhiqgen, "   5     6   \n7\n", {5, 6, 7}},
      {"steady skips empty and comment lines", ReaderForm::kSteady,
       "1\n\n: a comment\n     \n2\n", {1, 2, 0}},
      {"phiqgen: each empty line is a 0", ReaderForm::kPhiqgen,
       "1\n\n: a comment\n     \n2\n", {1, 0, 0, 0, 2}},
      {"phiqgen drops one trailing ;", ReaderForm::kPhiqgen, "4.0;\n1 2 ;\n;\n3\n", {4, 1, 2, 0, 3}},
      {"steady keeps the ;", ReaderForm::kSteady, "4.0;\n5\n", {0, 5}},
      {"letters", ReaderForm::kSteady, "abc 5 1x\n", {0, 5, 0}},
      {"only the header", ReaderForm::kSteady, "", {0, 0, 0}},
      {"only the header, phiqgen", ReaderForm::kPhiqgen, "", {0, 0}},
      {"a line past 80 characters is read whole", ReaderForm::kSteady, longLine, {1, 2345, 7}},
      {"CR LF lines", ReaderForm::kSteady, "1\r\n\r\n2\r\n", {1, 2}},
      {"Ctrl-Z ends the file", ReaderForm::kSteady, "1\n\x1a" "3\n4\n", {1, 0, 0}},
  };
  for (const ValueCase& c : cases) {
    std::vector<common::DataCursor> cursors;
    common::OpenDataFiles({DataFile(c.body)}, cursors);
    ASSERT_EQ(cursors.size(), 1u);
    for (size_t k = 0; k < c.values.size(); ++k)
      EXPECT_DOUBLE_EQ(common::NextDataValue(cursors[0], c.form), c.values[k])
          << c.what << ", value " << k + 1;
  }
}

TEST_F(ProcInput, IndexPartLeavesNothingPending) {
  std::vector<common::DataCursor> cursors;
  common::OpenDataFiles({DataFile("  1.25E-3   :[ 1][ 1]\n")}, cursors);
  EXPECT_DOUBLE_EQ(common::NextDataValue(cursors[0], ReaderForm::kSteady), 0.00125);
  // The text after the colon must not wait as a further value, or the next call would try to read
  // "[ 1][ 1]" as numbers.
  EXPECT_EQ(cursors[0].pending, "");
}

// The leading block of m, row by row, against the expected rows.
void ExpectBlock(const common::Matrix20& m, const std::vector<std::vector<double>>& rows) {
  // The vectors count from 0 and the matrix from 1, hence the added ones. Only the elements given
  // in rows are compared, and the rest of the 20 by 20 matrix is not looked at.
  for (size_t i = 0; i < rows.size(); ++i)
    for (size_t j = 0; j < rows[i].size(); ++j)
      EXPECT_EQ(m(static_cast<int>(i) + 1, static_cast<int>(j) + 1), rows[i][j])
          << "[" << i + 1 << ", " << j + 1 << "]";
}

TEST_F(ProcInput, SymmetricOrderReadsTheLowerTriangleByRows) {
  // Order 3 needs 1 + 2 + 3 = 6 values, which leaves the 7 for the next call. The 5, in row 3 and
  // column 2 of the file, is expected at [2, 3]. Both forms must agree, as the body has no empty
  // lines.
  for (ReaderForm form : {ReaderForm::kSteady, ReaderForm::kPhiqgen}) {
    std::vector<common::DataCursor> cursors;
    common::OpenDataFiles({DataFile("1\n2 3\n4 5 6\n7\n")}, cursors);
    common::Matrix20 q;
    common::ReadSymmetricMatrix(cursors[0], form, 3, q);
    // Row i, column j (j <= i) of the file lands at [j, i].
    ExpectBlock(q, {{1, 2, 4}, {0, 3, 5}, {0, 0, 6}});
    // The seventh value was never read.
    EXPECT_EQ(common::NextDataValue(cursors[0], form), 7);
  }
}

TEST_F(ProcInput, FullOrderIsRowByRowAndShortFilesGiveZeros) {
  std::vector<common::DataCursor> cursors;
  common::OpenDataFiles({DataFile("1 2 3\n4\n")}, cursors);
  common::Matrix20 h;
  // Two rows of three need six values and the file has four, so the last two elements come out as
  // 0.
  common::ReadFullMatrix(cursors[0], ReaderForm::kSteady, 2, 3, h);
  ExpectBlock(h, {{1, 2, 3}, {4, 0, 0}});
}

TEST_F(ProcInput, EachDataFileHasItsOwnCursor) {
  std::string a = Write("a.dat", "header a\n1 2\n3\n");
  std::string b = Write("B.DAT", "header b\n10\n20\n");
  std::vector<common::DataCursor> cursors;
  common::OpenDataFiles({a, b}, cursors);
  ASSERT_EQ(cursors.size(), 2u);
  // After this call the 2 of the first file is still pending. Reading the second file in between
  // must not disturb it.
  EXPECT_EQ(common::NextDataValue(cursors[0], ReaderForm::kSteady), 1);
  EXPECT_EQ(common::NextDataValue(cursors[1], ReaderForm::kSteady), 10);
  EXPECT_EQ(common::NextDataValue(cursors[0], ReaderForm::kSteady), 2);
  EXPECT_EQ(common::NextDataValue(cursors[0], ReaderForm::kSteady), 3);
  EXPECT_EQ(common::NextDataValue(cursors[1], ReaderForm::kSteady), 20);
}


// --- Faults of the data files: the values stay as the reading rules give
// them, and the cursor keeps the first fault and a count of the others.

struct FaultCase {
  const char* what;
  ReaderForm form;
  std::string body;            // after the header line
  std::vector<double> values;  // what successive calls give
  common::ReadFaultKind kind;  // the first fault
  // Line, token and counts are compared only when a fault is expected; in the other cases they are
  // placeholders.
  int line;                    // its line (the header is line 1)
  std::string token;           // kNotANumber: the token
  // Running out of data counts as one fault, however many values are missing. "a b" and "c" read
  // with five calls give the first fault "a", then "b", "c" and the early end, so 3 here and 2 in
  // missing.
  int more;                    // faults after the first
  int missing;                 // values read as 0 after the end of the file
};

TEST_F(ProcInput, FaultsAreRecordedWithTheValuesOfTheRules) {
  using K = common::ReadFaultKind;
  const std::string straddle = "1" + std::string(77, ' ') + "2345\n7\n";  // 82 characters
  const std::string longIndex = "1.5" + std::string(40, ' ') + ":" + std::string(60, 'i') + "\n2\n";
  const std::vector<FaultCase> cases = {
      {"tab-separated", ReaderForm::kSteady, "1\t2\t3\n\t4\t5 \t6\t\n", {1, 2, 3, 4, 5, 6},
       K::kNone, 0, "", 0, 0},
      {"tab-separated, phiqgen", ReaderForm::kPhiqgen, "1\t2\n3\t;\t\n", {1, 2, 3},
       K::kNone, 0, "", 0, 0},
      {"comma", ReaderForm::kSteady, "1,5 2\n", {0, 2}, K::kNotANumber, 2, "1,5", 0, 0},
      {"Fortran exponent", ReaderForm::kSteady, "1\n1.0D0 2\n", {1, 0, 2},
       K::kNotANumber, 3, "1.0D0", 0, 0},
      {"NaN", ReaderForm::kPhiqgen, "NaN\n1\n", {0, 1}, K::kNotANumber, 2, "NaN", 0, 0},
      {"beyond a double", ReaderForm::kSteady, "1E999\n", {0}, K::kNotANumber, 2, "1E999", 0, 0},
      {"short file", ReaderForm::kSteady, "1 2\n3\n", {1, 2, 3, 0, 0}, K::kEndedEarly, 3, "", 0, 2},
      {"short file, phiqgen", ReaderForm::kPhiqgen, "1\n", {1, 0, 0}, K::kEndedEarly, 2, "", 0, 2},
      {"only the header", ReaderForm::kSteady, "", {0}, K::kEndedEarly, 1, "", 0, 1},
      {"a value across column 80 is read whole", ReaderForm::kSteady, straddle, {1, 2345, 7},
       K::kNone, 0, "", 0, 0},
      {"long index part loses no value", ReaderForm::kSteady, longIndex, {1.5, 2},
       K::kNone, 0, "", 0, 0},
      {"CR-only line ends", ReaderForm::kSteady, "1 2\r3\r\r4\r", {1, 2, 3, 4},
       K::kNone, 0, "", 0, 0},
      {"CR-only line ends, phiqgen", ReaderForm::kPhiqgen, "1\r\r2\r", {1, 0, 2},
       K::kNone, 0, "", 0, 0},
      {"phiqgen empty lines are values, no fault", ReaderForm::kPhiqgen, "1\n\n: c\n2\n",
       {1, 0, 0, 2}, K::kNone, 0, "", 0, 0},
      {"several faults", ReaderForm::kSteady, "a b\nc\n", {0, 0, 0, 0, 0},
       K::kNotANumber, 2, "a", 3, 2},
      {"a value beyond column 80 is read whole", ReaderForm::kSteady,
       std::string(78, ' ') + "1E+7\n", {1E+7}, K::kNone, 0, "", 0, 0},
  };
  for (const FaultCase& c : cases) {
    std::vector<common::DataCursor> cursors;
    common::OpenDataFiles({DataFile(c.body)}, cursors);
    common::DataCursor& cur = cursors[0];
    for (size_t k = 0; k < c.values.size(); ++k)
      EXPECT_DOUBLE_EQ(common::NextDataValue(cur, c.form), c.values[k])
          << c.what << ", value " << k + 1;
    EXPECT_EQ(cur.first.kind, c.kind) << c.what;
    if (c.kind == K::kNone) continue;
    EXPECT_EQ(cur.first.line, c.line) << c.what;
    EXPECT_EQ(cur.first.token, c.token) << c.what;
    EXPECT_EQ(cur.moreFaults, c.more) << c.what;
    EXPECT_EQ(cur.missing, c.missing) << c.what;
  }
}

// Lines as numpy's savetxt writes them (25 characters a value): a 4 x 4 and
// a 20 x 20 matrix, full and as a lower triangle, read whole in both forms,
// each value the number its text stands for.
TEST_F(ProcInput, SavetxtLinesAreReadWhole) {
  for (int k : {4, 20}) {
    const testsupport::Rows rows = testsupport::DigitMatrix(k, k, k == 4 ? 1e3 : 1e-7, 7u + k);
    for (ReaderForm form : {ReaderForm::kSteady, ReaderForm::kPhiqgen}) {
      for (bool lower : {false, true}) {
        SCOPED_TRACE(std::to_string(k) + (lower ? " lower" : " full") +
                     (form == ReaderForm::kSteady ? " steady" : " phiqgen"));
        const std::string body = testsupport::SavetxtLines(rows, lower);
        const std::string last = body.substr(body.rfind('\n', body.size() - 2) + 1);
        ASSERT_GT(last.size(), k == 4 ? 95u : 480u);  // the last row's length
        std::vector<common::DataCursor> cursors;
        common::OpenDataFiles({DataFile(body)}, cursors);
        common::Matrix20 m;
        if (lower) {
          common::ReadSymmetricMatrix(cursors[0], form, k, m);
        } else {
          common::ReadFullMatrix(cursors[0], form, k, k, m);
        }
        for (int i = 1; i <= k; ++i)
          for (int j = 1; j <= (lower ? i : k); ++j) {
            const double want = testsupport::AsWritten(rows[i - 1][j - 1]);
            EXPECT_EQ(lower ? m(j, i) : m(i, j), want) << i << "," << j;
          }
        EXPECT_EQ(cursors[0].first.kind, common::ReadFaultKind::kNone);
        EXPECT_EQ(cursors[0].longLine, 0);
        EXPECT_FALSE(common::MoreDataValues(cursors[0]));  // every value taken, none left
      }
    }
  }
}

// A line of up to kMaxDataLineLength characters is read whole; a longer one
// is refused by its number: the file is read no further (its values 0, no
// more faults counted), and the processor ends before it computes.
TEST_F(ProcInput, ALineBeyondTheLimitIsRefused) {
  const size_t limit = common::kMaxDataLineLength;
  const std::string atLimit = std::string(limit - 1, ' ') + "5";
  {
    std::vector<common::DataCursor> cursors;
    common::OpenDataFiles({DataFile("1\n" + atLimit + "\n2\n")}, cursors);
    for (double v : {1.0, 5.0, 2.0}) EXPECT_EQ(common::NextDataValue(cursors[0], ReaderForm::kSteady), v);
    EXPECT_EQ(cursors[0].longLine, 0);
  }
  const std::string over = std::string(limit, ' ') + "5";
  for (ReaderForm form : {ReaderForm::kSteady, ReaderForm::kPhiqgen}) {
    std::vector<common::DataCursor> cursors;
    const std::string path = DataFile("1\n" + over + "\n2\n");
    common::OpenDataFiles({path}, cursors);
    common::DataCursor& c = cursors[0];
    EXPECT_EQ(common::NextDataValue(c, form), 1.0);
    EXPECT_EQ(common::NextDataValue(c, form), 0.0);
    EXPECT_EQ(common::NextDataValue(c, form), 0.0);  // the "2" after it is not read
    EXPECT_FALSE(common::MoreDataValues(c));
    EXPECT_EQ(c.longLine, 3);
    EXPECT_EQ(c.first.kind, common::ReadFaultKind::kNone);  // no warning: a refusal
    EXPECT_EQ(c.missing, 0);
    std::string err;
    EXPECT_EQ(EndCode([&] { common::RefuseLongLines(cursors); }, err), 106);
    EXPECT_EQ(err, "Runtime error 106: " + dos::FullPath(path) + ", line 3 is longer than 65536 characters\n");
  }
  // A file whose long line is never reached is no fault.
  std::vector<common::DataCursor> cursors;
  common::OpenDataFiles({DataFile("1 2\n" + over + "\n")}, cursors);
  EXPECT_EQ(common::NextDataValue(cursors[0], ReaderForm::kSteady), 1.0);
  std::string err;
  EXPECT_EQ(EndCode([&] { common::RefuseLongLines(cursors); }, err), -1);
  EXPECT_EQ(err, "");
}

TEST_F(ProcInput, EachDataFileKeepsItsOwnFaults) {
  std::vector<common::DataCursor> cursors;
  common::OpenDataFiles({Write("a.dat", "h\n1 x\n"), Write("b.dat", "h\n1 2\n")}, cursors);
  common::Matrix20 a, b;
  // Both matrices are read before either record is checked, so a fault stored in common for all
  // files would show up in the second cursor.
  common::ReadFullMatrix(cursors[0], ReaderForm::kSteady, 1, 2, a);
  common::ReadFullMatrix(cursors[1], ReaderForm::kSteady, 1, 2, b);
  EXPECT_EQ(cursors[0].first.kind, common::ReadFaultKind::kNotANumber);
  EXPECT_EQ(cursors[1].first.kind, common::ReadFaultKind::kNone);
  ExpectBlock(b, {{1, 2}});
}

// A name line with trailing blanks (a hand-edited parameter file) opens the
// file without them.
TEST_F(ProcInput, TrailingBlanksOfADataFileNameAreDropped) {
  Write("tgtphi.dat", "[1:1] CONSTANT\r\n2.5\r\n");
  // The first name is in upper case with two blanks behind it, while the file on disk is in lower
  // case. Opening it therefore has to ignore case as well as drop the blanks.
  CommandLine(Write("run.prm", "1 STMQCOMPUTE\r\n1\r\nF " + dir_ + "/TGTPHI.DAT  \r\nF " + dir_ +
                                   "/tgtphi.dat\r\n"));
  common::RunParameters run;
  common::ReadRunParameters(run, 2);
  EXPECT_EQ(run.names[0], dir_ + "/TGTPHI.DAT  ");  // the name is kept as the file has it
  std::vector<common::DataCursor> cursors;
  common::OpenDataFiles(run.names, cursors);
  EXPECT_EQ(common::NextDataValue(cursors[0], ReaderForm::kPhiqgen), 2.5);
  EXPECT_EQ(cursors[0].first.kind, common::ReadFaultKind::kNone);
}

TEST_F(ProcInput, DimensionOutsideTheRangeIsSaidInWords) {
  struct Case {
    std::string lines;
    std::string reason;
  };
  // 99999 does not fit 16 bits and must still appear in full in the message.
  const std::vector<Case> cases = {
      {"0 STEADYSTATE\n1\n", "line 1: the dimension 0 is outside 1 to 20"},
      {"21 STEADYSTATE\n1\n", "line 1: the dimension 21 is outside 1 to 20"},
      {"2 STEADYSTATE\n-1\n", "line 2: the dimension -1 is outside 1 to 20"},
      {"2 STEADYSTATE\n99999\n", "line 2: the dimension 99999 is outside 1 to 20"},
  };
  for (const Case& c : cases) {
    std::string prm = Write("bad.prm", c.lines + "F a.dat\nF b.dat\n");
    CommandLine(prm);
    common::RunParameters run;
    std::string err;
    EXPECT_EQ(EndCode([&] { common::ReadRunParameters(run, 2); }, err), 106) << c.lines;
    // The whole line is compared, final line feed included. The file is named in its DOS form, so
    // the host path has to be converted first.
    EXPECT_EQ(err, "Runtime error 106: " + testsupport::DosForm(prm) + ", " + c.reason + "\n");
  }
}

TEST_F(ProcInput, MissingNameLineIsNamed) {
  std::string a = Write("a.dat", "h\n1\n");
  struct Case {
    std::string names;   // the lines after the two dimension lines
    std::string reason;  // what the error line says after the file's name
  };
  const std::vector<Case> cases = {
      {"F " + a + "\n", "line 4: missing; it should name data file 2"},
      {"F " + a + "\nF " + a + "\nF " + a, "line 6: missing; it should name data file 4"},
      {"", "line 3: missing; it should name data file 1"},
      {"F " + a + "\nF \n", "line 4: names no data file"},
      {"F " + a + "\n\nF " + a + "\n", "line 4: names no data file"},
      {"F " + a + "\nE    \n", "line 4: names no data file"},
  };
  for (const Case& c : cases) {
    std::string prm = Write("short.prm", "1 STEADYSTATE\n1\n" + c.names);
    CommandLine(prm);
    common::RunParameters run;
    common::ReadRunParameters(run, 4);
    std::vector<common::DataCursor> cursors;
    std::string err;
    EXPECT_EQ(EndCode([&] { common::OpenRunDataFiles(run, cursors); }, err), 2) << c.names;
    EXPECT_EQ(err, "Runtime error 2: " + testsupport::DosForm(prm) + ", " + c.reason + "\n");
  }
  // Names that come from no parameter file get the plain report.
  std::vector<common::DataCursor> cursors;
  std::string err;
  EXPECT_EQ(EndCode([&] { common::OpenDataFiles({a, ""}, cursors); }, err), 2);
  EXPECT_EQ(err, "Runtime error 2: file not found\n");
}

// Where a run's names came from travels with the run's own record: a later
// parameter file read into another record does not change what an empty
// name of the first is reported as.
TEST_F(ProcInput, EachRunReportsItsOwnParameterFile) {
  const std::string a = Write("a.dat", "h\n1\n");
  const std::string first = Write("first.prm", "1 STEADYSTATE\n1\nF " + a + "\n");
  const std::string second = Write("second.prm", "1 STEADYSTATE\n1\nF " + a + "\nF \n");
  common::RunParameters one, two;
  CommandLine(first);
  common::ReadRunParameters(one, 2);
  CommandLine(second);
  common::ReadRunParameters(two, 2);
  ASSERT_EQ(one.names, two.names);  // the same names, from two files
  std::vector<common::DataCursor> cursors;
  std::string err;
  EXPECT_EQ(EndCode([&] { common::OpenRunDataFiles(one, cursors); }, err), 2);
  EXPECT_EQ(err, "Runtime error 2: " + testsupport::DosForm(first) +
                     ", line 4: missing; it should name data file 2\n");
  EXPECT_EQ(EndCode([&] { common::OpenRunDataFiles(two, cursors); }, err), 2);
  EXPECT_EQ(err, "Runtime error 2: " + testsupport::DosForm(second) + ", line 4: names no data file\n");
}

// A name line keeps its limit: a name of 78 characters after the prefix is
// read; a longer one would open another file and is refused by its line.
TEST_F(ProcInput, ANameLongerThanItsLineIsRefused) {
  const std::string fits(78, 'n'), longer(79, 'n');
  CommandLine(Write("ok.prm", "1 STEADYSTATE\n1\nF " + fits + "   \n"));
  common::RunParameters run;
  common::ReadRunParameters(run, 1);
  EXPECT_EQ(run.names[0], fits);
  const std::string prm = Write("long.prm", "1 STEADYSTATE\n1\nF a.dat\nF " + longer + "\n");
  CommandLine(prm);
  std::string err;
  EXPECT_EQ(EndCode([&] { common::ReadRunParameters(run, 2); }, err), 3);
  EXPECT_EQ(err, "Runtime error 3: " + testsupport::DosForm(prm) +
                     ", line 4: the file name is longer than 78 characters\n");
}

// Any bytes at all, in the data files and in the parameter file: the reader
// stays inside its texts and matrices (the sanitizer build watches), every
// value is finite, and the fault record is consistent.
TEST_F(ProcInput, AnyBytesAreReadSafely) {
  // A fixed seed, so that a failing round comes up again in the next run.
  std::mt19937 rng(20261223);
  // Blanks, tabs and line ends are repeated to make them likelier, which gives texts that look
  // like lines of numbers instead of one long token.
  const std::string alphabet = "0123456789    \t\t\r\n\n\n::;;.-+eEdD,x\x1a\x01\x7f\xff";
  auto randomText = [&](size_t most) {
    std::string text;
    // From 0 to most - 1, so most must not be 0. It counts steps and not characters, because a
    // step can add a whole run.
    size_t length = rng() % most;
    for (size_t k = 0; k < length; ++k) {
      // About one step in eight adds a raw byte of any value, zero included.
      if (rng() % 8 == 0) text += static_cast<char>(rng() % 256);
      else text += alphabet[rng() % alphabet.size()];
      // Runs of up to 119 characters push lines past column 80, with sevens to put the cut inside
      // a number.
      if (rng() % 50 == 0) text += std::string(rng() % 120, rng() % 2 ? ' ' : '7');
    }
    return text;
  };
  for (int round = 0; round < 300; ++round) {
    std::vector<common::DataCursor> cursors;
    common::OpenDataFiles({Write("f.dat", randomText(600))}, cursors);
    common::DataCursor& c = cursors[0];
    // The form changes every round and the matrix order every third, so six rounds cover all four
    // combinations.
    const ReaderForm form = round % 2 ? ReaderForm::kSteady : ReaderForm::kPhiqgen;
    common::Matrix20 m;
    if (round % 3 == 0) common::ReadSymmetricMatrix(c, form, common::kMaxDimension, m);
    else common::ReadFullMatrix(c, form, common::kMaxDimension, common::kMaxDimension, m);
    for (int i = 1; i <= common::kMaxDimension; ++i)
      for (int j = 1; j <= common::kMaxDimension; ++j) ASSERT_TRUE(std::isfinite(m(i, j)));
    // What waits is the rest of a line already cut to 80 characters, so it can never be longer.
    EXPECT_LE(c.pending.size(), 80u);
    if (c.first.kind == common::ReadFaultKind::kNone) {
      EXPECT_EQ(c.moreFaults, 0);
      EXPECT_EQ(c.missing, 0);
    }
    EXPECT_LE(c.first.line, c.line);
    // A bad token can hold control characters, and the warning lines must not pass them on. The
    // cast keeps bytes from 0x80 up from comparing as negative where char is signed.
    for (const std::string& text : common::ReadWarningLines(c, c.file.name))
      for (char ch : text) EXPECT_GE(static_cast<unsigned char>(ch), 0x20) << text;

    CommandLine(Write("r.prm", randomText(3) + randomText(200)));
    common::RunParameters run;
    std::string err;
    int code = EndCode([&] { common::ReadRunParameters(run, 4); }, err);
    // A normal return promises usable dimensions and all four names, empty ones included. The file
    // exists, so the only program end accepted is 106.
    if (code == -1) {
      EXPECT_GE(run.n, 1);
      EXPECT_LE(run.n, common::kMaxDimension);
      EXPECT_GE(run.second, 1);
      EXPECT_LE(run.second, common::kMaxDimension);
      EXPECT_EQ(run.names.size(), 4u);
    } else {
      EXPECT_EQ(code, 106) << err;
    }
  }
}

}  // namespace
