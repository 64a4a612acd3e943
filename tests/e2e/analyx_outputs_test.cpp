// ANALYX's result files in a real terminal: the transform and the
// autocorrelation tables complete on disk while the choice panel shows
// (read before any key, as another program would), and TERM sent right after
// the output name of a transform, an autocorrelation and an extraction: the
// old file of that name is then either whole as it was or replaced by the
// whole new one, never cut.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/analyx_term.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

class AnalyxOutputs : public testsupport::AnalyxTerm {
 protected:
  void PutSeries(const std::string& name, int lines) {
    std::ofstream out(dir_ / name, std::ios::binary);
    out << "T X\r\n";
    for (int i = 0; i < lines; ++i) out << i << " " << (i % 17) / 4.0 << "\r\n";
  }
  // ANALYX through a shell that notes its process id, at its menu.
  void StartNotingPid() {
    const std::string exe = (fs::path(ESTIMO_BIN_DIR) / "analyx").string();
    ASSERT_TRUE(term_.Start(dir_.string(), {"sh", "-c", "echo $$ >pid; exec \"$0\" EXEC", exe}));
    ASSERT_TRUE(term_.Wait("NAME OF INPUT DATA FILE:", 10)) << term_.Screen();
  }
  pid_t Pid() {
    pid_t pid = 0;
    std::ifstream(dir_ / "pid") >> pid;
    return pid;
  }
  // The function's keys up to its output name question, on IN.DAT (samples
  // in column 2).
  bool UpToName(const std::string& function) {
    NameInput("IN.DAT");
    term_.Keys({function});
    if (function == "6") return AnswerLineQuestions("", "", "", "Output File Name:");
    return AnswerLineQuestions("", "", "", "There are 2 columns of data") && Answer("2", "Enter column #") &&
           Answer("", "Total number of samples") && Answer("", "Output File Name");
  }
};

TEST_F(AnalyxOutputs, TablesAreWholeOnDiskWhileThePanelShows) {
  PutSeries("IN.DAT", 1024);
  StartAtMenu();
  ASSERT_TRUE(UpToName("1")) << term_.Screen();
  ASSERT_TRUE(Answer("IN.DFT", "CHOOSE ONE", 30)) << term_.Screen();
  const auto table = testsupport::FileLines(dir_ / "IN.DFT");
  ASSERT_EQ(table.size(), 2u + 1024u);
  EXPECT_EQ(testsupport::Numbers(table.back()).size(), 5u) << table.back();
  EXPECT_EQ(testsupport::Numbers(table.back())[0], 1023.0);
  term_.Keys({"Escape"});
  ASSERT_TRUE(term_.Wait("ANALYX - FUNCTIONS MENU", 10)) << term_.Screen();

  ASSERT_TRUE(UpToName("3")) << term_.Screen();
  ASSERT_TRUE(Answer("IN.ACF", "Total Number of Lags")) << term_.Screen();
  ASSERT_TRUE(Answer("300", "CHOOSE ONE", 30)) << term_.Screen();
  const auto acf = testsupport::FileLines(dir_ / "IN.ACF");
  ASSERT_EQ(acf.size(), 4u + 301u);
  EXPECT_EQ(testsupport::Numbers(acf.back()).size(), 2u) << acf.back();
  EXPECT_EQ(testsupport::Numbers(acf.back())[0], 300.0);
  // No temporary file beside them.
  for (const auto& e : fs::directory_iterator(dir_)) EXPECT_NE(e.path().filename().string()[0], '.') << e.path();
  term_.Keys({"Escape"});
  ASSERT_TRUE(term_.Wait("ANALYX - FUNCTIONS MENU", 10)) << term_.Screen();
  term_.Keys({"Escape"});
  EXPECT_EQ(term_.Status(10), 0);
}

TEST_F(AnalyxOutputs, TermRightAfterTheNameLeavesTheOldFileWholeOrTheNewOne) {
  const std::string old = "AN OLD FILE\r\n1 2 3\r\n";
  struct Case {
    const char* function;
    int lines;     // of the input
    size_t whole;  // lines of the new file when whole
  };
  for (const Case& c : {Case{"1", 1024, 2 + 1024}, Case{"3", 1024, 4 + 257}, Case{"6", 200000, 1 + 200000}}) {
    SCOPED_TRACE(c.function);
    fs::remove(dir_ / "pid");
    PutSeries("IN.DAT", c.lines);
    { std::ofstream(dir_ / "OLD.DAT", std::ios::binary) << old; }
    StartNotingPid();
    ASSERT_TRUE(UpToName(c.function)) << term_.Screen();
    term_.Type("OLD.DAT");
    term_.Keys({"Enter"});
    if (std::string(c.function) == "6") {
      ASSERT_TRUE(term_.Wait("Overwrite existing file? [Y/N]", 5)) << term_.Screen();
      term_.Keys({"y"});
    } else if (std::string(c.function) == "3") {
      ASSERT_TRUE(term_.Wait("Total Number of Lags", 5)) << term_.Screen();
      term_.Type("256");
      term_.Keys({"Enter"});
    }
    const pid_t pid = Pid();
    ASSERT_GT(pid, 0);
    ASSERT_EQ(::kill(pid, SIGTERM), 0);
    EXPECT_EQ(term_.Status(10), 128 + SIGTERM);
    const std::string now = testsupport::ReadFile((dir_ / "OLD.DAT").string());
    if (now != old) {
      const auto lines = testsupport::FileLines(dir_ / "OLD.DAT");
      EXPECT_EQ(lines.size(), c.whole) << "the old file was replaced by a part of the new one";
      EXPECT_TRUE(now.ends_with("\r\n")) << "the new file ends mid-line";
    }
    term_.Stop();
  }
}

}  // namespace
