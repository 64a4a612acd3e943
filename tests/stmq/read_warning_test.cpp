// PHIQGEN's warning about faulty data files on the headless console: after
// the time increment and the matrices, before the menu, in the work window.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/headless.h"
#include "platform/process.h"
#include "stmq/program.h"
#include "stmq/state.h"
#include "support/temp_dir.h"

namespace {

namespace hl = con::headless;

class PhiqgenReadWarning : public ::testing::Test {
 protected:
  // n = 2, r = 1; F written with CR-only line ends and a value that
  // straddles column 80, G ending after its first value.
  void SetUp() override {
    dir_.Put("RUN.PRM", "2 STMQCOMPUTE\r\n1\r\nF " + dir_.Path("F.DAT") + "\r\nF " +
                            dir_.Path("G.DAT") + "   \r\n");
    dir_.Put("F.DAT", "[2:2] CONSTANT\r0 1\r" + std::string(79, ' ') + "75\r0\r");
    dir_.Put("G.DAT", "[2:1] CONSTANT\r\n0\r\n");
  }
  // The exit code, or -1 while the program still waits for a key.
  int Run(const hl::Script& keys) {
    std::string arg0 = "phiqgen", arg1 = dir_.Path("RUN.PRM");
    char* argv[] = {arg0.data(), arg1.data(), nullptr};
    proc::Init(2, argv);
    hl::Start(keys);
    try {
      stmq::RunPhiqgen();
    } catch (const con::ProgramEnd& end) {
      return end.code;
    } catch (const hl::ScriptEnded&) {
      return -1;
    }
  }
  // Row r of the work window (window 6: columns 6 to 79 from row 5).
  static std::string WorkRow(int r) {
    std::string t = hl::Text(6, 4 + r, 74);
    return t.erase(t.find_last_not_of(' ') + 1);
  }

  testsupport::TempDir dir_{false};
};

TEST_F(PhiqgenReadWarning, FaultsAreReportedAfterTheTimeIncrement) {
  // F's line of 81 characters is read whole: G's early end is the only fault.
  EXPECT_EQ(Run(hl::Text("1\r")), -1);
  EXPECT_EQ(WorkRow(2), "WARNING:");
  EXPECT_EQ(WorkRow(3), "Data file " + testsupport::DosForm(dir_.Path("G.DAT")));
  EXPECT_EQ(WorkRow(4), "ends after line 2, 1 value missing, read as 0");
  EXPECT_EQ(WorkRow(6), "< Hit any key to continue >");

  EXPECT_EQ(Run(hl::Text("1\rqq")), 0);  // the first "q" ends the warning, not the run
  const stmq::PhiqgenState& s = stmq::pq;
  EXPECT_EQ(s.F(1, 2), 1.0);
  EXPECT_EQ(s.F(2, 1), 75.0);  // the "75" across column 80, whole
  EXPECT_EQ(s.F(2, 2), 0.0);
  EXPECT_EQ(s.G(1, 1), 0.0);
  EXPECT_EQ(s.G(2, 1), 0.0);
}

}  // namespace
