// STEADYX on data files whose lines are long: numpy's savetxt form (25
// characters a value, lines of about 100 characters for n = 4) is read whole,
// value for value as written, and gives the solution of the same model
// written one value a line; a line beyond the reader's limit ends the program
// before anything is computed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "steady/program.h"
#include "steady/state.h"
#include "steady/steady_state.h"
#include "steadyx_run.h"
#include "support/savetxt.h"
#include "support/temp_dir.h"

namespace {

using steadytest::SteadyRun;
namespace hl = con::headless;
using testsupport::Rows;

// A stable 4-state model observed by two measurements.
struct Model4 {
  Rows phi = testsupport::DigitMatrix(4, 4, 0.6, 11u);
  Rows q = {{2.0, 0, 0, 0}, {0.31415926535897931, 1.5, 0, 0}, {-0.27182818284590451, 0.1, 1.25, 0},
            {0.11, -0.2, 0.3, 0.75}};
  Rows h = testsupport::DigitMatrix(2, 4, 2.0, 5u);
  Rows r = {{0.5, 0}, {0.125, 0.25}};
};

// Writes the model's files in one form and runs STEADYX to its menu (Q
// quits); the system it read is returned.
steady::SteadySystem ReadModel(const SteadyRun& run, const Model4& m, bool savetxt) {
  auto body = [&](const Rows& rows, bool lower) {
    return savetxt ? testsupport::SavetxtLines(rows, lower) : testsupport::ShortLines(rows, lower);
  };
  run.File("phi.dat", "[4:4] CONSTANT\n" + body(m.phi, false));
  run.File("q.dat", "[4:4] CONSTANT\n" + body(m.q, true));
  run.File("h.dat", "[2:4] CONSTANT\n" + body(m.h, false));
  run.File("r.dat", "[2:2] CONSTANT\n" + body(m.r, true));
  const std::string prm = run.Parameters(4, 2, {"phi.dat", "q.dat", "h.dat", "r.dat"});
  std::string err;
  EXPECT_EQ(SteadyRun::Run(prm, hl::Keys({'Q'}), &err), 0) << hl::Dump();  // no warning waits
  EXPECT_EQ(err, "");
  return steady::sx.system;
}

TEST(SteadyLongLines, SavetxtFilesReadAsWrittenAndSolveAsShortLines) {
  const Model4 m;
  SteadyRun run;
  steady::SteadySystem wide = ReadModel(run, m, true);
  for (int i = 1; i <= 4; ++i)
    for (int j = 1; j <= 4; ++j) {
      EXPECT_EQ(wide.Phi(i, j), testsupport::AsWritten(m.phi[i - 1][j - 1])) << i << "," << j;
      if (j <= i) {
        EXPECT_EQ(steady::SymmetricElement(wide.Q, i, j), testsupport::AsWritten(m.q[i - 1][j - 1]));
      }
      if (i <= 2) {
        EXPECT_EQ(wide.H(i, j), testsupport::AsWritten(m.h[i - 1][j - 1])) << i << "," << j;
      }
    }
  EXPECT_EQ(steady::SymmetricElement(wide.R, 2, 1), 0.125);

  SteadyRun shortRun;
  steady::SteadySystem narrow = ReadModel(shortRun, m, false);
  steady::SolveSteadyState(wide);
  steady::ComputeGainAndUpdate(wide);
  steady::SolveSteadyState(narrow);
  steady::ComputeGainAndUpdate(narrow);
  ASSERT_FALSE(wide.noSteadyState);
  for (int i = 1; i <= 4; ++i)
    for (int j = 1; j <= 4; ++j) {
      EXPECT_EQ(wide.Pplus(i, j), narrow.Pplus(i, j)) << i << "," << j;
      if (j <= 2) {
        EXPECT_EQ(wide.K(i, j), narrow.K(i, j)) << i << "," << j;
      }
    }
}

TEST(SteadyLongLines, ALineBeyondTheLimitEndsTheRunUnsolved) {
  SteadyRun run;
  const std::string prm = run.RandomWalk();
  run.File("q.dat", "[1:1] CONSTANT\n" + std::string(common::kMaxDataLineLength, ' ') + "1\n");
  std::string err;
  EXPECT_EQ(SteadyRun::Run(prm, hl::Keys({'E', 'Q'}), &err), 106);
  EXPECT_EQ(err, "Runtime error 106: " + testsupport::DosForm(run.Path("q.dat")) +
                     ", line 2 is longer than 65536 characters\n");
  EXPECT_FALSE(steady::sx.computed);
  EXPECT_EQ(hl::KeysLeft(), 2u);  // the menu never took a key
}

}  // namespace
