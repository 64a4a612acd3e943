// The one setting of the thread count for every program.
#include "common/threads.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <optional>
#include <string>
#include <thread>

namespace {

// Sets ESTIMO_THREADS for one scope (or removes it) and puts it back.
class ThreadsSetting {
 public:
  explicit ThreadsSetting(std::optional<std::string> value) {
    if (const char* old = ::getenv("ESTIMO_THREADS")) old_ = old;
    if (value) ::setenv("ESTIMO_THREADS", value->c_str(), 1);
    else ::unsetenv("ESTIMO_THREADS");
  }
  ~ThreadsSetting() {
    if (old_) ::setenv("ESTIMO_THREADS", old_->c_str(), 1);
    else ::unsetenv("ESTIMO_THREADS");
  }

 private:
  std::optional<std::string> old_;
};

TEST(ThreadCount, TheSettingOrTheMachine) {
  const int hardware = std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
  struct Case {
    std::optional<std::string> setting;
    int most;
    int expected;
  };
  const Case cases[] = {
      {"3", 16, 3},
      {"1", 16, 1},
      {"40", 16, 16},                       // never beyond most
      {"7", 0, 1},                          // a most below 1 is one thread
      {std::nullopt, 64, std::min(hardware, 64)},
      {std::nullopt, 1, 1},
      {"0", 64, std::min(hardware, 64)},    // not 1 or more: the machine's
      {"-2", 64, std::min(hardware, 64)},
      {"3x", 64, std::min(hardware, 64)},   // not a whole number
      {"", 64, std::min(hardware, 64)},
      {" 3", 64, std::min(hardware, 64)},
  };
  for (const Case& c : cases) {
    ThreadsSetting setting(c.setting);
    EXPECT_EQ(common::ThreadCount(c.most), c.expected) << (c.setting ? "\"" + *c.setting + "\"" : "unset") << " most " << c.most;
  }
}

}  // namespace
