// ReadGraphFile on a table of small files: short lines taking numbers from
// the next line, more than 20 columns, square roots of negative values, a
// token that is no number, jump, skip and line limits, the 100,000 lines of
// a file read whole, and a reading that memory cannot hold.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <limits>
#include <random>
#include <utility>
#include <string>
#include <vector>

#include "graphing/graph_file.h"
#include "graphing/graph_stream.h"
#include "platform/numtext.h"
#include "platform/dosfs.h"
#include "setup_fixture.h"
#include "support/history_files.h"
#include "support/sanitizer.h"

namespace graphing::testing_setup {
namespace {

const double kGap = std::numeric_limits<double>::quiet_NaN();

struct ReadCase {
  const char* name;
  std::string file;
  int columns;
  int skip = 0, jump = 0;
  long linesToRead = -1;
  bool squareRoot = false;
  int lineCount;
  std::vector<std::vector<double>> series;  // columns 1.. (NaN: a gap)
  long stopLine = 0;
};

// Series equal value for value, a gap matching a gap.
void ExpectSeries(const std::vector<double>& got, const std::vector<double>& want, int column) {
  ASSERT_EQ(got.size(), want.size()) << "column " << column;
  for (size_t i = 0; i < want.size(); ++i) {
    if (std::isnan(want[i])) EXPECT_TRUE(std::isnan(got[i])) << "column " << column << " value " << i;
    else EXPECT_EQ(got[i], want[i]) << "column " << column << " value " << i;
  }
}

// The range rule worked out apart: low and high over the values that are
// no gap, each moved out by 5 % of their distance.
void ExpectRange(const GraphFile& f, int c, const std::vector<double>& want) {
  double lo = 1.0E25, hi = -1.0E25;
  for (double v : want) {
    if (std::isnan(v)) continue;
    lo = std::min(lo, v);
    hi = std::max(hi, v);
  }
  EXPECT_DOUBLE_EQ(f.low[c], lo - 0.05 * (hi - lo)) << "column " << c;
  EXPECT_DOUBLE_EQ(f.high[c], hi + 0.05 * (hi - lo)) << "column " << c;
}

std::string Columns25(int lines) {
  std::string s;
  for (int i = 1; i <= lines; ++i) {
    for (int c = 1; c <= 25; ++c) s += std::to_string(c + 100 * i) + (c < 25 ? " " : "\r\n");
  }
  return s;
}

class ReadGraph : public SetupFixture {
 protected:
  GraphFile& Prepare(const std::string& name, int columns) {
    graph.setup = GraphSetup{};
    GraphFile& f = F(1);
    f.fileName = name;
    f.fullPath = dos::FullPath(name);
    f.isOpen = true;
    f.columnCount = columns;
    return f;
  }
};

TEST_F(ReadGraph, TableOfFiles) {
  std::vector<std::vector<double>> wide(26);
  for (int c = 1; c <= 25; ++c) wide[c - 1] = {c + 100.0, c + 200.0, c + 300.0};
  wide.pop_back();
  const std::vector<ReadCase> cases = {
      {"short lines take numbers from the next line", "1 2 3\r\n4 5\r\n6\r\n7 8 9\r\n", 3, 0, 0, -1, false, 3,
       {{1, 4, 7}, {2, 5, 8}, {3, 6, 9}}},
      {"the rest of a long line is dropped", "1 2 9 9\r\n3\t4 9\r\n", 2, 0, 0, -1, false, 2, {{1, 3}, {2, 4}}},
      {"more than 20 columns", Columns25(3), 25, 0, 0, -1, false, 3, wide},
      {"square roots; a negative value is a gap", "4 -1\r\n-9 16\r\n25 36\r\n", 2, 0, 0, -1, true, 3,
       {{2, kGap, 5}, {kGap, 4, 6}}},
      {"a bad token keeps the lines before it", "1 2\r\n3 4\r\n5 x\r\n7 8\r\n", 2, 0, 0, -1, false, 2,
       {{1, 3}, {2, 4}}, 3},
      {"a bad token's line counts the skipped lines", "T V\r\nunits\r\n1 2\r\n3 oops\r\n", 2, 2, 0, -1, false, 1,
       {{1}, {2}}, 4},
      {"a bad token on the line that completes a short one", "1\r\nz 2\r\n", 2, 0, 0, -1, false, 0, {{}, {}}, 2},
      {"jump 1 reads every second line", "1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n", 1, 0, 1, -1, false, 3, {{1, 3, 5}}},
      {"skip lines", "H\r\n1\r\n2\r\n3\r\n", 1, 3, 0, -1, false, 1, {{3}}},
      {"a line the file ends in is not counted", "1 2\r\n3\r\n", 2, 0, 0, -1, false, 1, {{1}, {2}}},
      {"5 lines to read of 3", "1\r\n2\r\n3\r\n", 1, 0, 0, 5, false, 3, {{1, 2, 3}}},
      {"2 lines to read of 3", "1\r\n2\r\n3\r\n", 1, 0, 0, 2, false, 2, {{1, 2}}},
      {"0 lines to read", "1\r\n2\r\n", 1, 0, 0, 0, false, 0, {{}}},
      {"line ends of every kind; a Ctrl-Z ends the file", "1 2\r3\t4\n5 6\r\n7 8\x1A" "9 9\r\n", 2, 0, 0, -1, false, 4,
       {{1, 3, 5, 7}, {2, 4, 6, 8}}},
      {"a bad token after a CR alone counts its line", "1\r2\rq\r", 1, 0, 0, -1, false, 2, {{1, 2}}, 3},
      {"a value beyond double is a gap", "1\r\n1E400\r\n3\r\n", 1, 0, 0, -1, false, 3, {{1, kGap, 3}}},
      {"a byte-order mark starts the file", "\xEF\xBB\xBF" "1 2\r\n3 4\r\n", 2, 0, 0, -1, false, 2,
       {{1, 3}, {2, 4}}},
      {"a byte-order mark before a header line", "\xEF\xBB\xBF" "T V\r\n1 2\r\n", 2, 1, 0, -1, false, 1,
       {{1}, {2}}},
      {"comments after the values", "1 2 : one\r\n3 4:two\r\n5:6 7\r\n8\r\n", 2, 0, 0, -1, false, 3,
       {{1, 3, 5}, {2, 4, 8}}},
      {"a comment line among the data", "1 2\r\n: a note\r\n:\r\n3 4\r\n", 2, 0, 0, -1, false, 2,
       {{1, 3}, {2, 4}}},
      {"tabs between values", "1\t2\r\n\t3\t\t4\t\r\n", 2, 0, 0, -1, false, 2, {{1, 3}, {2, 4}}},
  };
  for (const ReadCase& c : cases) {
    SCOPED_TRACE(c.name);
    dir_.Put("case.dat", c.file);
    GraphFile& f = Prepare("CASE.DAT", c.columns);
    f.skipLines = c.skip;
    f.jumpLines = c.jump;
    f.linesToRead = c.linesToRead;
    f.squareRoot = c.squareRoot;
    ReadGraphFile(1);
    EXPECT_EQ(f.lineCount, c.lineCount);
    EXPECT_EQ(f.stopLine, c.stopLine);
    EXPECT_FALSE(f.cut);
    ASSERT_EQ(f.series.size(), c.series.size() + 1);
    ASSERT_EQ(f.low.size(), c.series.size() + 1);
    for (size_t col = 1; col <= c.series.size(); ++col) {
      ExpectSeries(f.series[col], c.series[col - 1], static_cast<int>(col));
      if (f.series[col].empty()) {
        EXPECT_GT(f.low[col], 1.0E25);  // no value: a range no file reaches
        EXPECT_LT(f.high[col], -1.0E25);
      } else {
        ExpectRange(f, static_cast<int>(col), c.series[col - 1]);
      }
    }
  }
}

// The conversion of tokens against the C library's correctly rounded
// strtod, on random tokens of every form the data files hold (short and long
// mantissas, signs, decimal points, exponents of up to four digits), and
// the tokens that are no number.
TEST(GraphNumber, AgreesWithTheCLibrary) {
  std::mt19937 gen(1234);
  auto digits = [&](int n) {
    std::string d;
    for (int i = 0; i < n; ++i) d += static_cast<char>('0' + gen() % 10);
    return d;
  };
  for (int i = 0; i < 20000; ++i) {
    std::string t;
    if (gen() % 3 == 0) t += (gen() % 2 ? "-" : "+");
    t += digits(1 + static_cast<int>(gen() % 20));
    if (gen() % 2) t += "." + digits(static_cast<int>(gen() % 20));
    if (gen() % 2) {
      t += (gen() % 2 ? "E" : "e");
      if (gen() % 2) t += (gen() % 2 ? "-" : "+");
      t += digits(1 + static_cast<int>(gen() % 4)).substr(0, 4);
    }
    const double want = std::strtod(t.c_str(), nullptr);
    long double wide = 0.0L;
    if (!num::DecimalToReal(t, wide)) continue;  // an exponent beyond the entry's limits
    double got = 0.0;
    ASSERT_TRUE(GraphNumber(t, got)) << t;
    if (std::isinf(want)) EXPECT_TRUE(std::isnan(got)) << t;
    else EXPECT_EQ(got, want) << t;
  }
  for (const char* t : {"", "+", "-", "1E", "1E+", "2X", "1.2.3", "--1", "1e5000", "0x10", "inf", "nan", "1,5"}) {
    double v = 0.0;
    EXPECT_FALSE(GraphNumber(t, v)) << t;
  }
  // What the numeric entry takes beyond the C library's forms.
  const std::pair<const char*, double> entry[] = {{".", 0.0}, {"E5", 0.0}, {"5.", 5.0}, {"-.5", -0.5}, {"+7", 7.0}};
  for (const auto& [t, want] : entry) {
    double v = 1.0;
    EXPECT_TRUE(GraphNumber(t, v)) << t;
    EXPECT_EQ(v, want) << t;
  }
}

// An n = 20 P history (21 columns, lines of 366 characters) and an n = 8
// smoother history (17 columns): every column, every value.
TEST_F(ReadGraph, WideHistoriesEveryColumnAndValue) {
  for (const auto& h : {testsupport::MakeWideHistory(20, 200, 3, "P HISTORY"),
                        testsupport::MakeWideHistory(16, 150, 4, "SMOOTHER HISTORY")}) {
    SCOPED_TRACE(h.columns);
    dir_.Put("hist.dat", h.text);
    GraphFile& f = Prepare("HIST.DAT", h.columns);
    f.skipLines = h.headerLines;
    ReadGraphFile(1);
    ASSERT_EQ(f.lineCount, static_cast<int>(h.values.size()));
    EXPECT_EQ(f.stopLine, 0);
    for (int c = 1; c <= h.columns; ++c) {
      std::vector<double> want;
      for (const auto& row : h.values) want.push_back(row[c - 1]);
      ExpectSeries(f.series[c], want, c);
    }
    // Through the reader's dialogue: the scan finds the header and all columns.
    ASSERT_TRUE(Start("HIST.DAT", Reader() + hl::Keys({key::kEnter})));
    ASSERT_EQ(F(1).columnCount, h.columns);
    EXPECT_EQ(F(1).skipLines, h.headerLines);
    ASSERT_GT(F(1).series.size(), static_cast<size_t>(h.columns));
    ASSERT_FALSE(F(1).series[h.columns].empty());
    EXPECT_EQ(F(1).series[h.columns].back(), h.values.back().back());
  }
}

// The square root is never taken of the column used as the time mark: the
// file is read again when that column is chosen, and again when it is not.
TEST_F(ReadGraph, TheTimeMarkColumnKeepsItsValuesWithSquareRoots) {
  std::string file = "STEP P(1)\r\n";
  for (int k = 0; k <= 19; ++k) file += std::to_string(k) + " " + std::to_string(4 * k * k) + "\r\n";
  dir_.Put("p.dat", file);
  ASSERT_TRUE(Start("P.DAT", Reader("", "", "", true) + hl::Text("T") + Answer("1") + hl::Keys({key::kEnter})));
  const GraphFile& f = F(1);
  ASSERT_EQ(f.lineCount, 20);
  EXPECT_EQ(f.timeMarkColumn, 1);
  for (int k = 0; k <= 19; ++k) {
    EXPECT_EQ(f.series[1][k], k) << "time mark";
    EXPECT_DOUBLE_EQ(f.series[2][k], 2.0 * k) << "square root";
  }
  EXPECT_DOUBLE_EQ(f.low[1], -0.95);
  EXPECT_DOUBLE_EQ(f.high[1], 19.95);
  // Back to automatic time marks: column 1 is a curve of square roots again.
  ASSERT_TRUE(More(hl::Text("T") + Answer("") + hl::Keys({key::kEnter})));
  EXPECT_DOUBLE_EQ(f.series[1][19], std::sqrt(19.0));
  EXPECT_DOUBLE_EQ(f.series[2][19], 38.0);
}

TEST_F(ReadGraph, SquareRootRangesIgnoreGaps) {
  // Worked by hand: column 1 holds 2 and 5 (2 +- 0.15), column 2 4 and 6.
  dir_.Put("neg.dat", "4 -1\r\n-9 16\r\n25 36\r\n");
  GraphFile& f = Prepare("NEG.DAT", 2);
  f.squareRoot = true;
  ReadGraphFile(1);
  EXPECT_DOUBLE_EQ(f.low[1], 1.85);
  EXPECT_DOUBLE_EQ(f.high[1], 5.15);
  EXPECT_DOUBLE_EQ(f.low[2], 3.9);
  EXPECT_DOUBLE_EQ(f.high[2], 6.1);
}

TEST_F(ReadGraph, AllLinesMeansAtMost100000) {
  {
    std::ofstream out(dir_.Path("big.dat"), std::ios::binary);
    out << "VALUES\r\n";
    for (int i = 1; i <= 100010; ++i) out << i << "\r\n";
  }
  GraphFile& f = Prepare("BIG.DAT", 1);
  f.skipLines = 1;
  ReadGraphFile(1);
  EXPECT_EQ(f.lineCount, 100000);
  ASSERT_EQ(f.series[1].size(), 100000u);
  // Every value in its place, also where a number runs over a boundary of
  // the reading's buffer.
  for (int i = 0; i < 100000; ++i)
    if (f.series[1][i] != i + 1.0) ADD_FAILURE() << "value " << i << " is " << f.series[1][i];
  // A count asked for is read as asked, beyond 100,000 too.
  f.linesToRead = 100005;
  ReadGraphFile(1);
  EXPECT_EQ(f.lineCount, 100005);
  EXPECT_EQ(f.series[1].back(), 100005.0);
}

// Through the reader's dialogue: the header line found by the scan, the
// skip and jump answers and the square root reach the reading.
TEST_F(ReadGraph, TheReadersAnswersReachTheReading) {
  dir_.Put("d.dat", "TITLE\r\n1 4\r\n2 9\r\n3 16\r\n4 25\r\n5 36\r\n6 49\r\n");
  ASSERT_FALSE(Start("D.DAT", Reader("1", "", "1", true)));
  const GraphFile& f = F(1);
  EXPECT_EQ(f.skipLines, 2);
  EXPECT_EQ(f.jumpLines, 1);
  EXPECT_TRUE(f.squareRoot);
  EXPECT_EQ(f.columnCount, 2);
  ExpectSeries(f.series[1], {std::sqrt(2.0), 2.0, std::sqrt(6.0)}, 1);
  ExpectSeries(f.series[2], {3.0, 5.0, 7.0}, 2);
}

// Memory that runs out while a file is read: values are dropped, the
// reading goes on to the end, the values kept stay in file order, and the
// sample's bar says that the file was cut. Run in a child whose address
// space is limited (the sanitizers reserve too much address space for it).
TEST_F(ReadGraph, MemoryThatRunsOutCutsTheFile) {
  if (testsupport::kAddressSanitizer) GTEST_SKIP() << testsupport::kMemoryUnderSanitizer;
  constexpr int kColumns = 400, kLines = 3000;
  {
    std::ofstream out(dir_.Path("wide.dat"), std::ios::binary);
    for (int i = 0; i < kLines; ++i) {
      for (int c = 1; c <= kColumns; ++c) out << c << (c < kColumns ? " " : "\r\n");
    }
  }
  GraphFile& f = Prepare("WIDE.DAT", kColumns);
  // The child is a fresh run of this test program (the threadsafe style of
  // a death test), so that its heap holds none of the memory earlier tests
  // freed: the limit below is the child's size and a few megabytes.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const auto child = [&] {
    long pages = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
      if (std::fscanf(statm, "%ld", &pages) != 1) pages = 0;
      std::fclose(statm);
    }
    if (pages == 0) _exit(20);
    // Room for a few megabytes more: the 9.6 MB of values do not fit.
    const rlim_t limit = static_cast<rlim_t>(pages) * static_cast<rlim_t>(sysconf(_SC_PAGESIZE)) + (4u << 20);
    struct rlimit rl = {limit, limit};
    if (setrlimit(RLIMIT_AS, &rl) != 0) _exit(21);
    ReadGraphFile(1);
    if (!f.cut) _exit(1);
    if (f.lineCount != kLines) _exit(2);
    bool shorter = false;
    for (int c = 1; c <= kColumns; ++c) {
      const std::vector<double>& v = f.series[c];
      if (v.size() > static_cast<size_t>(kLines)) _exit(3);
      if (v.size() < static_cast<size_t>(kLines)) shorter = true;
      for (double x : v)
        if (x != c) _exit(4);
    }
    if (!shorter) _exit(5);
    ReleaseSeries(graph.setup);
    hl::Start();
    DrawSetupScreen();
    if (hl::Text(1, 17, 25) != "  ** SAMPLE - FILE CUT **") _exit(6);
    if (hl::Text(28, 17, 29) != "There are 400 columns of data") _exit(7);
    _exit(0);
  };
  EXPECT_EXIT(child(), ::testing::ExitedWithCode(0), "");
  // With room enough the same file is whole.
  ReadGraphFile(1);
  EXPECT_FALSE(f.cut);
  EXPECT_EQ(f.series[kColumns].size(), static_cast<size_t>(kLines));
}

}  // namespace
}  // namespace graphing::testing_setup
