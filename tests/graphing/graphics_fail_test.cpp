// Graphics that cannot start end the program with the library's message and
// exit code 1. The test runs in a fresh process in which no console shows a
// frame (no terminal, no headless screen).
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "graphing/graphics.h"
#include "platform/graph.h"

namespace graphing {
namespace {

TEST(OpenGraphicsDeathTest, NoScreenForGraphicsEndsWithExitCodeOne) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const std::string message = gfx::GraphErrorMsg(gfx::grNotDetected);
  ASSERT_FALSE(message.empty());
  EXPECT_EXIT(
      {
        bool print = false;
        OpenGraphics(print);
      },
      testing::ExitedWithCode(1), testing::HasSubstr(message));
}

}  // namespace
}  // namespace graphing
