// DOS text files on a real temporary directory: opening upper-case names of
// lower-case files, the error numbers, line reading (cut, LF and CR LF,
// Ctrl-Z), reading integers, writing with CR LF and replacing a file whose
// name differs in case.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/dosfs.h"
#include "tests/support/temp_dir.h"
#include "tests/support/unprivileged.h"

namespace {

using testsupport::WriteFile;
using testsupport::ReadFile;

class DosTextTest : public ::testing::Test {
 protected:
  testsupport::TempDir dir_;  // a fresh directory, current while the test runs
  const std::string host_ = dir_.Host();
  // Opens a file holding the bytes given.
  void OpenWith(dos::TextFile& t, const std::string& bytes) {
    WriteFile(host_ + "/t.txt", bytes);
    ASSERT_EQ(dos::OpenRead(t, "T.TXT"), dos::kOk);
  }
};

TEST_F(DosTextTest, UpperCaseNamesOpenLowerCaseFiles) {
  std::filesystem::create_directories(host_ + "/runs/model");
  WriteFile(host_ + "/runs/model/phi.dat", "[ 2: 2] F\r\n");
  dos::TextFile t;
  ASSERT_EQ(dos::OpenRead(t, "RUNS\\MODEL\\PHI.DAT"), dos::kOk);
  EXPECT_EQ(dos::ReadLine(t), "[ 2: 2] F");
  EXPECT_EQ(t.name, "RUNS\\MODEL\\PHI.DAT");
  ASSERT_EQ(dos::OpenRead(t, dos::FullPath("runs/model/phi.dat")), dos::kOk);  // reopens
  EXPECT_EQ(dos::ReadLine(t), "[ 2: 2] F");
  EXPECT_EQ(dos::Close(t), dos::kOk);
}

TEST_F(DosTextTest, OpenReadErrors) {
  std::filesystem::create_directory(host_ + "/runs");
  mkfifo((host_ + "/pipe").c_str(), 0600);
  dos::TextFile t;
  EXPECT_EQ(dos::OpenRead(t, "RUNS\\NONE.DAT"), dos::kFileNotFound);
  EXPECT_EQ(dos::OpenRead(t, "NODIR\\NONE.DAT"), dos::kPathNotFound);
  EXPECT_EQ(dos::OpenRead(t, "D:\\NONE.DAT"), dos::kPathNotFound);
  EXPECT_EQ(dos::OpenRead(t, ""), dos::kFileNotFound);
  EXPECT_EQ(dos::OpenRead(t, "RUNS"), dos::kAccessDenied);  // a directory
  EXPECT_EQ(dos::OpenRead(t, "PIPE"), dos::kAccessDenied);  // would block: refused
  EXPECT_EQ(t.f, nullptr);
  EXPECT_EQ(dos::IoResult(t), dos::kAccessDenied);
  EXPECT_EQ(dos::IoResult(t), dos::kOk);
  WriteFile(host_ + "/secret.dat", "x");
  chmod((host_ + "/secret.dat").c_str(), 0);
  testsupport::OpenToEveryone(host_);
  EXPECT_TRUE(testsupport::AsUnprivileged([] {
    dos::TextFile u;
    return dos::OpenRead(u, "SECRET.DAT") == dos::kAccessDenied;
  }));
}

TEST_F(DosTextTest, ReadLineCutsAndTakesBothLineEnds) {
  dos::TextFile t;
  OpenWith(t, "short\r\n" + std::string(100, 'x') + "TAIL\n" + "a\rb\n\r\n" + "last");
  EXPECT_FALSE(dos::Eof(t));
  EXPECT_EQ(dos::ReadLine(t), "short");
  EXPECT_EQ(dos::ReadLine(t), std::string(80, 'x'));  // the rest of the line dropped
  EXPECT_EQ(dos::ReadLine(t), "a");                   // a CR alone ends a line too
  EXPECT_EQ(dos::ReadLine(t), "b");
  EXPECT_EQ(dos::ReadLine(t), "");
  EXPECT_EQ(dos::ReadLine(t, 2), "la");
  EXPECT_TRUE(dos::Eof(t));
  EXPECT_EQ(dos::ReadLine(t), "");
  EXPECT_EQ(dos::IoResult(t), dos::kOk);
}

// The line ends of the three families of text files, and their mixtures: a
// CR LF pair is one line end, a CR alone and an LF alone are one each.
TEST_F(DosTextTest, LineEndsOfEveryKind) {
  struct Case {
    const char* what;
    std::string bytes;
    std::vector<std::string> lines;
  };
  const std::vector<Case> cases = {
      {"CR LF", "1 2\r\n3\r\n", {"1 2", "3"}},
      {"LF", "1 2\n3\n", {"1 2", "3"}},
      {"CR alone", "1 2\r3\r\r4", {"1 2", "3", "", "4"}},
      {"CR CR LF: a CR line end, then a CR LF one", "a\r\r\nb", {"a", "", "b"}},
      {"LF CR: two line ends", "a\n\rb", {"a", "", "b"}},
      {"CR before the Ctrl-Z", "a\r\x1A" "b\r", {"a"}},
  };
  for (const Case& c : cases) {
    dos::TextFile t;
    OpenWith(t, c.bytes);
    std::vector<std::string> lines;
    while (!dos::Eof(t)) lines.push_back(dos::ReadLine(t));
    EXPECT_EQ(lines, c.lines) << c.what;
  }
  // SkipLine ends its line at the same places.
  dos::TextFile t;
  OpenWith(t, "skip\rkeep\r\nlast");
  dos::SkipLine(t);
  EXPECT_EQ(dos::ReadLine(t), "keep");
  dos::SkipLine(t);
  EXPECT_TRUE(dos::Eof(t));
}

// What the cut of a long line loses: characters beyond the room that are not
// blanks or tabs and stand before the line's first stop character.
TEST_F(DosTextTest, ReadLineTellsWhetherTheCutLostAnything) {
  struct Case {
    const char* what;
    std::string line;
    bool lost;
  };
  const std::string room(10, 'x');
  const std::vector<Case> cases = {
      {"fits", "12345", false},
      {"exactly the room", room, false},
      {"blanks and tabs beyond", room + "  \t ", false},
      {"a value beyond", room + " 7", true},
      {"stop character within the room", "1 2 :" + std::string(20, 'i'), false},
      {"stop character beyond, blanks before it", room + "   : index", false},
      {"a value beyond, then the stop character", room + "9 : index", true},
  };
  for (const Case& c : cases) {
    dos::TextFile t;
    OpenWith(t, c.line + "\r\nnext\r\n");
    bool lost = !c.lost;
    EXPECT_EQ(dos::ReadLine(t, 10, ':', lost), c.line.substr(0, 10)) << c.what;
    EXPECT_EQ(lost, c.lost) << c.what;
    EXPECT_EQ(dos::ReadLine(t), "next") << c.what;  // the line end was taken
  }
}

// Whether the line just read ended with a line end or with the file (a
// file cut short while it was written ends inside its last line).
TEST_F(DosTextTest, ReadLineTellsWhetherTheLineHadItsEnd) {
  struct Case {
    const char* bytes;
    std::vector<bool> ended;  // after each ReadLine
  };
  const Case cases[] = {
      {"a\nb\n", {true, true}},    {"a\nb", {true, false}},   {"a\r\nb\r", {true, true}},
      {"a\r\n  ", {true, false}},  {"", {false}},              {"a\x1a\n", {false}},
      {"a\r", {true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::string(c.bytes)));
    dos::TextFile t;
    OpenWith(t, c.bytes);
    EXPECT_TRUE(t.lineEnded);  // nothing read yet
    for (bool ended : c.ended) {
      (void)dos::ReadLine(t, 80);
      EXPECT_EQ(t.lineEnded, ended);
    }
    EXPECT_TRUE(dos::Eof(t));
  }
}

TEST_F(DosTextTest, CtrlZEndsTheFile) {
  dos::TextFile t;
  OpenWith(t, "one\r\ntwo\x1Athree\r\nfour\r\n");
  EXPECT_EQ(dos::ReadLine(t), "one");
  EXPECT_FALSE(dos::Eof(t));
  EXPECT_EQ(dos::ReadLine(t), "two");
  EXPECT_TRUE(dos::Eof(t));
  EXPECT_EQ(dos::ReadLine(t), "");
  dos::SkipLine(t);
  EXPECT_TRUE(dos::Eof(t));

  OpenWith(t, "\x1A" "data\r\n");
  EXPECT_TRUE(dos::Eof(t));
  OpenWith(t, "");
  EXPECT_TRUE(dos::Eof(t));
}

TEST_F(DosTextTest, BinaryContentAndLongLines) {
  std::string bytes;
  for (int round = 0; round < 40; ++round)
    for (int b = 0; b < 256; ++b)
      if (b != 0x1A) bytes += static_cast<char>(b);
  bytes += std::string(200000, 'y') + "\n" + "end\x1A" + std::string(1000, '\n');
  // Lines before the Ctrl-Z: each LF ends one, and so does each CR that no LF
  // follows; "end" is one more.
  size_t lines = 0;
  const size_t end = bytes.find('\x1A');
  for (size_t i = 0; i < end; ++i)
    lines += bytes[i] == '\n' || (bytes[i] == '\r' && bytes[i + 1] != '\n');
  ++lines;
  dos::TextFile t;
  OpenWith(t, bytes);
  size_t read = 0;
  std::string last;
  while (!dos::Eof(t)) {
    last = dos::ReadLine(t, 80);
    EXPECT_LE(last.size(), 80u);
    ++read;
  }
  EXPECT_EQ(read, lines);
  EXPECT_EQ(last, "end");
}

TEST_F(DosTextTest, ReadIntegerTakesSignedWholeNumbers) {
  struct Case {
    std::string text;
    int result;
    long value;  // 99 when unchanged
  };
  const std::vector<Case> cases = {
      {"  42\r\n", dos::kOk, 42},
      {"\t-7 rest", dos::kOk, -7},
      {"+5", dos::kOk, 5},
      {"\r\n\r\n \t 12\n", dos::kOk, 12},
      {"007", dos::kOk, 7},
      {"2X", dos::kInvalidNumber, 99},
      {"ABC", dos::kInvalidNumber, 99},
      {"12:", dos::kInvalidNumber, 99},
      {"1.5", dos::kInvalidNumber, 99},
      {"-", dos::kInvalidNumber, 99},
      {"", dos::kInvalidNumber, 99},
      {" \r\n \x1A 5", dos::kInvalidNumber, 99},
      {"99999999999999999999", dos::kInvalidNumber, 99},
      {std::string(5000, '7'), dos::kInvalidNumber, 99},
  };
  for (const Case& c : cases) {
    dos::TextFile t;
    OpenWith(t, c.text);
    long value = 99;
    EXPECT_EQ(dos::ReadInteger(t, value), c.result) << "text: " << c.text.substr(0, 30);
    EXPECT_EQ(value, c.value) << "text: " << c.text.substr(0, 30);
  }
}

TEST_F(DosTextTest, ReadIntegerLeavesTheRestOfTheLine) {
  dos::TextFile t;
  OpenWith(t, "3 STEADYSTATE\r\n2 5\r\nF phi.dat\r\n");
  long n = 0, m = 0;
  ASSERT_EQ(dos::ReadInteger(t, n), dos::kOk);
  dos::SkipLine(t);
  ASSERT_EQ(dos::ReadInteger(t, m), dos::kOk);
  EXPECT_EQ(dos::ReadLine(t), " 5");
  EXPECT_EQ(dos::ReadLine(t), "F phi.dat");
  EXPECT_EQ(n, 3);
  EXPECT_EQ(m, 2);
  long more = 1;
  EXPECT_EQ(dos::ReadInteger(t, more), dos::kInvalidNumber);  // at the end
  EXPECT_EQ(more, 1);
}

TEST_F(DosTextTest, WriteLineEndsWithCrLf) {
  dos::TextFile t;
  ASSERT_EQ(dos::CreateReplacement(t, "Out.Txt"), dos::kOk);
  EXPECT_EQ(dos::WriteText(t, "a"), dos::kOk);
  EXPECT_EQ(dos::WriteLine(t, "bc"), dos::kOk);
  EXPECT_EQ(dos::WriteLine(t), dos::kOk);
  long v = 0;
  EXPECT_EQ(dos::ReadInteger(t, v), dos::kFileNotOpen);  // open for writing
  EXPECT_EQ(dos::Close(t), dos::kOk);
  EXPECT_EQ(ReadFile(host_ + "/Out.Txt"), "abc\r\n\r\n");  // created with the name as written
  EXPECT_EQ(dos::WriteLine(t, "x"), dos::kFileNotOpen);
}

TEST_F(DosTextTest, CreateReplacesTheFileThatDiffersInCase) {
  std::filesystem::create_directory(host_ + "/runs");
  WriteFile(host_ + "/runs/result.dat", "old text that is longer\r\n");
  dos::TextFile t;
  ASSERT_EQ(dos::CreateReplacement(t, "RUNS\\RESULT.DAT"), dos::kOk);
  dos::WriteLine(t, "new");
  dos::Close(t);
  std::vector<std::string> names;
  for (auto& e : std::filesystem::directory_iterator(host_ + "/runs")) names.push_back(e.path().filename());
  EXPECT_EQ(names, std::vector<std::string>{"result.dat"});
  EXPECT_EQ(ReadFile(host_ + "/runs/result.dat"), "new\r\n");
}

TEST_F(DosTextTest, CreateErrors) {
  std::filesystem::create_directory(host_ + "/runs");
  dos::TextFile t;
  EXPECT_EQ(dos::CreateReplacement(t, "NODIR\\X.DAT"), dos::kPathNotFound);
  EXPECT_EQ(dos::CreateReplacement(t, "D:\\X.DAT"), dos::kPathNotFound);
  EXPECT_EQ(dos::CreateReplacement(t, "RUNS"), dos::kAccessDenied);
  for (const char* pattern : {"*.PRM", "RUNS\\A?.DAT", "*.*"})
    EXPECT_EQ(dos::CreateReplacement(t, pattern), dos::kPathNotFound) << pattern;
  EXPECT_FALSE(std::filesystem::exists(host_ + "/*.PRM"));
  chmod((host_ + "/runs").c_str(), 0555);
  testsupport::OpenToEveryone(host_);
  EXPECT_TRUE(testsupport::AsUnprivileged([] {
    dos::TextFile u;
    return dos::CreateReplacement(u, "RUNS\\X.DAT") == dos::kAccessDenied;
  }));
  chmod((host_ + "/runs").c_str(), 0700);
  EXPECT_EQ(t.f, nullptr);
}

}  // namespace
