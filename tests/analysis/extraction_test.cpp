// Data extraction and the edit entry: all lines, a jump with a count of
// lines, skip lines dropped with the header kept, long lines whole, the
// overwrite question, no name, and an output that cannot be created.
#include "analysis/extraction.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "analyx_run.h"

namespace analysis::testing {
namespace {

class ExtractionRun : public AnalyxRun {
 protected:
  // Function 6 on IN.DAT with the three line answers and an output name,
  // then Escape in the menu; answers holds the overwrite key when one is
  // asked.
  RunResult Extract(const std::string& skip, const std::string& lines, const std::string& jump,
                    const std::string& out, const hl::Script& answers = {}) {
    return Run(Name("IN.DAT") + hl::Text("6") + Answer(skip) + Answer(lines) + Answer(jump) + hl::Text(out) +
               hl::Keys({kEnter}) + answers + hl::Keys({kEscape}));
  }
  static std::string Data(int from, int to) {
    std::string s;
    for (int i = from; i <= to; ++i) s += std::to_string(i) + " " + std::to_string(i * i) + "\r\n";
    return s;
  }
};

// Lines are copied whole, an 82- and a 300-character line as well.
TEST_F(ExtractionRun, AllLinesGiveTheInputWithWholeLines) {
  const std::string line82 = "1 " + std::string(80, '7'), line300 = "2 " + std::string(298, '8');
  dir_.Put("in.dat", "HEAD ONE\r\nHEAD TWO\r\n" + Data(1, 5) + line82 + "\r\n" + line300 + "\r\n");
  EXPECT_EQ(Extract("", "", "", "OUT.DAT").code, 0);
  EXPECT_EQ(dir_.Get("OUT.DAT"), "HEAD ONE\r\nHEAD TWO\r\n" + Data(1, 5) + line82 + "\r\n" + line300 + "\r\n");
}

TEST_F(ExtractionRun, JumpOneWithTenLinesCopiesFiveLines) {
  dir_.Put("in.dat", "H1\r\nH2\r\n" + Data(1, 30));
  EXPECT_EQ(Extract("", "10", "1", "OUT.DAT").code, 0);
  EXPECT_EQ(dir_.Get("OUT.DAT"), "H1\r\nH2\r\n" + Data(1, 1) + Data(3, 3) + Data(5, 5) + Data(7, 7) + Data(9, 9));
}

TEST_F(ExtractionRun, SkipLinesAreDroppedHeaderLinesKept) {
  dir_.Put("in.dat", "H1\r\n" + Data(1, 8));
  EXPECT_EQ(Extract("3", "", "", "OUT.DAT").code, 0);
  EXPECT_EQ(dir_.Get("OUT.DAT"), "H1\r\n" + Data(4, 8));
}

TEST_F(ExtractionRun, OverwriteQuestion) {
  dir_.Put("in.dat", Data(1, 3));
  dir_.Put("OUT.DAT", "KEEP\r\n");
  EXPECT_EQ(Extract("", "", "", "OUT.DAT", hl::Text("n")).code, 0);
  EXPECT_EQ(dir_.Get("OUT.DAT"), "KEEP\r\n");
  // Other keys are passed over until Y.
  EXPECT_EQ(Extract("", "", "", "OUT.DAT", hl::Text("qY")).code, 0);
  EXPECT_EQ(dir_.Get("OUT.DAT"), Data(1, 3));
}

TEST_F(ExtractionRun, NoNameWritesNothingAndABadNameIsTold) {
  dir_.Put("in.dat", Data(1, 3));
  EXPECT_EQ(Extract("", "", "", "").code, 0);
  int files = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir_.Host())) files += e.is_regular_file();
  EXPECT_EQ(files, 1);
  // A missing directory: the failure is told and the program goes on.
  RunResult r = Run(Name("IN.DAT") + hl::Text("6") + DefaultLines() + hl::Text("NODIR/OUT.DAT") + hl::Keys({kEnter}));
  EXPECT_TRUE(r.scriptEnded);
  EXPECT_FALSE(std::filesystem::exists(dir_.Path("NODIR")));
  EXPECT_TRUE(OnScreen("ANALYX - FUNCTIONS MENU"));
}

TEST_F(ExtractionRun, NoTitleBarInTheDialogue) {
  dir_.Put("in.dat", Data(1, 3));
  RunResult r = Run(Name("IN.DAT") + hl::Text("6") + DefaultLines());
  EXPECT_TRUE(r.scriptEnded);
  EXPECT_EQ(hl::Row(17), std::string(80, ' '));
  EXPECT_TRUE(OnScreen("     Output File Name: "));
  EXPECT_EQ(hl::At(6, 20).Foreground(), 14);
}

}  // namespace
}  // namespace analysis::testing
