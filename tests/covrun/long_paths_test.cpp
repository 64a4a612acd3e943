// Names and folders at the host's limits. A history name of 248 to 255
// bytes, which the host holds, is written (its temporary, 8 bytes longer,
// is named after the front of it). COVRUN started from a folder whose path
// is longer than the system can name: the parameter file named relative to
// it is not looked for in the root; the batch form says the folder's path is
// too long and ends with "path not found" (3), writing nothing anywhere.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <string>

#include "batch_run.h"
#include "support/temp_dir.h"

namespace {

TEST(CovrunLongPaths, AHistoryNameTheHostHoldsIsWrittenHoweverLong) {
  covruntest::BatchFolder dir;
  for (const size_t length : {size_t{248}, size_t{NAME_MAX}}) {
    SCOPED_TRACE(length);
    const std::string name(length, 'e');
    dir.Put(name, "old\r\n");
    const covruntest::BatchOutcome o =
        dir.Run({"--batch", "--runs", "2", "--steps", "5", "--ensemble", name, "TGTMC.PRM"});
    EXPECT_EQ(o.code, 0) << o.err;
    // The ensemble history: its three header lines, then steps 0 to 4.
    EXPECT_EQ(covruntest::TextLines(dir.Get(name)).size(), 3u + 5u);
    for (const auto& e : std::filesystem::directory_iterator(dir.Path("")))
      EXPECT_NE(e.path().filename().string()[0], '.') << e.path();
    dir.Remove(name);
  }
}

TEST(CovrunLongPaths, AFolderWhosePathIsTooLongIsSaidSo) {
  testsupport::TempDir dir(false);
  const std::string said = dir.Path("said.txt");
  const std::string program = std::string(ESTIMO_BIN_DIR) + "/covrun";
  const std::string part(200, 'd');
  const int depth = PATH_MAX / static_cast<int>(part.size()) + 1;
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    const int err = ::open(said.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (err < 0 || ::dup2(err, 2) < 0 || ::chdir(dir.Host().c_str()) != 0) _exit(120);
    for (int i = 0; i < depth; ++i)
      if (::mkdir(part.c_str(), 0755) != 0 || ::chdir(part.c_str()) != 0) _exit(121);
    const int prm = ::open("COVWALK.PRM", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (prm < 0 || ::write(prm, "1 COVARIANCE   \r\n", 17) != 17) _exit(122);
    ::close(prm);
    execl(program.c_str(), "covrun", "--batch", "COVWALK.PRM", static_cast<char*>(nullptr));
    _exit(123);
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 3);
  EXPECT_EQ(testsupport::ReadFile(said),
            "Runtime error 3: path not found: COVWALK.PRM (the current folder's path is too long: more than 4095 "
            "bytes)\n");
  EXPECT_FALSE(std::filesystem::exists("/COVWALK.PRM"));
  // The folders go one by one: their whole path is too long for one call.
  const std::string before = std::filesystem::current_path().string();
  ASSERT_EQ(::chdir(dir.Host().c_str()), 0);
  for (int i = 0; i < depth; ++i) ASSERT_EQ(::chdir(part.c_str()), 0);
  ::unlink("COVWALK.PRM");
  for (int i = 0; i < depth; ++i) {
    ASSERT_EQ(::chdir(".."), 0);
    ASSERT_EQ(::rmdir(part.c_str()), 0);
  }
  ASSERT_EQ(::chdir(before.c_str()), 0);
}

}  // namespace
