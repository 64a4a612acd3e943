// STEADYX's warning about faulty data files on the headless console: shown in
// the menu window after the matrices are read and before the menu, one per
// faulty file, each taking the key that ends it; the values stay as the
// reading rules give them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "steady/program.h"
#include "steadyx_run.h"
#include "support/temp_dir.h"

namespace {

using steadytest::SteadyRun;
using steadytest::TextAt;
namespace hl = con::headless;
namespace key = con::key;

// Row r of the menu window (window 1: columns 6 to 79, rows 4 to 14).
std::string MenuRow(int r) { return TextAt(6, 3 + r, 74); }

class SteadyReadWarning : public ::testing::Test {
 protected:
  // A 2-state model whose PHI is tab-separated (read without fault), whose Q
  // holds a comma and whose R file ends before its one value.
  void SetUp() override {
    prm_ = run_.Model(2, 1, {"1\t0", "0\t1"}, {"2", "0 1,5"}, {"1 0"}, {});
  }
  std::string Dos(const std::string& name) const { return testsupport::DosForm(run_.Path(name)); }

  SteadyRun run_;
  std::string prm_;
};

TEST_F(SteadyReadWarning, EachFaultyFileIsReportedBeforeTheMenu) {
  EXPECT_EQ(SteadyRun::Run(prm_, {}), -1);
  EXPECT_EQ(MenuRow(1), "");
  EXPECT_EQ(MenuRow(2), "WARNING:");
  EXPECT_EQ(MenuRow(3), "Data file " + Dos("q.dat"));
  EXPECT_EQ(MenuRow(4), "line 3: \"1,5\" is not a number, read as 0");
  EXPECT_EQ(MenuRow(5), "");
  EXPECT_EQ(MenuRow(6), "< Hit any key to continue >");
  EXPECT_EQ(hl::At(6, 5).Foreground(), hl::At(6, 9).Foreground());
  EXPECT_NE(hl::At(6, 5).Foreground(), hl::At(6, 5).Background());  // readable

  // The key ends the first warning; the next file with a fault follows.
  EXPECT_EQ(SteadyRun::Run(prm_, hl::Keys({'Q'})), -1);
  EXPECT_EQ(MenuRow(3), "Data file " + Dos("r.dat"));
  EXPECT_EQ(MenuRow(4), "ends after line 1, 1 value missing, read as 0");
  EXPECT_EQ(MenuRow(6), "< Hit any key to continue >");
}

TEST_F(SteadyReadWarning, TheWarningsTakeTheirKeysAndTheMenuFollows) {
  // Two keys for the two warnings (an extended one among them), then QUIT.
  EXPECT_EQ(SteadyRun::Run(prm_, hl::Ext(key::kDown) + hl::Keys({'x', 'Q'})), 0) << hl::Dump();
  const steady::SteadySystem& s = steady::sx.system;
  EXPECT_EQ(s.Phi(1, 1), 1.0);
  EXPECT_EQ(s.Phi(1, 2), 0.0);
  EXPECT_EQ(s.Phi(2, 2), 1.0);
  EXPECT_EQ(s.Q(1, 1), 2.0);
  EXPECT_EQ(s.Q(2, 2), 0.0);  // the comma's value, as the rules give it
  EXPECT_EQ(s.R(1, 1), 0.0);  // the missing value

  // A model without faults goes straight to the menu: its first key quits.
  SteadyRun clean;
  EXPECT_EQ(SteadyRun::Run(clean.RandomWalk(), hl::Keys({'Q'})), 0);
}

// The parameter-file faults that end the run before anything is drawn say
// what is wrong, with the error numbers of the run-time report.
TEST(SteadyParameterFaults, ReasonsOnStandardError) {
  SteadyRun run;
  run.RandomWalk();
  struct Case {
    std::string text;
    int code;
    std::string reason;
  };
  const std::string phi = "F " + run.Path("phi.dat") + "\r\n";
  const std::vector<Case> cases = {
      {"21 STEADYSTATE\r\n1\r\n" + phi, 106, "line 1: the dimension 21 is outside 1 to 20"},
      {"1 STEADYSTATE\r\n0\r\n" + phi, 106, "line 2: the dimension 0 is outside 1 to 20"},
      {"1 STEADYSTATE\r\n1\r\n" + phi + phi + phi, 2,
       "line 6: missing; it should name data file 4"},
  };
  for (const Case& c : cases) {
    std::string prm = run.File("bad.prm", c.text);
    std::string err;
    EXPECT_EQ(SteadyRun::Run(prm, hl::Keys({'Q'}), &err), c.code) << c.text;
    EXPECT_EQ(err, "Runtime error " + std::to_string(c.code) + ": " + testsupport::DosForm(prm) +
                       ", " + c.reason + "\n");
    EXPECT_EQ(hl::Row(1), std::string(80, ' '));  // nothing drawn
  }
}

}  // namespace
