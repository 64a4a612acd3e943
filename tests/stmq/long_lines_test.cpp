// PHIQGEN on data files whose lines are long: a 20 x 20 F and a 20 x 3 G in
// numpy's savetxt form (lines of about 500 characters) are read whole, value
// for value as written, and give the transition matrix of the same model
// written one value a line; a line beyond the reader's limit ends the program
// before anything is computed.
#include <gtest/gtest.h>

#include <string>

#include "common/limits.h"
#include "platform/console.h"
#include "platform/headless.h"
#include "stmq/program.h"
#include "stmq/state.h"
#include "stmq/transition.h"
#include "support/program_run.h"
#include "support/savetxt.h"
#include "support/temp_dir.h"

namespace {

namespace hl = con::headless;
using testsupport::Rows;

constexpr int kN = 20, kR = 3;

// Writes F and G in one form, runs PHIQGEN to its menu (Δt = 0.1, then Q
// quits) and gives the F and G it read.
void ReadModel(const testsupport::TempDir& dir, const Rows& f, const Rows& g, bool savetxt,
               stmq::Matrix& fRead, stmq::Matrix& gRead) {
  auto body = [&](const Rows& rows) {
    return savetxt ? testsupport::SavetxtLines(rows) : testsupport::ShortLines(rows);
  };
  dir.Put("F.DAT", "[20:20] CONSTANT\n" + body(f));
  dir.Put("G.DAT", "[20:3] CONSTANT\n" + body(g));
  dir.Put("RUN.PRM", "20 STMQCOMPUTE\n3\nC " + dir.Path("F.DAT") + "\nC " + dir.Path("G.DAT") + "\n");
  std::string err;
  EXPECT_EQ(testsupport::RunProcessor([] { stmq::RunPhiqgen(); }, "phiqgen", dir.Path("RUN.PRM"),
                                      hl::Text("0.1\rQ"), &err),
            0)
      << hl::Dump();
  EXPECT_EQ(err, "");
  fRead = stmq::pq.F;
  gRead = stmq::pq.G;
}

TEST(PhiqgenLongLines, SavetxtFilesReadAsWrittenAndGiveTheSamePhi) {
  const Rows f = testsupport::DigitMatrix(kN, kN, 0.5, 3u);
  const Rows g = testsupport::DigitMatrix(kN, kR, 1.0, 9u);
  testsupport::TempDir wideDir{false}, shortDir{false};
  stmq::Matrix wideF, wideG, shortF, shortG;
  ReadModel(wideDir, f, g, true, wideF, wideG);
  for (int i = 1; i <= kN; ++i) {
    for (int j = 1; j <= kN; ++j)
      EXPECT_EQ(wideF(i, j), testsupport::AsWritten(f[i - 1][j - 1])) << i << "," << j;
    for (int j = 1; j <= kR; ++j)
      EXPECT_EQ(wideG(i, j), testsupport::AsWritten(g[i - 1][j - 1])) << i << "," << j;
  }
  ReadModel(shortDir, f, g, false, shortF, shortG);
  stmq::Matrix widePhi, shortPhi;
  stmq::ComputeTransitionMatrix(kN, 0.1, wideF, widePhi);
  stmq::ComputeTransitionMatrix(kN, 0.1, shortF, shortPhi);
  for (int i = 1; i <= kN; ++i)
    for (int j = 1; j <= kN; ++j) EXPECT_EQ(widePhi(i, j), shortPhi(i, j)) << i << "," << j;
}

TEST(PhiqgenLongLines, ALineBeyondTheLimitEndsTheRunUncomputed) {
  testsupport::TempDir dir{false};
  dir.Put("F.DAT", "[1:1] CONSTANT\n-1\n");
  dir.Put("G.DAT", "[1:1] CONSTANT\n" + std::string(common::kMaxDataLineLength + 1, '7') + "\n");
  dir.Put("RUN.PRM", "1 STMQCOMPUTE\n1\nC " + dir.Path("F.DAT") + "\nC " + dir.Path("G.DAT") + "\n");
  std::string err;
  EXPECT_EQ(testsupport::RunProcessor([] { stmq::RunPhiqgen(); }, "phiqgen", dir.Path("RUN.PRM"),
                                      hl::Text("1\rSQ"), &err),
            106);
  EXPECT_EQ(err, "Runtime error 106: " + testsupport::DosForm(dir.Path("G.DAT")) +
                     ", line 2 is longer than 65536 characters\n");
  EXPECT_FALSE(stmq::pq.stmShown);
  EXPECT_EQ(hl::KeysLeft(), 2u);  // the menu never took a key
}

}  // namespace
