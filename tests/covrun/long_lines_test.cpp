// covrun --batch on data files whose lines are long: numpy's savetxt form (25
// characters a value; 100-character lines for n = 4, 500 for n = 20) is read
// whole and gives, digit for digit, the analysis of the same model written one
// value a line; a line beyond the reader's limit, in the values or the
// header, refuses the run before anything is computed or written.
#include <gtest/gtest.h>

#include <string>

#include "batch_run.h"
#include "covrun/state.h"
#include "covrun_run.h"
#include "common/limits.h"
#include "support/savetxt.h"

namespace {

using covruntest::BatchFolder;
using covruntest::BatchOutcome;
using testsupport::Rows;

// A COVARIANCE run of n states and 2 measurements in one folder, its files
// in the savetxt form or one value a line.
BatchOutcome RunCovariance(const BatchFolder& dir, int n, bool savetxt) {
  const Rows phi = testsupport::DigitMatrix(n, n, 0.9 / n, 21u);
  Rows q(static_cast<size_t>(n), std::vector<double>(static_cast<size_t>(n), 0.0));
  for (int i = 0; i < n; ++i) {
    q[i][i] = 0.5 + 0.01 * i;
    if (i > 0) q[i][i - 1] = 0.0123456789012345678;
  }
  const Rows h = testsupport::DigitMatrix(2, n, 1.0, 8u);
  const Rows r = {{0.75, 0}, {0.1, 0.5}};
  Rows p0 = q;
  for (int i = 0; i < n; ++i) p0[i][i] = 10.0 + i;
  auto body = [&](const Rows& rows, bool lower) {
    return savetxt ? testsupport::SavetxtLines(rows, lower) : testsupport::ShortLines(rows, lower);
  };
  const std::string s = std::to_string(n);
  dir.Put("LPHI.DAT", "[" + s + ":" + s + "] CONSTANT\n" + body(phi, false));
  dir.Put("LQ.DAT", "[" + s + ":" + s + "] CONSTANT\n" + body(q, true));
  dir.Put("LH.DAT", "[2:" + s + "] CONSTANT\n" + body(h, false));
  dir.Put("LR.DAT", "[2:2] CONSTANT\n" + body(r, true));
  dir.Put("LP0.DAT", "[" + s + ":" + s + "]\n" + body(p0, true));
  dir.Put("L.PRM", s + " COVARIANCE\n2\nC LPHI.DAT\nC LQ.DAT\nC LH.DAT\nC LR.DAT\n  \n  LP0.DAT\n");
  return dir.Run({"--batch", "--steps", "5", "L.PRM"});
}

TEST(CovrunLongLines, SavetxtFilesGiveTheAnalysisOfShortLines) {
  for (int n : {4, 20}) {
    SCOPED_TRACE(n);
    BatchFolder wide, narrow;
    const BatchOutcome a = RunCovariance(wide, n, true);
    const BatchOutcome b = RunCovariance(narrow, n, false);
    EXPECT_EQ(a.code, 0) << a.err;
    EXPECT_EQ(a.err, "");  // no read warning
    EXPECT_EQ(b.code, 0) << b.err;
    ASSERT_FALSE(b.out.empty());
    EXPECT_EQ(a.out, b.out);
  }
}

// The values COVRUN takes from a 20 x 20 model in the savetxt form are the
// numbers the file's texts stand for, in full and in the lower triangles.
TEST(CovrunLongLines, SavetxtValuesAreTheFilesNumbers) {
  constexpr int n = 20;
  covruntest::CovrunFolder dir;
  const Rows phi = testsupport::DigitMatrix(n, n, 0.05, 31u);
  Rows q = testsupport::DigitMatrix(n, n, 1e-4, 32u);
  for (int i = 0; i < n; ++i) q[i][i] = 1.0 + i;  // dominant diagonal: positive definite
  const Rows h = testsupport::DigitMatrix(1, n, 3.0, 33u);
  const std::string s = std::to_string(n);
  dir.Put("PHI.DAT", "[" + s + ":" + s + "] C\n" + testsupport::SavetxtLines(phi));
  dir.Put("Q.DAT", "[" + s + ":" + s + "] C\n" + testsupport::SavetxtLines(q, true));
  dir.Put("H.DAT", "[1:" + s + "] C\n" + testsupport::SavetxtLines(h));
  dir.Put("R.DAT", "[1:1] C\n" + testsupport::SavetxtValue(0.5) + "\n");
  dir.Put("P0.DAT", "[" + s + ":" + s + "]\n" + testsupport::SavetxtLines(q, true));
  const std::string prm =
      dir.Parameters(s + " COVARIANCE", "1", {"C PHI.DAT", "C Q.DAT", "C H.DAT", "C R.DAT", "  ", "  P0.DAT"});
  EXPECT_EQ(covruntest::CovrunFolder::Run(prm, covruntest::Answer("3")), -1);  // at the menu
  const Eigen::MatrixXd& p = covrun::cv.sources[covrun::kSlotPhi].matrices.at(0);
  const Eigen::MatrixXd& qq = covrun::cv.sources[covrun::kSlotQ].matrices.at(0);
  const Eigen::MatrixXd& hh = covrun::cv.sources[covrun::kSlotH].matrices.at(0);
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) EXPECT_EQ(p(i, j), testsupport::AsWritten(phi[i][j])) << i << "," << j;
    for (int j = 0; j <= i; ++j) {
      EXPECT_EQ(qq(i, j), testsupport::AsWritten(q[i][j])) << i << "," << j;
      EXPECT_EQ(qq(j, i), qq(i, j));
    }
    EXPECT_EQ(hh(0, i), testsupport::AsWritten(h[0][i])) << i;
  }
  EXPECT_EQ(covrun::cv.completed, 3);
}

TEST(CovrunLongLines, ALineBeyondTheLimitRefusesTheRun) {
  const std::string over(common::kMaxDataLineLength + 1, ' ');
  struct Case {
    const char* what;
    const char* file;
    std::string text;
    std::string said;
  };
  const Case cases[] = {
      {"values", "LQ.DAT", "[4:4] CONSTANT\n1\n0 1\n" + over + "0 0 1\n0 0 0 1\n",
       "File LQ.DAT: line 4 is longer than 65536 characters"},
      {"header", "LH.DAT", "[2:4] CONSTANT" + over + "x\n1 0 0 0\n0 1 0 0\n",
       "File LH.DAT: line 1 is longer than 65536 characters"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BatchFolder dir;
    RunCovariance(dir, 4, true);
    dir.Put(c.file, c.text);
    const BatchOutcome o = dir.Run({"--batch", "--steps", "5", "L.PRM"});
    EXPECT_EQ(o.code, 106);
    EXPECT_EQ(o.out, "");
    EXPECT_NE(o.err.find(c.said), std::string::npos) << o.err;
  }
}

}  // namespace
