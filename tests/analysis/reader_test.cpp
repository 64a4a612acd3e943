// The column data reader: the scan as a table of lines and of small files,
// the file sample with skip and jump lines, and the reading (columns, short
// lines, counts, the full arrays, a token that is no number, the output file).
#include "analysis/reader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "analyx_run.h"

namespace analysis::testing {
namespace {

TEST(ScanLine, Table) {
  struct Case {
    const char* line;
    bool numeric;
    int columns;
  };
  const Case cases[] = {
      {"1 2 3", true, 3},
      {"   1    2  ", true, 2},
      {"1 2 : 3 4", true, 2},         // the colon hides what follows
      {"1e3 -.5 +2 5.", true, 4},
      {"TIME VALUE", false, 0},
      {"3 apples 4", false, 1},       // a number that begins a header line counts
      {"", false, 0},
      {"     ", false, 0},
      {": 1 2", false, 0},
      {"1\t2", false, 0},             // a tab is no separator
      {"1E 2", false, 0},
      {"+-1", false, 0},
  };
  for (const Case& c : cases) {
    int columns = 0;
    EXPECT_EQ(ScanLine(c.line, columns), c.numeric) << c.line;
    EXPECT_EQ(columns, c.columns) << c.line;
  }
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
      ReadDataSetup(ax.inputFileName, function);
      return ReadSamples(function);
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
      {"2 samples\r\n1 2\r\n", 1, 3},
      {"\r\n\r\n5\r\n", 2, 1},
      {"1 2 : 3 4\r\n", 0, 2},
      {"x\r\n1\t2\r\n3 4\r\n", 2, 2},
      {"3 apples\r\n4 pears\r\n7 8\r\n", 2, 4},
      {"1 2\n3 4\n", 0, 2},  // LF line ends
      {"text only\r\n", 0, 0},
      {"", 0, 0},
  };
  for (const Case& c : cases) {
    Scan(c.bytes);
    EXPECT_EQ(ax.headerLines, c.header) << c.bytes;
    EXPECT_EQ(ax.columns, c.columns) << c.bytes;
  }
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
  EXPECT_FALSE(ax.outputOpen);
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

TEST_F(ReaderTest, SampleCountAboveNKeepsNAndBelowLowersIt) {
  ASSERT_TRUE(Read(Lines(1, 5), DefaultLines() + Answer("99") + Answer("")));
  EXPECT_EQ(ax.n, 5);
  ASSERT_TRUE(Read(Lines(1, 5), DefaultLines() + Answer("2.5") + Answer("")));
  EXPECT_EQ(ax.n, 3);
  EXPECT_TRUE(OnScreen("Output File Name (Hit [ENTER] if none)- "));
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

TEST_F(ReaderTest, MoreLinesThanTheArraysHoldAreRefused) {
  // 2000 lines asked, 1100 in the file: the reading stops when the arrays are
  // full (1025 samples) and the function is refused.
  EXPECT_FALSE(Read(Lines(1, 1100), Answer("") + Answer("2000") + Answer("") + Answer("") + Answer("")));
  EXPECT_EQ(ax.n, 1025);
  EXPECT_EQ(ax.x[1024], 1025.0);
  EXPECT_TRUE(OnScreen("Too many data points read in from data file"));
  // Lowering the count to 1024 makes it acceptable.
  EXPECT_TRUE(Read(Lines(1, 1100), Answer("") + Answer("2000") + Answer("") + Answer("1024") + Answer("")));
  EXPECT_EQ(ax.n, 1024);
}

TEST_F(ReaderTest, TokenThatIsNoNumberIsReportedWithItsLine) {
  EXPECT_FALSE(Read("VALUES\r\n1\r\n2\r\nabc\r\n4\r\n", DefaultLines() + Answer("") + Answer("")));
  EXPECT_FALSE(ended_);
  EXPECT_TRUE(OnScreen("Not a number in line 4 of D.DAT: abc")) << hl::Dump();
  // The same in a dropped column, on a short line that reads on.
  EXPECT_FALSE(Read("1 2\r\n3\r\nx 5\r\n", DefaultLines() + Answer("2") + Answer("")));
  EXPECT_TRUE(OnScreen("Not a number in line 3 of D.DAT: x")) << hl::Dump();
}

TEST_F(ReaderTest, OutputFileIsCreatedOrTheFailureIsTold) {
  ASSERT_TRUE(Read(Lines(1, 3), DefaultLines() + Answer("") + Answer("OUT.TXT")));
  EXPECT_TRUE(ax.outputOpen);
  dos::Close(ax.output);
  EXPECT_TRUE(std::filesystem::exists(dir_.Path("OUT.TXT")));
  std::filesystem::create_directory(dir_.Path("ADIR"));
  for (const char* name : {"NODIR/OUT.TXT", "ADIR"}) {
    ASSERT_TRUE(Read(Lines(1, 3), DefaultLines() + Answer("") + Answer(name))) << name;
    EXPECT_FALSE(ax.outputOpen) << name;
    EXPECT_TRUE(OnScreen("Output file not created (")) << hl::Dump();
    EXPECT_TRUE(OnScreen("): going on without it")) << hl::Dump();
  }
}

}  // namespace
}  // namespace analysis::testing
