// The shipped ensemble examples each teach one thing: TGTLOWQ a Q too small
// (larger errors, no bias), TGTBIAS a biased start (a bias named, the
// covariance agreeing), both against the truth TGTTRUE, whose x0 is the x^0
// of the target's filters; the filter with its own model neither.
#include <gtest/gtest.h>

#include <string>

#include "batch_run.h"

namespace {

using covruntest::BatchFolder;
using covruntest::BatchOutcome;

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

std::string Ensemble(const BatchFolder& dir, const std::string& prm, const std::string& truth) {
  std::vector<std::string> args = {"--batch", "--runs", "1000", "--steps", "100"};
  if (!truth.empty()) args.insert(args.end(), {"--truth", truth});
  args.push_back(prm);
  const BatchOutcome o = dir.Run(args);
  EXPECT_EQ(o.code, 0) << o.err;
  return o.out;
}

TEST(EnsembleExamples, EachExampleTeachesOneThing) {
  BatchFolder dir;
  // The truth starts where the filters start: its bias x0 is their x^0.
  EXPECT_NE(dir.Get("TGTTRUE.PRM").find("  TGTX0.DAT\r\n"), std::string::npos);
  EXPECT_NE(dir.Get("TGTLOWQ.PRM").find("  TGTX0.DAT\r\n"), std::string::npos);
  const std::string own = Ensemble(dir, "TGTENS.PRM", "");
  EXPECT_TRUE(Has(own, "The filter's covariance agrees with its errors")) << own;
  EXPECT_TRUE(Has(own, "no bias is seen")) << own;
  const std::string lowQ = Ensemble(dir, "TGTLOWQ.PRM", "TGTTRUE.PRM");
  EXPECT_TRUE(Has(lowQ, "The errors are larger than the filter believes")) << lowQ;
  EXPECT_TRUE(Has(lowQ, "no bias is seen")) << lowQ;
  const std::string bias = Ensemble(dir, "TGTBIAS.PRM", "TGTTRUE.PRM");
  EXPECT_TRUE(Has(bias, "The filter's covariance agrees with its errors")) << bias;
  EXPECT_TRUE(Has(bias, "x(2): mean error not 0 at steps 0-")) << bias;
  // The truth of TGTGEN starts at 0, not at the filters' x^0: against it the
  // filter with the right Q shows the bias of that start.
  const std::string gen = Ensemble(dir, "TGTENS.PRM", "TGTGEN.PRM");
  EXPECT_TRUE(Has(gen, "x(2): mean error not 0 at step")) << gen;
}

}  // namespace
