// The process noise covariance: the worked examples with their pass counts and
// ratio lines, the progress on the screen, the accuracy against Van Loan's
// block exponential, stiff and oscillatory models element by element, and the
// ends of the pass loop (zero noise, overflow, a diverging recursion, passes
// too long, the pass bound).
#include "stmq/process_noise.h"

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/console.h"
#include "platform/headless.h"
#include "platform/numtext.h"
#include "stmq/reference.h"

namespace stmq {
namespace {

using con::headless::Text;
using testing::FromRows;
using testing::LowerRelativeError;
using testing::LowerSemidefinite;
using testing::LyapunovNoise;
using testing::OscillatorModel;
using testing::RandomMatrix;
using testing::ScaledLowerError;
using testing::StiffModel;
using testing::VanLoan;
using testing::WithRowSumNorm;

Matrix Identity(int n) {
  Matrix m;
  for (int i = 1; i <= n; ++i) m.a[i][i] = 1.0;
  return m;
}

class ProcessNoiseTest : public ::testing::Test {
 protected:
  void SetUp() override { StartWork({}); }
  static void StartWork(const con::headless::Script& keys) {
    con::headless::Start(keys);
    con::Window(6, 5, 79, 14);  // the work window: screen rows 5 to 14
  }
};

TEST_F(ProcessNoiseTest, DoubleIntegratorRunsFivePassesWithTheWorkedRatios) {
  const Matrix F = FromRows({{0, 1}, {0, 0}});
  const Matrix G = FromRows({{0}, {1}});
  Matrix q;
  const NoiseOutcome out = ComputeProcessNoise(2, 1, 1.0, F, G, q);
  EXPECT_EQ(out.end, NoiseEnd::kConverged);
  EXPECT_EQ(out.passes, 5);
  EXPECT_EQ(out.lastSubSteps, 800);
  EXPECT_FALSE(out.exact);  // the passes' own result
  const char* ratios[] = {"6.05", "3.03", "1.51", "0.76"};
  for (int p = 2; p <= 5; ++p)
    EXPECT_EQ(num::Fixed(1000.0 * out.ratio[p], 5, 2), std::string(" ") + ratios[p - 2]);
  EXPECT_EQ(num::Fixed(q.a[1][1], 20, 6), "            0.333333");
  EXPECT_EQ(num::Fixed(q.a[2][1], 20, 6), "            0.500000");
  EXPECT_EQ(num::Fixed(q.a[2][2], 20, 6), "            1.000000");
  // The window is cleared at the end.
  for (int y = 5; y <= 14; ++y) EXPECT_EQ(Text(6, y, 74), std::string(74, ' ')) << y;
}

TEST_F(ProcessNoiseTest, ScalarDecayGivesTheClosedForm) {
  Matrix q;
  const NoiseOutcome out = ComputeProcessNoise(1, 1, 1.0, FromRows({{-1}}), FromRows({{1}}), q);
  EXPECT_EQ(out.end, NoiseEnd::kConverged);
  EXPECT_FALSE(out.exact);
  const double want = (1.0 - std::exp(-2.0)) / 2.0;
  EXPECT_EQ(num::Fixed(q.a[1][1], 20, 6), "            0.432332");
  EXPECT_LT(std::fabs(q.a[1][1] - want) / want, 1e-5);
}

// What the screen shows in the middle of a pass and between passes.
struct Snapshot {
  int pass, percent;
  std::string row6, row8, ratioRow, thresholdRow;
};

void TakeSnapshot(void* context, int pass, int percent) {
  auto* shots = static_cast<std::vector<Snapshot>*>(context);
  shots->push_back({pass, percent, Text(6, 6, 10), Text(6, 8, 14), Text(6, 10, 20),
                    Text(6, 11, 15)});
}

TEST_F(ProcessNoiseTest, ProgressShowsPassNumberPercentageAndRatio) {
  const Matrix F = FromRows({{0, 1}, {0, 0}});
  const Matrix G = FromRows({{0}, {1}});
  Matrix q;
  std::vector<Snapshot> shots;
  ComputeProcessNoise(2, 1, 1.0, F, G, q, kMaxNoisePasses, TakeSnapshot, &shots);
  ASSERT_EQ(shots.size(), 5u * 9u);  // 10% to 90% in each of the five passes
  EXPECT_EQ(shots[0].row6, "RUNNING...");
  EXPECT_EQ(shots[0].row8, "Pass #0    10%");
  EXPECT_EQ(shots[8].row8, "Pass #0    90%");
  EXPECT_EQ(shots[0].ratioRow, std::string(20, ' '));  // no ratio after the first pass
  EXPECT_EQ(shots[9].row8, "Pass #1    10%");
  EXPECT_EQ(shots[9].ratioRow, std::string(20, ' '));
  // During pass 2 the ratio of passes 0 and 1 stands two lines below.
  EXPECT_EQ(shots[18].row8, "Pass #2    10%");
  EXPECT_EQ(shots[18].ratioRow, " 6.05 times above   ");
  EXPECT_EQ(shots[18].thresholdRow, "error threshold");
  EXPECT_EQ(shots[44].row8, "Pass #4    90%");
  EXPECT_EQ(shots[44].ratioRow, " 1.51 times above   ");
}

TEST_F(ProcessNoiseTest, NoNoiseGivesZeroAfterOnePass) {
  const Matrix F = FromRows({{0, 1}, {-2, -3}});
  struct Case { double dt; Matrix G; };
  const Case cases[] = {{0.0, FromRows({{1}, {1}})}, {1.0, FromRows({{0}, {0}})}};
  for (const Case& c : cases) {
    Matrix q = FromRows({{9, 9}, {9, 9}});
    const NoiseOutcome out = ComputeProcessNoise(2, 1, c.dt, F, c.G, q);
    EXPECT_EQ(out.end, NoiseEnd::kZero);
    EXPECT_EQ(out.passes, 1);
    EXPECT_EQ(q.a[1][1], 0.0);
    EXPECT_EQ(q.a[2][1], 0.0);
    EXPECT_EQ(q.a[2][2], 0.0);
  }
}

TEST_F(ProcessNoiseTest, MatchesVanLoanReference) {
  struct Case { int n, r; double norm, dt; unsigned seed; };
  const Case cases[] = {{2, 1, 1.0, 1.0, 21}, {3, 2, 0.5, 2.0, 22}, {4, 4, 1.0, 0.5, 23},
                        {6, 3, 1.0, 1.0, 24}};
  for (const Case& c : cases) {
    // A stable F (shifted to the left) and a random G.
    Matrix F = WithRowSumNorm(RandomMatrix(c.n, c.n, c.seed), c.n, c.norm);
    for (int i = 1; i <= c.n; ++i) F.a[i][i] -= 0.5;
    const Matrix G = RandomMatrix(c.n, c.r, c.seed + 100);
    Matrix q;
    const NoiseOutcome out = ComputeProcessNoise(c.n, c.r, c.dt, F, G, q);
    EXPECT_EQ(out.end, NoiseEnd::kConverged) << "n=" << c.n;
    EXPECT_LT(LowerRelativeError(q, VanLoan(c.n, c.r, c.dt, F, G).q), 1e-5) << "n=" << c.n;
  }
}

// A negative increment gives a negative semidefinite Q; the passes settle on
// it as on a positive one, and their own result stands.
TEST_F(ProcessNoiseTest, NegativeIncrementEndsOnThePasses) {
  const Matrix F = FromRows({{0, 1}, {-2, -3}});
  const Matrix G = FromRows({{0}, {1}});
  Matrix q;
  const NoiseOutcome out = ComputeProcessNoise(2, 1, -0.5, F, G, q);
  EXPECT_EQ(out.end, NoiseEnd::kConverged);
  EXPECT_FALSE(out.exact);
  const testing::LMatrix want = VanLoan(2, 1, -0.5, F, G).q;
  EXPECT_LT(want(0, 0), 0.0);
  EXPECT_LT(ScaledLowerError(q, want), 1e-4);
}

// A coarse first pass that stays finite makes the next ratio huge and its
// text wide (the fixed format writes a long text whole); the narrower ratio
// lines of the later passes leave nothing of it behind on their line.
void TakeRatioRow(void* context, int, int) {
  static_cast<std::vector<std::string>*>(context)->push_back(Text(6, 10, 74));
}

TEST_F(ProcessNoiseTest, NarrowRatioLineLeavesNothingOfAWiderOne) {
  Matrix q;
  std::vector<std::string> rows;
  const NoiseOutcome out = ComputeProcessNoise(1, 1, 300.0, FromRows({{-1.12}}), FromRows({{1}}),
                                               q, kMaxNoisePasses, TakeRatioRow, &rows);
  EXPECT_EQ(out.end, NoiseEnd::kConverged);
  EXPECT_NEAR(q.a[1][1], 1.0 / 2.24, 1e-5);
  bool sawWide = false, sawNarrowAfterWide = false;
  for (const std::string& row : rows) {
    const size_t at = row.find(" times above");
    if (at == std::string::npos) continue;
    if (at > 5) sawWide = true;
    if (sawWide && at == 5) sawNarrowAfterWide = true;
    EXPECT_EQ(row.substr(at + 12), std::string(74 - at - 12, ' ')) << row;
  }
  EXPECT_TRUE(sawNarrowAfterWide);
}

TEST_F(ProcessNoiseTest, OverflowingPassEndsTheLoop) {
  // Q = (e^2000 - 1) / 2000 is beyond a double. Passes whose step is still
  // coarse (1000 * h above 0.5, N below 2000) are tried again with half the
  // step; the first fine pass (N = 3200, pass 7) overflows and ends the loop.
  Matrix q;
  const NoiseOutcome out = ComputeProcessNoise(1, 1, 1.0, FromRows({{1000}}), FromRows({{1}}), q);
  EXPECT_EQ(out.end, NoiseEnd::kNotFinite);
  EXPECT_EQ(out.passes, 7);
  EXPECT_EQ(out.lastSubSteps, 3200);
  EXPECT_FALSE(std::isfinite(q.a[1][1]));
}

TEST_F(ProcessNoiseTest, StiffModelRecoversFromDivergingCoarsePasses) {
  // F = -10000: with N below 5000 the sub-step matrix 1 - 10000*h exceeds 1 in
  // magnitude and the second pass leaves the range of a double, although
  // Q = (1 - e^-20000) / 20000 = 5e-5 is an ordinary number.
  Matrix q;
  const NoiseOutcome out =
      ComputeProcessNoise(1, 1, 1.0, FromRows({{-10000}}), FromRows({{1}}), q);
  EXPECT_EQ(out.end, NoiseEnd::kConverged);
  EXPECT_NEAR(q.a[1][1], 1.0 / 20000.0, 1e-5 / 20000.0);
  // The two-state stiff case against the block-exponential reference.
  const Matrix F = FromRows({{-3000, 1}, {0, -2000}});
  const Matrix G = FromRows({{1}, {1}});
  const NoiseOutcome out2 = ComputeProcessNoise(2, 1, 1.0, F, G, q);
  EXPECT_EQ(out2.end, NoiseEnd::kConverged);
  EXPECT_LT(LowerRelativeError(q, VanLoan(2, 1, 1.0, F, G).q), 1e-5);
}

TEST_F(ProcessNoiseTest, PassBoundWarnsAndGivesTheExactQ) {
  StartWork(con::headless::Text("x"));
  const Matrix F = FromRows({{0, 1}, {0, 0}});
  const Matrix G = FromRows({{0}, {1}});
  Matrix q;
  const NoiseOutcome out = ComputeProcessNoise(2, 1, 1.0, F, G, q, 2);
  EXPECT_EQ(out.end, NoiseEnd::kPassLimit);
  EXPECT_EQ(out.passes, 2);
  // Not the extrapolation of passes of 50 and 100 sub-steps (off by about
  // 1e-4) but the block-exponential 1/3, 1/2, 1.
  EXPECT_TRUE(out.exact);
  EXPECT_NEAR(q.a[1][1], 1.0 / 3.0, 1e-15);
  EXPECT_NEAR(q.a[2][1], 0.5, 1e-15);
  EXPECT_NEAR(q.a[2][2], 1.0, 1e-15);
  // The warning was shown before the window was cleared, and its key is left.
  EXPECT_EQ(con::headless::KeysLeft(), 1u);
}

TEST_F(ProcessNoiseTest, PassBoundWarningText) {
  const Matrix F = FromRows({{0, 1}, {0, 0}});
  const Matrix G = FromRows({{0}, {1}});
  Matrix q;
  // The key script is empty: the wait of the warning ends the run, and the
  // screen shows the warning as it stands.
  EXPECT_THROW(ComputeProcessNoise(2, 1, 1.0, F, G, q, 2), con::headless::ScriptEnded);
  EXPECT_EQ(Text(6, 10, 20), " 6.05 times above   ");
  EXPECT_EQ(Text(6, 11, 15), "error threshold");
  EXPECT_EQ(Text(6, 12, 8), "WARNING:");
  EXPECT_EQ(Text(6, 13, 74), "No convergence after 2 passes; block exponential Q is used" +
                                std::string(16, ' '));
  EXPECT_EQ(Text(6, 14, 27), "< Hit any key to continue >");
  EXPECT_EQ(Text(6, 6, 10), "RUNNING...");  // nothing scrolled
}

// Stiff models: the pass ratio is one norm over the whole triangle, so the
// large entries decide, and the passes settle while the fast component's
// recursion factor 1 + lambda*h is still negative (a variance of -6.4e-5 for
// 5e-5). Whatever ends the passes now, every element agrees with the
// Lyapunov reference against the sizes of its variances, and Q is positive
// semidefinite.
TEST_F(ProcessNoiseTest, StiffModelsGiveTheTrueQElementByElement) {
  struct Case { int n; Matrix F; };
  const Case cases[] = {{2, FromRows({{-1, 0}, {0, -1e4}})}, {2, FromRows({{-1, 0}, {0, -1e3}})},
                        {2, FromRows({{-1, 0}, {0, -1e5}})}, {3, StiffModel(3, 31)},
                        {6, StiffModel(6, 32)},              {20, StiffModel(20, 33)}};
  for (const Case& c : cases) {
    StartWork(con::headless::Text("x"));  // for a warning's key wait
    const Matrix G = Identity(c.n);
    Matrix q;
    ComputeProcessNoise(c.n, c.n, 1.0, c.F, G, q);
    const testing::LMatrix want = LyapunovNoise(c.n, c.n, 1.0, c.F, G);
    EXPECT_LT(ScaledLowerError(q, want), kNoiseThreshold) << "n=" << c.n << " F22=" << c.F.a[2][2];
    EXPECT_TRUE(LowerSemidefinite(q, c.n)) << "n=" << c.n << " F22=" << c.F.a[2][2];
  }
  // The first case in closed form: (1 - e^-20000) / 20000.
  StartWork(con::headless::Text("x"));
  Matrix q;
  ComputeProcessNoise(2, 2, 1.0, cases[0].F, Identity(2), q);
  EXPECT_NEAR(q.a[2][2], 5e-5, 5e-8);
  EXPECT_NEAR(q.a[1][1], (1.0 - std::exp(-2.0)) / 2.0, 1e-6);
}

// Oscillators up to w = 300 and 450 at dt = 1 need some 26 million sub-steps
// per pass (a quarter of an hour at n = 20). The passes end after the few
// that are cheap, and Q is the block-exponential one.
TEST_F(ProcessNoiseTest, OscillatoryModelsEndEarlyWithTheExactQ) {
  const Matrix G = RandomMatrix(20, 20, 41);
  for (double omega : {300.0, 450.0}) {
    StartWork(con::headless::Text("x"));
    const Matrix F = OscillatorModel(omega);
    Matrix q;
    const NoiseOutcome out = ComputeProcessNoise(20, 20, 1.0, F, G, q);
    EXPECT_EQ(out.end, NoiseEnd::kTooLong) << omega;
    EXPECT_TRUE(out.exact);
    EXPECT_LE(out.lastSubSteps, 400) << omega;
    EXPECT_LT(ScaledLowerError(q, LyapunovNoise(20, 20, 1.0, F, G)), 1e-9) << omega;
    EXPECT_TRUE(LowerSemidefinite(q, 20)) << omega;
    EXPECT_EQ(con::headless::KeysLeft(), 1u);
  }
}

TEST_F(ProcessNoiseTest, GivingUpThePassesSaysSoBelowTheRatioLines) {
  Matrix q;
  // The key script is empty: the wait of the warning ends the run.
  EXPECT_THROW(
      ComputeProcessNoise(20, 20, 1.0, OscillatorModel(300), RandomMatrix(20, 20, 41), q),
      con::headless::ScriptEnded);
  EXPECT_EQ(Text(6, 6, 10), "RUNNING...");
  EXPECT_EQ(Text(6, 11, 15), "error threshold");
  EXPECT_EQ(Text(6, 12, 8), "WARNING:");
  EXPECT_EQ(Text(6, 13, 74),
            "Passes too long to converge; block exponential Q is used" + std::string(18, ' '));
  EXPECT_EQ(Text(6, 14, 27), "< Hit any key to continue >");
}

// The recursion diverges at every pass (1 + f*h far below -1), while Q is an
// ordinary number: the true Q, not "Result overflows".
TEST_F(ProcessNoiseTest, DivergingRecursionGivesTheTrueQ) {
  struct Case { double f, dt, want; };
  const Case cases[] = {{-1e8, 1.0, 5e-9}, {-1.0, 1e30, 0.5}};
  for (const Case& c : cases) {
    StartWork(con::headless::Text("x"));
    Matrix q;
    const NoiseOutcome out =
        ComputeProcessNoise(1, 1, c.dt, FromRows({{c.f}}), FromRows({{1}}), q);
    EXPECT_EQ(out.end, NoiseEnd::kDiverged) << c.f;
    EXPECT_TRUE(out.exact);
    EXPECT_NEAR(q.a[1][1], c.want, 1e-12 * c.want) << c.f;
    EXPECT_EQ(con::headless::KeysLeft(), 1u);
  }
  EXPECT_EQ(NoiseEndText(NoiseEnd::kDiverged, 20),
            "Recursion diverged; block exponential Q is used");
}

}  // namespace
}  // namespace stmq
