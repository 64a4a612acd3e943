// The column data reader: the scan as a table of lines and of small files,
// the file sample with skip and jump lines, and the reading (columns, short
// lines, counts, the full arrays, a token that is no number, the output file).
#include "analysis/reader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "analyx_run.h"
#include "support/history_files.h"

namespace analysis::testing {
namespace {

TEST(ScanLine, Table) {
  struct Case {
    const char* line;
    int columns;  // 0: not a line of numbers
  };
  const Case cases[] = {
      {"1 2 3", 3},
      {"   1    2  ", 2},
      {"1 2 : 3 4", 2},         // the colon hides what follows
      {"1e3 -.5 +2 5.", 4},
      {"TIME VALUE", 0},
      {"3 apples 4", 0},        // a header line that begins with a number
      {"", 0},
      {"     ", 0},
      {": 1 2", 0},             // a comment line
      {":", 0},
      {"1\t2", 2},              // tabs separate values as blanks do
      {"\t1 \t 2\t", 2},
      {"1E 2", 0},
      {"+-1", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(ScanLine(c.line), c.columns) << c.line;
}

class ReaderTest : public AnalyxRun {
 protected:
  // Runs the scan on a file.
  void Scan(const std::string& bytes) {
    dir_.Put("scan.dat", bytes);
    dos::TextFile f;
    ASSERT_EQ(dos::OpenRead(f, "SCAN.DAT"), 0);
    ScanDataFile(f);
  }
  // The data dialogue on a file: ReadDataSetup, then ReadSamples; the
  // result of ReadSamples, or false when the keys ran out first.
  bool Read(const std::string& bytes, const hl::Script& keys, int function = kAutocorrelation) {
    dir_.Put("d.dat", bytes);
    ResetAnalyx();
    ax.inputFileName = "D.DAT";
    hl::Start(keys);
    ended_ = false;
    try {
      return ReadDataSetup(ax.inputFileName, function) && ReadSamples(function);
    } catch (const hl::ScriptEnded&) {
      ended_ = true;
    }
    return false;
  }
  static std::string Lines(int from, int to) {
    std::string s;
    for (int i = from; i <= to; ++i) s += std::to_string(i) + "\r\n";
    return s;
  }
  std::vector<double> X() const { return std::vector<double>(ax.x.begin(), ax.x.begin() + ax.n); }
  std::vector<double> Y() const { return std::vector<double>(ax.y.begin(), ax.y.begin() + ax.n); }
  bool ended_ = false;
};

TEST_F(ReaderTest, ScanOfSmallFiles) {
  struct Case {
    const char* bytes;
    int header;
    int columns;
  };
  const Case cases[] = {
      {"TITLE\r\nUNITS\r\nMORE\r\n1 2 3\r\n4 5 6\r\n", 3, 3},
      // The columns are those of the first line of numbers alone.
      {"2 samples\r\n1 2\r\n", 1, 2},
      {"3 apples\r\n4 pears\r\n7 8\r\n", 2, 2},
      {"\r\n\r\n5\r\n", 2, 1},
      {"1 2 : 3 4\r\n", 0, 2},
      {"x\r\n1\t2\r\n3 4\r\n", 1, 2},
      {"1 2\n3 4\n", 0, 2},  // LF line ends
      {"text only\r\n", 0, 0},
      {"", 0, 0},
      // A byte-order mark is no part of the first line.
      {"\xEF\xBB\xBF" "1 2 3\r\n", 0, 3},
      {"\xEF\xBB\xBF" "T X\r\n1 2\r\n", 1, 2},
      // Comment lines are header lines.
      {": made by hand\r\n:\r\n4 5\r\n", 2, 2},
  };
  for (const Case& c : cases) {
    Scan(c.bytes);
    EXPECT_EQ(ax.headerLines, c.header) << c.bytes;
    EXPECT_EQ(ax.columns, c.columns) << c.bytes;
  }
}

// Lines are taken whole: an 82- and a 300-character line count all their
// columns; one longer than 64 KiB is named.
TEST_F(ReaderTest, ScanOfLongLines) {
  for (int columns : {20, 41, 75}) {
    std::string line;
    for (int c = 1; c <= columns; ++c) line += (c > 1 ? " " : "") + std::to_string(1000 + c);
    Scan("HEAD\r\n" + line + "\r\n");
    EXPECT_EQ(ax.columns, columns) << line.size();
    EXPECT_EQ(ax.headerLines, 1);
  }
  dir_.Put("scan.dat", "HEAD\r\n" + std::string(70000, '1') + "\r\n");
  dos::TextFile f;
  ASSERT_EQ(dos::OpenRead(f, "SCAN.DAT"), 0);
  EXPECT_EQ(ScanDataFile(f), 2);
  // Blanks beyond the limit lose nothing.
  dir_.Put("scan.dat", "1 2" + std::string(70000, ' ') + "\r\n");
  ASSERT_EQ(dos::OpenRead(f, "SCAN.DAT"), 0);
  EXPECT_EQ(ScanDataFile(f), 0);
  EXPECT_EQ(ax.columns, 2);
}

TEST_F(ReaderTest, FileSampleWithSkipAndJumpLines) {
  std::string file = "HEADER\r\n";
  for (int i = 1; i <= 40; ++i) file += std::to_string(1000 + i) + "\r\n";
  dir_.Put("s.dat", file);
  ResetAnalyx();
  hl::Start(Answer("2") + Answer("") + Answer("1"));
  ReadDataSetup("S.DAT", kFourier);
  EXPECT_EQ(ax.headerLines, 1);
  EXPECT_EQ(ax.skipLines, 2);
  EXPECT_EQ(ax.linesToRead, -1);
  EXPECT_EQ(ax.jumpLines, 1);
  EXPECT_EQ(hl::Text(32, 1, 18), "** FILE  SAMPLE **");
  EXPECT_EQ(hl::At(1, 1).Background(), 2);
  // Header and 2 skip lines left out, one line jumped after each.
  for (int i = 0; i < 12; ++i) EXPECT_EQ(hl::Text(1, 3 + i, 5), std::to_string(1003 + 2 * i) + " ");
  EXPECT_EQ(hl::Text(28, 17, 26), "DISCRETE FOURIER TRANSFORM");
}

TEST_F(ReaderTest, SquareRootQuestion) {
  dir_.Put("s.dat", "1\r\n");
  ResetAnalyx();
  ax.squareRoot = true;
  hl::Start(DefaultLines() + hl::Text("xr"));
  ReadDataSetup("S.DAT", kGraphing);
  EXPECT_TRUE(ax.squareRoot);
  EXPECT_EQ(hl::Row(17), std::string(80, ' ')) << "graphing writes no title bar";
  ax.squareRoot = true;
  hl::Start(DefaultLines() + hl::Keys({kEnter}));
  ReadDataSetup("S.DAT", kGraphing);
  EXPECT_FALSE(ax.squareRoot);
}

constexpr const char* kThree = "T X V\r\n1 10 100\r\n2 20 200\r\n3 30 300\r\n";

TEST_F(ReaderTest, AutoTimeMarkReadsOneColumn) {
  ASSERT_TRUE(Read(kThree, DefaultLines() + Answer("2") + Answer("") + Answer("") + Answer("")));
  EXPECT_TRUE(ax.autoTimeMark);
  EXPECT_EQ(ax.firstColumn, 2);
  EXPECT_EQ(X(), (std::vector<double>{10, 20, 30}));
  EXPECT_TRUE(ax.outputName.empty());
}

TEST_F(ReaderTest, SecondColumnBeforeAndAfterTheFirst) {
  ASSERT_TRUE(Read(kThree, DefaultLines() + Answer("3") + Answer("1") + Answer("") + Answer("")));
  EXPECT_FALSE(ax.autoTimeMark);
  EXPECT_EQ(X(), (std::vector<double>{100, 200, 300}));
  EXPECT_EQ(Y(), (std::vector<double>{1, 2, 3}));
  ASSERT_TRUE(Read(kThree, DefaultLines() + Answer("1") + Answer("3") + Answer("") + Answer("")));
  EXPECT_EQ(X(), (std::vector<double>{1, 2, 3}));
  EXPECT_EQ(Y(), (std::vector<double>{100, 200, 300}));
}

TEST_F(ReaderTest, OutOfRangeColumnAnswersAreAskedAgain) {
  // 0 and 4 for the first column, 2 (the first column) and 5 for the second.
  ASSERT_TRUE(Read(kThree, DefaultLines() + Answer("0") + Answer("4") + Answer("2") + Answer("2") + Answer("5") +
                               Answer("3") + Answer("") + Answer("")));
  EXPECT_EQ(ax.firstColumn, 2);
  EXPECT_EQ(ax.secondColumn, 3);
}

TEST_F(ReaderTest, ShortLinesTakeNumbersFromTheNextLine) {
  ASSERT_TRUE(Read("1 2\r\n3\r\n4 5\r\n6 7\r\n", DefaultLines() + Answer("1") + Answer("2") + Answer("") + Answer("")));
  EXPECT_EQ(X(), (std::vector<double>{1, 3, 6}));
  EXPECT_EQ(Y(), (std::vector<double>{2, 4, 7}));
}

TEST_F(ReaderTest, OneColumnFileAsksNoColumnQuestion) {
  ASSERT_TRUE(Read(Lines(1, 5), DefaultLines() + Answer("") + Answer("")));
  EXPECT_TRUE(ax.autoTimeMark);
  EXPECT_EQ(X(), (std::vector<double>{1, 2, 3, 4, 5}));
}

TEST_F(ReaderTest, SkipJumpAndLinesToRead) {
  ASSERT_TRUE(Read("H\r\n" + Lines(1, 20), Answer("2") + Answer("4") + Answer("1") + Answer("") + Answer("")));
  EXPECT_EQ(X(), (std::vector<double>{3, 5, 7, 9}));
}

TEST_F(ReaderTest, TrailingEmptyLinesAddNoSample) {
  ASSERT_TRUE(Read("1\r\n2\r\n\r\n\r\n", DefaultLines() + Answer("") + Answer("")));
  EXPECT_EQ(X(), (std::vector<double>{1, 2}));
}

// The count is a whole number of at most the samples read: another answer
// is refused in words and asked again, so the count used is the one typed
// or the one the prompt shows, never a cut or rounded one.
TEST_F(ReaderTest, SampleCountIsAWholeNumberOfAtMostTheSamplesRead) {
  const std::string refusal = "     A whole number of samples, at most 5";
  struct Case {
    std::vector<std::string> answers;
    int n;
    bool refused;
  };
  const Case cases[] = {
      {{"2"}, 2, false},        {{""}, 5, false},       {{"5"}, 5, false},
      {{"99", ""}, 5, true},    {{"6", "4"}, 4, true},  {{"2.5", "3"}, 3, true},
      {{"0.5", "1"}, 1, true},  {{"1e1", "5"}, 5, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answers.front());
    // The keys end after the first answer: the refusal, and the question again.
    EXPECT_FALSE(Read(Lines(1, 5), DefaultLines() + Answer(c.answers.front())));
    EXPECT_EQ(OnScreen(refusal), c.refused) << hl::Dump();
    hl::Script keys = DefaultLines();
    for (const std::string& a : c.answers) keys = keys + Answer(a);
    ASSERT_TRUE(Read(Lines(1, 5), keys + Answer(""))) << hl::Dump();
    EXPECT_EQ(ax.n, c.n);
    EXPECT_TRUE(OnScreen("Output File Name (Hit [ENTER] if none)- "));
  }
}

TEST_F(ReaderTest, NoSampleToAnalyseShowsNoData) {
  // Lines to read 0, and a count lowered to 0 or below: no output question.
  for (const char* count : {"", "0", "-3"}) {
    const bool zeroLines = std::string(count).empty();
    int64_t before = 0;
    EXPECT_FALSE(Read(Lines(1, 5), Answer("") + Answer(zeroLines ? "0" : "") + Answer("") + Answer(count)));
    before = con::Clock();
    EXPECT_FALSE(ended_);
    EXPECT_LE(ax.n, 0);
    EXPECT_TRUE(OnScreen("** NO DATA **"));
    EXPECT_EQ(before, 1500) << "a pause of 3 steps";
    EXPECT_FALSE(OnScreen("Output File Name"));
  }
}

TEST_F(ReaderTest, AllLinesReadsAtMost1024Samples) {
  ASSERT_TRUE(Read(Lines(1, 1100), DefaultLines() + Answer("") + Answer("")));
  EXPECT_EQ(ax.n, 1024);
  EXPECT_EQ(ax.x[1023], 1024.0);
}

// The count shown is the count used: at most 1024, and when the lines asked
// for hold more, the lower panel says so.
TEST_F(ReaderTest, SampleCountPromptShowsTheCountUsed) {
  const std::string note = "The file holds more: only the first 1024 samples are read";
  struct Case {
    int lines;          // lines in the file
    const char* asked;  // lines to read ("" all)
    int n;
    bool note;
  };
  const Case cases[] = {
      {5000, "", 1024, true}, {1100, "2000", 1024, true}, {1025, "", 1024, true},
      {1024, "", 1024, false}, {5000, "1024", 1024, false}, {5000, "700", 700, false},
      {1100, "1100", 1024, true}, {1100, "1025", 1024, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.lines) + " lines, " + c.asked);
    // The keys end at the sample count question.
    EXPECT_FALSE(Read(Lines(1, c.lines), Answer("") + Answer(c.asked) + Answer("")));
    EXPECT_TRUE(ended_);
    EXPECT_EQ(ax.n, c.n);
    EXPECT_TRUE(OnScreen("     Total number of samples to evaluate [" + std::to_string(c.n) + "]? ")) << hl::Dump();
    EXPECT_EQ(OnScreen(note), c.note) << hl::Dump();
    EXPECT_EQ(ax.x[c.n - 1], static_cast<double>(c.n));
  }
  // Enter takes the count shown; the function goes on.
  EXPECT_TRUE(Read(Lines(1, 5000), DefaultLines() + Answer("") + Answer("")));
  EXPECT_EQ(ax.n, 1024);
  EXPECT_FALSE(OnScreen("Too many data points"));
}

// After a Bad Entry, Enter on the empty field takes the value the prompt
// shows, not 0.
TEST_F(ReaderTest, EnterAfterABadEntryTakesTheValueShown) {
  // A text that does not convert; the keys after it are typed while "Bad
  // Entry" shows (keys already waiting are dropped with the text).
  auto bad = [](hl::Script then) { return hl::Text("1-") + hl::Keys({kEnter}) + hl::AtTime(100, std::move(then)); };
  // Lines to read: "all" stays all.
  ASSERT_TRUE(Read(Lines(1, 9), Answer("") + bad(Answer("") + Answer("") + Answer("") + Answer(""))));
  EXPECT_EQ(ax.linesToRead, -1);
  EXPECT_EQ(ax.n, 9);
  // The sample count: [9] stays 9.
  ASSERT_TRUE(Read(Lines(1, 9), DefaultLines() + bad(Answer("") + Answer(""))));
  EXPECT_EQ(ax.n, 9);
  EXPECT_FALSE(OnScreen("** NO DATA **"));
}

// Tabs, a byte-order mark, comment lines and comments after the values, as
// every reader takes them.
TEST_F(ReaderTest, TabsByteOrderMarkAndCommentsInTheReading) {
  struct Case {
    const char* name;
    std::string bytes;
    std::vector<double> x, y;
  };
  const Case cases[] = {
      {"tabs", "T\tV\r\n1\t10\r\n2\t\t20\r\n\t3 \t30\r\n", {1, 2, 3}, {10, 20, 30}},
      {"a byte-order mark", "\xEF\xBB\xBF" "1 10\r\n2 20\r\n", {1, 2}, {10, 20}},
      {"comment lines", ": made by hand\r\n1 10\r\n: a note\r\n2 20 : and a comment\r\n", {1, 2}, {10, 20}},
      {"a comment right after a value", "1 10:one\r\n2 20:two\r\n", {1, 2}, {10, 20}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(Read(c.bytes, DefaultLines() + Answer("1") + Answer("2") + Answer("") + Answer(""))) << hl::Dump();
    EXPECT_EQ(ax.columns, 2);
    EXPECT_EQ(X(), c.x);
    EXPECT_EQ(Y(), c.y);
  }
}

// A sample beyond the 6-byte real's range is said with its line, in either
// column; one in a column that is not read, or a tiny one, is no fault.
TEST_F(ReaderTest, SamplesBeyondTheRangeAreToldWithTheirLine) {
  struct Case {
    std::string bytes;
    const char* message;  // "" when the reading goes on
  };
  const Case cases[] = {
      {"1 2\r\n1e39 3\r\n", "Beyond +-1.7E+38 in line 2 of D.DAT: 1e39"},
      {"1 2\r\n3 -2E+40\r\n", "Beyond +-1.7E+38 in line 2 of D.DAT: -2E+40"},
      {"H\r\n1 2\r\n3 4\r\n5 1.8e38\r\n", "Beyond +-1.7E+38 in line 4 of D.DAT: 1.8e38"},
      {"1 2 1e300\r\n3 4 5\r\n", ""},
      {"1 1e-300\r\n3 1.7e38\r\n", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    const bool read = Read(c.bytes, DefaultLines() + Answer("1") + Answer("2") + Answer("") + Answer(""));
    EXPECT_FALSE(ended_);
    if (*c.message == 0) {
      EXPECT_TRUE(read);
    } else {
      EXPECT_FALSE(read);
      EXPECT_TRUE(OnScreen(c.message)) << hl::Dump();
    }
  }
}

// Wide lines are read whole: the last columns of a 300-character line.
TEST_F(ReaderTest, ColumnsOfLongLines) {
  std::string file = "WIDE\r\n";
  for (int i = 1; i <= 5; ++i) {
    for (int c = 1; c <= 30; ++c) file += std::to_string(1000000 * i + c) + (c < 30 ? " " : "\r\n");
  }
  ASSERT_GT(file.size(), 5 * 240u);
  ASSERT_TRUE(Read(file, DefaultLines() + Answer("30") + Answer("29") + Answer("") + Answer("")));
  EXPECT_EQ(ax.columns, 30);
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(ax.x[i], 1000000.0 * (i + 1) + 30) << i;
    EXPECT_EQ(ax.y[i], 1000000.0 * (i + 1) + 29) << i;
  }
  // A line beyond 64 KiB among the samples is named.
  EXPECT_FALSE(Read("1\r\n2\r\n" + std::string(70000, '3') + "\r\n4\r\n", DefaultLines() + Answer("") + Answer("")));
  EXPECT_FALSE(ended_);
  EXPECT_TRUE(OnScreen("Line 3 of D.DAT is longer than 65536 characters")) << hl::Dump();
  // And in the scan, before any question.
  EXPECT_FALSE(Read("T\r\n" + std::string(70000, '3') + "\r\n", hl::Text("x")));
  EXPECT_FALSE(ended_);
  EXPECT_TRUE(OnScreen("Line 2 of D.DAT is longer than 65536 characters")) << hl::Dump();
}

// An n = 20 P history (21 columns, lines of 366 characters) and an n = 8
// smoother history (17 columns): the scan counts every column, the file
// sample shows each line in its first 79 columns without wrapping, and the
// reader reads every value of every column.
TEST_F(ReaderTest, WideHistoriesEveryColumnAndValue) {
  for (const auto& h : {testsupport::MakeWideHistory(20, 40, 7, "P HISTORY, n = 20"),
                        testsupport::MakeWideHistory(16, 30, 8, "SMOOTHER HISTORY, n = 8")}) {
    SCOPED_TRACE(h.columns);
    ASSERT_GT(h.longestLine, 80u);
    for (int c = 1; c <= h.columns; ++c) {
      SCOPED_TRACE(c);
      ASSERT_TRUE(Read(h.text, DefaultLines() + Answer(std::to_string(c)) + Answer("") + Answer("") + Answer("")));
      EXPECT_EQ(ax.headerLines, h.headerLines);
      ASSERT_EQ(ax.columns, h.columns);
      ASSERT_EQ(ax.n, static_cast<int>(h.values.size()));
      for (size_t i = 0; i < h.values.size(); ++i) {
        const double want = h.values[i][c - 1];
        ASSERT_NEAR(ax.x[i], want, 1e-11 * std::fabs(want)) << "line " << i;
      }
    }
    // The sample: its bar on row 1, then from row 3 the data lines cut at 79
    // columns.
    std::string rest = h.text.substr(h.text.find("\r\n", h.text.find("\r\n") + 2) + 2);
    for (int row = 3; row <= 14; ++row) {
      const std::string line = rest.substr(0, rest.find("\r\n"));
      EXPECT_EQ(hl::Text(1, row, 80), line.substr(0, 79) + " ") << row;
      rest.erase(0, line.size() + 2);
    }
    EXPECT_EQ(hl::Text(32, 1, 18), "** FILE  SAMPLE **");
  }
}

// Escape at any question of the dialogue ends it: the reader gives false and
// no output is named.
TEST_F(ReaderTest, EscapeAtEveryQuestionLeaves) {
  const hl::Script esc = hl::Keys({kEscape});
  const hl::Script steps[] = {
      esc,                                                                // lines to skip
      Answer("") + esc,                                                   // lines to read
      Answer("") + Answer("") + esc,                                      // lines to jump
      DefaultLines() + esc,                                               // first column
      DefaultLines() + Answer("1") + esc,                                 // second column
      DefaultLines() + Answer("1") + Answer("2") + esc,                   // sample count
      DefaultLines() + Answer("1") + Answer("2") + Answer("") + esc,      // output name
      DefaultLines() + Answer("1") + Answer("2") + Answer("") + hl::Text("OUT.TXT") + esc,
  };
  for (size_t i = 0; i < std::size(steps); ++i) {
    EXPECT_FALSE(Read(kThree, steps[i])) << "question " << i;
    EXPECT_FALSE(ended_) << "question " << i;
    EXPECT_TRUE(ax.outputName.empty()) << "question " << i;
  }
  EXPECT_FALSE(std::filesystem::exists(dir_.Path("OUT.TXT")));
  // The square-root question of the graphing function.
  dir_.Put("s.dat", "1\r\n");
  ResetAnalyx();
  ax.squareRoot = true;
  hl::Start(DefaultLines() + esc);
  EXPECT_FALSE(ReadDataSetup("S.DAT", kGraphing));
}

TEST_F(ReaderTest, TokenThatIsNoNumberIsReportedWithItsLine) {
  EXPECT_FALSE(Read("VALUES\r\n1\r\n2\r\nabc\r\n4\r\n", DefaultLines() + Answer("") + Answer("")));
  EXPECT_FALSE(ended_);
  EXPECT_TRUE(OnScreen("Not a number in line 4 of D.DAT: abc")) << hl::Dump();
  // The same in a dropped column, on a short line that reads on.
  EXPECT_FALSE(Read("1 2\r\n3\r\nx 5\r\n", DefaultLines() + Answer("2") + Answer("")));
  EXPECT_TRUE(OnScreen("Not a number in line 3 of D.DAT: x")) << hl::Dump();
}

TEST_F(ReaderTest, OutputIsNamedOrTheFailureIsTold) {
  ASSERT_TRUE(Read(Lines(1, 3), DefaultLines() + Answer("") + Answer("OUT.TXT")));
  EXPECT_EQ(ax.outputName, "OUT.TXT");
  // Nothing is made before the function has its results.
  int entries = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir_.Host())) entries += e.exists();
  EXPECT_EQ(entries, 1);
  std::filesystem::create_directory(dir_.Path("ADIR"));
  for (const char* name : {"NODIR/OUT.TXT", "ADIR"}) {
    ASSERT_TRUE(Read(Lines(1, 3), DefaultLines() + Answer("") + Answer(name))) << name;
    EXPECT_TRUE(ax.outputName.empty()) << name;
    EXPECT_TRUE(OnScreen("Output file not created (")) << hl::Dump();
    EXPECT_TRUE(OnScreen("): going on without it")) << hl::Dump();
  }
}

// The input file under another spelling, through a link or a hard link is
// refused, and the name asked again; nothing is opened for writing.
TEST_F(ReaderTest, AnOutputThatIsTheInputFileIsRefused) {
  namespace fs = std::filesystem;
  fs::create_directory(dir_.Path("SUB"));
  const std::string data = Lines(1, 3);
  for (const char* name : {"D.DAT", "d.dat", "./D.DAT", "SUB/../d.DAT", "LINK.DAT", "HARD.DAT"}) {
    SCOPED_TRACE(name);
    dir_.Put("d.dat", data);
    fs::remove(dir_.Path("LINK.DAT"));
    fs::remove(dir_.Path("HARD.DAT"));
    fs::create_symlink(dir_.Path("d.dat"), dir_.Path("LINK.DAT"));
    fs::create_hard_link(dir_.Path("d.dat"), dir_.Path("HARD.DAT"));
    // The keys end at the question asked again.
    EXPECT_FALSE(Read(data, DefaultLines() + Answer("") + Answer(name)));
    EXPECT_TRUE(ended_);
    EXPECT_TRUE(OnScreen(std::string("     ") + name + " is the input file: name another file")) << hl::Dump();
    EXPECT_EQ(hl::Text(1, 20, 45), "     Output File Name (Hit [ENTER] if none)- ") << hl::Dump();
    EXPECT_EQ(dir_.Get("d.dat"), data);
    int hidden = 0;
    for (const auto& e : fs::directory_iterator(dir_.Host())) hidden += e.path().filename().string()[0] == '.';
    EXPECT_EQ(hidden, 0);
  }
  // Another name is taken then.
  EXPECT_TRUE(Read(data, DefaultLines() + Answer("") + Answer("d.dat") + Answer("OTHER.DAT")));
  EXPECT_EQ(ax.outputName, "OTHER.DAT");
}

}  // namespace
}  // namespace analysis::testing
