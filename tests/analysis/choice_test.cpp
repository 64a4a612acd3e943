// What the result panels hand to the graph: the function number, the count,
// the top of the range and the values, after a transform and after an
// autocorrelation.
#include "analysis/choice.h"

#include <gtest/gtest.h>

#include "analyx_run.h"

namespace analysis::testing {
namespace {

class GraphHandOver : public AnalyxRun {};

TEST_F(GraphHandOver, TransformGivesItsMagnitudesAndPeak) {
  dir_.Put("s.dat", "3 4\r\n0 0\r\n");  // z = 3 + 4i, 0: |F[0]| = |F[1]| = 2.5
  Run(Name("S.DAT") + hl::Text("1") + DefaultLines() + Answer("1") + Answer("2") + Answer("") + Answer("") +
      Later(hl::Keys({kEnter})));
  const ResultGraph g = ResultGraphArguments();
  EXPECT_EQ(g.kind, 0);
  EXPECT_EQ(g.count, 2);
  EXPECT_NEAR(g.yTop, 2.5 * 1.05, 1e-9);
  EXPECT_NEAR(g.samples[0], 2.5, 1e-11);
  EXPECT_NEAR(g.samples[1], 2.5, 1e-11);
}

TEST_F(GraphHandOver, AutocorrelationGivesRFromZeroToL) {
  dir_.Put("s.dat", "1\r\n-1\r\n1\r\n-1\r\n");
  Run(Name("S.DAT") + hl::Text("3") + DefaultLines() + Answer("") + Answer("") + Answer("2") +
      Later(hl::Keys({kCtrlEnter})));
  const ResultGraph g = ResultGraphArguments();
  EXPECT_EQ(g.kind, 2);
  EXPECT_EQ(g.count, 3);
  EXPECT_EQ(g.yTop, 1.0);
  EXPECT_EQ(g.samples[0], 1.0);
  EXPECT_EQ(g.samples[1], -1.0);
  EXPECT_EQ(g.samples[2], 1.0);
}

}  // namespace
}  // namespace analysis::testing
