// RDMPROCGEN's two files, the measurements z and the true states x they were
// drawn from, are a pair: when one cannot be written whole (a disk that
// fills up, shown by a file size limit), neither old file is replaced and
// both are said; when both fit, both are new.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "batch_run.h"
#include "support/file_size_limit.h"

namespace {

namespace fs = std::filesystem;

bool NoHiddenFile(const std::string& folder) {
  for (const auto& e : fs::directory_iterator(folder))
    if (e.path().filename().string()[0] == '.') return false;
  return true;
}

class ProcessPair : public ::testing::Test {
 protected:
  void SetUp() override {
    dir.Put("TRKZ.DAT", "old z\r\n");
    dir.Put("TRKX.DAT", "old x\r\n");
  }
  covruntest::BatchOutcome Generate(long steps) const {
    return dir.Run({"--batch", "--steps", std::to_string(steps), "TRKGEN.PRM"});
  }
  covruntest::BatchFolder dir;
};

TEST_F(ProcessPair, OneFileThatDoesNotFitKeepsBothOldFiles) {
  // 100000 steps: about 4.1 MB of z and 4.4 MB of x; the limit lets z
  // through and stops x.
  const int seen = testsupport::WithFileSizeLimit(4200 * 1024, [&] {
    const covruntest::BatchOutcome o = Generate(100000);
    const std::string x = testsupport::DosForm(dir.Path("TRKX.DAT"));
    const std::string z = testsupport::DosForm(dir.Path("TRKZ.DAT"));
    int bits = 0;
    if (o.code != 101) bits |= 1;
    if (o.err.find("The file " + x + " could not be written (disk write error)") == std::string::npos) bits |= 2;
    if (o.err.find("The file " + z + " was not put in place, as " + x +
                   " could not be written; an old file of that name is kept as it was") == std::string::npos)
      bits |= 4;
    return bits;
  });
  EXPECT_EQ(seen, 0) << "1: exit code, 2: x's failure, 4: z held back";
  // Compared whole, reported by size only (a new file runs to megabytes).
  EXPECT_TRUE(dir.Get("TRKZ.DAT") == "old z\r\n") << dir.Get("TRKZ.DAT").size() << " bytes";
  EXPECT_TRUE(dir.Get("TRKX.DAT") == "old x\r\n") << dir.Get("TRKX.DAT").size() << " bytes";
  EXPECT_TRUE(NoHiddenFile(dir.Path("")));
}

TEST_F(ProcessPair, BothWholeReplaceBoth) {
  const covruntest::BatchOutcome o = Generate(1000);
  EXPECT_EQ(o.code, 0) << o.err;
  // The z file: the header, then one line per step for m = 1; the x file:
  // two header lines, then one line per step.
  EXPECT_EQ(covruntest::TextLines(dir.Get("TRKZ.DAT")).size(), 1u + 1000u);
  EXPECT_EQ(covruntest::TextLines(dir.Get("TRKX.DAT")).size(), 2u + 1000u);
  EXPECT_TRUE(NoHiddenFile(dir.Path("")));
}

}  // namespace
