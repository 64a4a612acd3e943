// A program that started neither backend: its clock is real time.
#include <gtest/gtest.h>

#include <cstdint>

#include "platform/console.h"
#include "platform/console_screen.h"
#include "platform/headless.h"

namespace {

// Neither backend for the test, the headless one again after it.
class ConsoleWithoutBackend : public ::testing::Test {
 protected:
  void SetUp() override {
    con::headless::Start();
    con::detail::ActiveBackend() = con::detail::Backend::kNone;
  }
  void TearDown() override { con::headless::Start(); }
};

// The clock counts from its first reading and goes on over real delays
// (here a delay sleeps): every reading is at least the time slept since an
// earlier one.
TEST_F(ConsoleWithoutBackend, ClockIsRealTimeAcrossDelays) {
  const int64_t first = con::Clock();
  EXPECT_GE(first, 0);
  con::Delay(30);
  const int64_t second = con::Clock();
  EXPECT_GE(second - first, 30);
  con::Tone(440, 20);
  EXPECT_GE(con::Clock() - second, 20);
  EXPECT_FALSE(con::headless::Active());
}

}  // namespace
