// Every COVRUN run shipped in examples/ runs on a copy of the folder as
// docs/covrun.md describes it: its data files have the sizes their runs
// need, every step is completed, and its history is written.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "covrun_run.h"

namespace {

using namespace covruntest;
namespace fs = std::filesystem;

struct Example {
  const char* prm;
  hl::Script questions;
  const char* history;
  long steps;
};

TEST(CovrunExamples, EveryShippedRunCompletesItsSteps) {
  testsupport::TempDir dir;
  for (const auto& e : fs::directory_iterator(fs::path(ESTIMO_SOURCE_DIR) / "examples"))
    fs::copy_file(e.path(), dir.Path(e.path().filename().string()));
  const std::vector<Example> examples = {
      {"COVWALK.PRM", Answer("40"), "COVWALK.OUT", 40},  {"SMOWALK.PRM", Answer("41"), "SMOWALK.OUT", 41},
      {"SUBWALK.PRM", Answer("40"), "SUBWALK.OUT", 40},  {"TGTSCH.PRM", Answer("30"), "TGTSCH.OUT", 30},
      {"TGTGEN.PRM", Answer("100") + Answer(""), "TGTX.DAT", 100},
      {"TGTMC.PRM", {}, "TGTXH.DAT", 100},               {"TGTMS.PRM", {}, "TGTXS.DAT", 100},
      {"TGTMSCH.PRM", {}, "TGTXK.DAT", 100},
  };
  const std::string shippedZ = dir.Get("TGTZ.DAT");
  for (const Example& t : examples) {
    SCOPED_TRACE(t.prm);
    ASSERT_EQ(CovrunFolder::Run(dir.Path(t.prm), t.questions + kQuit), 0) << CovrunFolder::Screen();
    EXPECT_EQ(cv.fault, "");
    EXPECT_EQ(cv.completed, t.steps);
    EXPECT_TRUE(fs::exists(dir.Path(t.history)));
  }
  // Seed 1 and 100 steps give the shipped measurements again.
  EXPECT_EQ(dir.Get("TGTZ.DAT"), shippedZ);
}

}  // namespace
