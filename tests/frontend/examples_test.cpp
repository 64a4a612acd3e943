// The example runs in examples/: each parameter file names its mode type,
// passes the data checks with the sizes its first two lines give (answering
// the overwrite question for an output that is shipped), and is written back
// unchanged when nothing was edited.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "frontend/checks.h"
#include "common/modes.h"
#include "frontend/param_file.h"
#include "frontend/save.h"
#include "frontend/state.h"
#include "frontend/status_band.h"
#include "platform/headless.h"
#include "support/examples.h"
#include "support/temp_dir.h"

namespace frontend {
namespace {

namespace fs = std::filesystem;
namespace hl = con::headless;

struct ExampleCase {
  const char* file;
  int mode;
  int n, m;
  const char* answers = "";  // to the checks' questions
};

TEST(Examples, PassTheChecksAndAreWrittenBackUnchanged) {
  const ExampleCase cases[] = {
      {"WALK.PRM", common::kSteadyState, 1, 1},
      {"TARGET.PRM", common::kSteadyState, 2, 1},
      {"DINTEG.PRM", common::kStmqCompute, 2, 1},
      // The tutorial's road; RDMPROCGEN's measurements are shipped, so the
      // checks ask whether to overwrite them.
      {"TRK.PRM", common::kStmqCompute, 2, 1},
      {"TRKSS.PRM", common::kSteadyState, 2, 1},
      {"TRKCOV.PRM", common::kCovariance, 2, 1},
      {"TRKGEN.PRM", common::kRdmProcGen, 2, 1, "Y"},
      {"TRKMC.PRM", common::kMonteCarlo, 2, 1},
  };
  testsupport::TempDir dir;
  testsupport::CopyExamples(dir.Host());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string original = dir.Get(c.file);
    ASSERT_FALSE(original.empty());
    fe = FrontEnd{};
    EXPECT_EQ(common::FindModeType(original.substr(0, original.find('\r'))), c.mode);
    fe.mode = c.mode;
    fe.parameterFileName = c.file;
    LoadParameterFile(fe.parameterFileName, fe.mode, fe.slotNames, fe.n, fe.m);
    EXPECT_EQ(fe.n, c.n);
    EXPECT_EQ(fe.m, c.m);
    fe.n = fe.m = 0;  // the checks set them again from the headers
    hl::Start(hl::Text(c.answers));
    ShowCheckingData();
    ASSERT_TRUE(CheckFiles(fe.slotNames, fe.mode)) << hl::Dump();
    ASSERT_TRUE(CheckDimensions(fe.mode)) << hl::Dump();
    EXPECT_EQ(fe.n, c.n);
    EXPECT_EQ(fe.m, c.m);
    std::string run;
    bool temporary = true;
    ASSERT_TRUE(SaveParameterFile(fe.slotNames, run, temporary));
    EXPECT_FALSE(temporary);
    EXPECT_EQ(run, c.file);
    EXPECT_EQ(dir.Get(c.file), original);
    EXPECT_EQ(hl::KeysLeft(), 0u);
  }
}

}  // namespace
}  // namespace frontend
