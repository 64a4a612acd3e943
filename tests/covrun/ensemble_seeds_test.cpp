// The seeds of an ensemble: a range of seeds ends at 18446744073709551615 and
// never wraps round to 0, in the batch form (106) and on the screens (asked
// again); the seed ranges that --combine reads are whole ranges that hold
// their runs, so that no seed counts twice in a combination.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "batch_run.h"
#include "covrun/ensemble.h"
#include "covrun_run.h"

namespace {

using namespace covruntest;
namespace fs = std::filesystem;

constexpr uint64_t kLastSeed = std::numeric_limits<uint64_t>::max();

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST(EnsembleSeeds, ARangeFitsUpToTheLastSeedAndNoFurther) {
  struct Case {
    uint64_t first;
    long runs;
    bool fits;
  };
  for (const Case& c : {Case{0, 100000, true}, Case{kLastSeed, 1, true}, Case{kLastSeed, 2, false},
                        Case{kLastSeed - 1, 2, true}, Case{kLastSeed - 1, 3, false}, Case{kLastSeed - 99999, 100000, true},
                        Case{kLastSeed - 99998, 100000, false}, Case{1, 0, false}}) {
    SCOPED_TRACE(std::to_string(c.first) + " + " + std::to_string(c.runs));
    EXPECT_EQ(covrun::SeedRangeFits(c.first, c.runs), c.fits);
  }
  EXPECT_EQ(covrun::SeedRangeFault(2), "For 2 runs the first seed is at most 18446744073709551614");
  EXPECT_EQ(covrun::SeedRangeFault(100000), "For 100000 runs the first seed is at most 18446744073709451616");
}

TEST(EnsembleSeeds, TheBatchFormRefusesARangePastTheLastSeedAndRunsTheOneThatEndsThere) {
  BatchFolder dir;
  const BatchOutcome refused = dir.Run({"--batch", "--seed", std::to_string(kLastSeed), "--runs", "2", "--steps", "10",
                                        "--ensemble", "E.ENS", "TGTENS.PRM"});
  EXPECT_EQ(refused.code, 106);
  EXPECT_TRUE(Has(refused.err, "For 2 runs the first seed is at most 18446744073709551614 (the seeds end at 18446744073709551615). The ensemble does not start.")) << refused.err;
  EXPECT_TRUE(refused.out.empty()) << refused.out;
  EXPECT_FALSE(dir.Exists("E.ENS"));
  const BatchOutcome last = dir.Run({"--batch", "--seed", std::to_string(kLastSeed - 1), "--runs", "2", "--steps", "10",
                                     "--ensemble", "E.ENS", "--partial", "TGTENS.PRM"});
  EXPECT_EQ(last.code, 0) << last.err;
  EXPECT_EQ(TextLines(last.out).front(), "Ensemble of 2 runs, 10 steps, seeds 18446744073709551614 to 18446744073709551615");
}

// Parts whose line 2 was written by hand (or by a program that let a range
// wrap): a range that runs backwards, or ranges that do not hold the runs,
// cannot be checked for overlaps and are refused.
TEST(EnsembleSeeds, CombineSeesEveryOverlapAndRefusesRangesThatAreNone) {
  BatchFolder dir;
  for (const auto& [seed, out] : {std::pair{"0", "LOW.ENS"}, std::pair{"100", "HIGH.ENS"}}) {
    const BatchOutcome o = dir.Run({"--batch", "--seed", seed, "--runs", "10", "--steps", "10", "--ensemble", out,
                                    "--partial", "TGTENS.PRM"});
    ASSERT_EQ(o.code, 0) << o.err;
  }
  const auto withLine2 = [&](const std::string& name, const std::string& from, const std::string& to) {
    std::string text = dir.Get("HIGH.ENS");
    const size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << text.substr(0, 400);
    dir.Put(name, text.replace(at, from.size(), to));
  };
  // The seeds 18446744073709551615 and 0 as a wrapped range; 0 .. 9 as two
  // ranges that hold 12 runs; a range larger than the runs.
  withLine2("WRAP.ENS", "runs 10 seeds 100 109", "runs 2 seeds 18446744073709551615 0");
  withLine2("TWICE.ENS", "runs 10 seeds 100 109", "runs 10 seeds 100 105 103 106");
  withLine2("WIDE.ENS", "runs 10 seeds 100 109", "runs 10 seeds 100 120");
  withLine2("NEXT.ENS", "runs 10 seeds 100 109", "runs 10 seeds 10 19");
  struct Case {
    const char* part;
    const char* says;
  };
  for (const Case& c : {Case{"WRAP.ENS", "line 2: the seeds 18446744073709551615 to 0 are no range"},
                        Case{"TWICE.ENS", "overlap others: a run would count twice"},
                        Case{"WIDE.ENS", "line 2: its seed ranges do not hold its 10 runs"}}) {
    SCOPED_TRACE(c.part);
    const BatchOutcome o = dir.Run({"--combine", "ALL.ENS", "LOW.ENS", c.part});
    EXPECT_EQ(o.code, 106) << o.err;
    EXPECT_TRUE(Has(o.err, c.says)) << o.err;
    EXPECT_FALSE(dir.Exists("ALL.ENS"));
  }
  // Ranges that only meet combine into one.
  const BatchOutcome joined = dir.Run({"--combine", "ALL.ENS", "NEXT.ENS", "LOW.ENS"});
  EXPECT_EQ(joined.code, 0) << joined.err;
  EXPECT_EQ(TextLines(joined.out).front(), "Ensemble of 20 runs, 10 steps, seeds 0 to 19");
}

class EnsembleSeedScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const std::string& name : testsupport::ExampleFiles())
      fs::copy_file(testsupport::ExamplePath(name), dir.Path(name));
  }
  CovrunFolder dir;
};

TEST_F(EnsembleSeedScreen, AFirstSeedTooLargeForTheRunsIsAskedAgain) {
  const hl::Script keys = hl::Text("m") + Answer("3") + Answer("10") + Answer(std::to_string(kLastSeed - 1)) +
                          Answer(std::to_string(kLastSeed - 2)) + Answer("") + Answer("");
  std::vector<std::string> shown;
  EXPECT_EQ(CovrunFolder::Run(dir.Path("TGTENS.PRM"), keys, nullptr, [&](int64_t, int) { shown.push_back(CovrunFolder::Screen()); }), -1);
  bool refused = false;
  for (const std::string& screen : shown) refused = refused || Has(screen, "For 3 runs the first seed is at most 18446744073709551613");
  EXPECT_TRUE(refused) << (shown.empty() ? std::string() : shown.back());
  // The title would pass the frame: the seeds have a line of their own,
  // every digit of them shown.
  const std::string screen = CovrunFolder::Screen();
  EXPECT_TRUE(Has(screen, "Ensemble of 3 runs, 10 steps ")) << screen;
  EXPECT_TRUE(Has(screen, "Seeds 18446744073709551613 to 18446744073709551615")) << screen;
}

}  // namespace
