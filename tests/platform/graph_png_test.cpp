// New pictures in one ESTIMO_GRAPH_PNG folder from writers at once: each
// takes a number of its own, and no half picture or temporary is left.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/graph.h"
#include "platform/graph_png.h"
#include "support/png_image.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using testsupport::ReadPng;

// Two processes, as two graph views, each write their pictures into one
// folder at the same moment (a pipe starts both): every picture keeps a
// number of its own, so the folder holds all of them, numbered 1 to the
// count without a gap, each whole and of its writer's colour.
TEST(GraphPngNumbering, TwoWritersNeverShareANumber) {
  testsupport::TempDir dir(false);
  constexpr int kEach = 40;
  const int colours[] = {1, 4};
  int start[2];
  ASSERT_EQ(::pipe(start), 0);
  std::vector<pid_t> writers;
  for (int colour : colours) {
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      ::close(start[1]);
      char go;
      if (::read(start[0], &go, 1) != 0) ::_exit(3);  // both begin when the pipe closes
      const std::vector<uint8_t> frame(static_cast<size_t>(gfx::kWidth) * gfx::kHeight, 0);
      for (int i = 0; i < kEach; ++i) {
        std::string path;
        if (!gfx::png::WriteNewPng(dir.Host(), frame, colour, path)) ::_exit(1);
      }
      ::_exit(0);
    }
    writers.push_back(pid);
  }
  ::close(start[0]);
  ::close(start[1]);
  for (pid_t pid : writers) {
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  }
  std::map<uint32_t, int> byColour;
  int entries = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir.Host())) ++entries;
  EXPECT_EQ(entries, 2 * kEach) << "a picture replaced another, or a temporary was left";
  for (int n = 1; n <= 2 * kEach; ++n) {
    char name[32];
    std::snprintf(name, sizeof name, "graph-%03d.png", n);
    const testsupport::Image image = ReadPng(dir.Path(name));
    ASSERT_EQ(image.width, gfx::kWidth) << name;
    ++byColour[image.At(0, 0)];
  }
  EXPECT_EQ(byColour[gfx::kPalette[1]], kEach);
  EXPECT_EQ(byColour[gfx::kPalette[4]], kEach);
}

// A number already there is passed over, and a folder that is not there
// is said with the file layer's words and leaves nothing.
TEST(GraphPngNumbering, ANewPictureTakesTheNextFreeNumber) {
  testsupport::TempDir dir(false);
  const std::vector<uint8_t> frame(static_cast<size_t>(gfx::kWidth) * gfx::kHeight, 0);
  testsupport::WriteFile(dir.Path("graph-007.png"), "someone else's");
  std::string path, reason;
  ASSERT_TRUE(gfx::png::WriteNewPng(dir.Host(), frame, 2, path, &reason)) << reason;
  EXPECT_EQ(path, dir.Path("graph-008.png"));
  EXPECT_EQ(ReadPng(path).At(5, 5), gfx::kPalette[2]);
  EXPECT_EQ(testsupport::ReadFile(dir.Path("graph-007.png")), "someone else's");
  EXPECT_FALSE(gfx::png::WriteNewPng(dir.Path("none"), frame, 2, path, &reason));
  EXPECT_EQ(reason, "path not found");
  EXPECT_EQ(path, "");
  EXPECT_FALSE(gfx::png::WriteNewPng(dir.Host(), std::vector<uint8_t>(10), 2, path, &reason));
  EXPECT_EQ(reason, "no frame");
  int entries = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir.Host())) ++entries;
  EXPECT_EQ(entries, 2);
}

}  // namespace
