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

namespace {

// A truth input with a word for a value: its warning says whose input it is,
// beside the file's own line; a truth input of another size is refused
// naming the truth parameter file.
TEST(EnsembleTruth, TheTruthsInputsAreNamedAsTheTruths) {
  BatchFolder dir;
  dir.Put("TQBAD.DAT", "[2:2] CONSTANT : Q\r\n0.1\r\n0.0 abc\r\n");
  std::string truth = dir.Get("TGTTRUE.PRM");
  dir.Put("TBAD.PRM", std::string(truth).replace(truth.find("TGTQ.DAT"), 8, "TQBAD.DAT"));
  dir.Put("TSIZE.PRM", std::string(truth).replace(truth.find("TGTQ.DAT"), 8, "TGTH.DAT"));
  const BatchOutcome warned = dir.Run({"--batch", "--runs", "4", "--steps", "5", "--truth", "TBAD.PRM", "TGTENS.PRM"});
  EXPECT_EQ(warned.code, 0) << warned.err;
  const size_t whose = warned.err.find("COVRUN: warning: An input of the truth parameter file TBAD.PRM:\n");
  EXPECT_NE(whose, std::string::npos) << warned.err;
  EXPECT_GT(warned.err.find("TQBAD.DAT"), whose) << warned.err;
  const BatchOutcome refused = dir.Run({"--batch", "--runs", "4", "--steps", "5", "--truth", "TSIZE.PRM", "TGTENS.PRM"});
  EXPECT_EQ(refused.code, 106);
  EXPECT_TRUE(Has(refused.err, "In the truth parameter file TSIZE.PRM: File TGTH.DAT: its header gives the size [1:2]"))
      << refused.err;
}

}  // namespace

namespace {

// The target with no velocity noise and no velocity uncertainty: the
// velocity's variance is 0 at every step, the NEES counts one degree of
// freedom, and line 2 says so; the file still combines.
TEST(EnsembleHistoryLine2, ItSaysTheDegreesOfFreedomTheBoundsUse) {
  BatchFolder dir;
  dir.Put("Q0.DAT", "[2:2] CONSTANT : Q\r\n0.1\r\n0.0 0.0\r\n");
  dir.Put("P00.DAT", "[2:2] : P0\r\n100.0\r\n0.0 0.0\r\n");
  std::string prm = dir.Get("TGTENS.PRM");
  prm.replace(prm.find("TGTQ.DAT"), 8, "Q0.DAT");
  prm.replace(prm.find("TGTP0.DAT"), 9, "P00.DAT");
  dir.Put("ZERO.PRM", prm);
  const BatchOutcome o = dir.Run({"--batch", "--runs", "10", "--steps", "5", "--ensemble", "Z.ENS", "--partial", "ZERO.PRM"});
  ASSERT_EQ(o.code, 0) << o.err;
  const std::vector<std::string> lines = covruntest::TextLines(dir.Get("Z.ENS"));
  ASSERT_GE(lines.size(), 2u);
  EXPECT_NE(lines[1].find(" states 2 estimated 2 dof 1 truth OWN "), std::string::npos) << lines[1];
  const BatchOutcome own = dir.Run({"--batch", "--runs", "10", "--steps", "5", "--ensemble", "T.ENS", "TGTENS.PRM"});
  EXPECT_EQ(own.code, 0) << own.err;
  EXPECT_NE(covruntest::TextLines(dir.Get("T.ENS"))[1].find(" estimated 2 dof 2 truth OWN "), std::string::npos);
  const BatchOutcome combined = dir.Run({"--combine", "ALL.ENS", "Z.ENS"});
  EXPECT_EQ(combined.code, 0) << combined.err;
  EXPECT_NE(covruntest::TextLines(dir.Get("ALL.ENS"))[1].find(" dof 1 truth OWN "), std::string::npos);
}

}  // namespace
