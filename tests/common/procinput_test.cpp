// The processors' parameter-file reader: run parameters, data-file opening,
// the value reader in its STEADYX and PHIQGEN forms, and the reading orders.
#include "common/procinput.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/headless.h"
#include "platform/process.h"
#include "support/temp_dir.h"

namespace {

using common::ReaderForm;

class ProcInput : public ::testing::Test {
 protected:
  void SetUp() override { con::headless::Start(); }

  std::string Write(const std::string& name, const std::string& text) {
    temp_.Put(name, text);
    return temp_.Path(name);
  }
  // A data file: its header line, then the body as given.
  std::string DataFile(const std::string& body) { return Write("m.dat", "[2:2] CONSTANT :  M\r\n" + body); }

  // Runs the program's command line with one argument.
  static void CommandLine(const std::string& arg) {
    std::string prog = "steadyx";
    std::vector<char*> argv = {prog.data(), const_cast<char*>(arg.c_str()), nullptr};
    proc::Init(2, argv.data());
  }

  // The exit code with which a reader call ends the program, and its stderr.
  template <typename F>
  static int EndCode(F&& call, std::string& err) {
    ::testing::internal::CaptureStderr();
    int code = -1;
    try {
      call();
    } catch (const con::ProgramEnd& end) {
      code = end.code;
    }
    err = ::testing::internal::GetCapturedStderr();
    return code;
  }

  static bool ScreenBlank() {
    for (int y = 1; y <= con::kRows; ++y)
      if (con::headless::Row(y) != std::string(80, ' ')) return false;
    return true;
  }

  testsupport::TempDir temp_{false};
  const std::string dir_ = temp_.Host();
};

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

  CommandLine(prm);
  common::ReadRunParameters(run, 2);  // PHIQGEN reads two names
  EXPECT_EQ(run.names, (std::vector<std::string>{dir_ + "/phi.dat", "q.dat"}));
}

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
  EXPECT_EQ(EndCode([&] { common::ReadRunParameters(run, 4); }, err), 0);
  EXPECT_EQ(err, "");
  EXPECT_TRUE(ScreenBlank()) << con::headless::Dump();
}

TEST_F(ProcInput, BadDimensionLinesEndWithInvalidNumericFormat) {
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

TEST_F(ProcInput, DimensionsOfTwentyAreTheLargestAccepted) {
  CommandLine(Write("big.prm", "20 STEADYSTATE\n20\nF a.dat\nF b.dat\n"));
  common::RunParameters run;
  common::ReadRunParameters(run, 2);
  EXPECT_EQ(run.n, 20);
  EXPECT_EQ(run.second, 20);
  EXPECT_EQ(run.names, (std::vector<std::string>{"a.dat", "b.dat"}));
}

TEST_F(ProcInput, MissingDataFileEndsWithFileNotFound) {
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
      {"80 characters seen", ReaderForm::kSteady, longLine, {1, 23, 7}},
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
  EXPECT_EQ(cursors[0].pending, "");
}

// The leading block of m, row by row, against the expected rows.
void ExpectBlock(const common::Matrix20& m, const std::vector<std::vector<double>>& rows) {
  for (size_t i = 0; i < rows.size(); ++i)
    for (size_t j = 0; j < rows[i].size(); ++j)
      EXPECT_EQ(m(static_cast<int>(i) + 1, static_cast<int>(j) + 1), rows[i][j])
          << "[" << i + 1 << ", " << j + 1 << "]";
}

TEST_F(ProcInput, SymmetricOrderReadsTheLowerTriangleByRows) {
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
  common::ReadFullMatrix(cursors[0], ReaderForm::kSteady, 2, 3, h);
  ExpectBlock(h, {{1, 2, 3}, {4, 0, 0}});
}

TEST_F(ProcInput, EachDataFileHasItsOwnCursor) {
  std::string a = Write("a.dat", "header a\n1 2\n3\n");
  std::string b = Write("B.DAT", "header b\n10\n20\n");
  std::vector<common::DataCursor> cursors;
  common::OpenDataFiles({a, b}, cursors);
  ASSERT_EQ(cursors.size(), 2u);
  EXPECT_EQ(common::NextDataValue(cursors[0], ReaderForm::kSteady), 1);
  EXPECT_EQ(common::NextDataValue(cursors[1], ReaderForm::kSteady), 10);
  EXPECT_EQ(common::NextDataValue(cursors[0], ReaderForm::kSteady), 2);
  EXPECT_EQ(common::NextDataValue(cursors[0], ReaderForm::kSteady), 3);
  EXPECT_EQ(common::NextDataValue(cursors[1], ReaderForm::kSteady), 20);
}

}  // namespace
