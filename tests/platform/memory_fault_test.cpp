// The end for want of memory, in a forked child that installs it as every
// program does (proc::Init): an allocation that fails on the main thread or
// on another thread ends the child with the suite's line and code; one that
// its caller catches stays the caller's; any other uncaught exception still
// aborts.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <new>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/memory_fault.h"
#include "platform/process.h"
#include "support/temp_dir.h"
#include "support/sanitizer.h"

namespace {

struct End {
  bool signalled = false;
  int code = -1;  // exit code or signal
  std::string err;
};

// body in a child that has called proc::Init, its standard error kept.
End InChild(const std::function<void()>& body) {
  testsupport::TempDir dir;
  const std::string errPath = dir.Path("err.txt");
  std::fflush(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    if (std::freopen(errPath.c_str(), "w", stderr) == nullptr) _exit(90);
    char name[] = "memtest";
    char* argv[] = {name, nullptr};
    proc::Init(1, argv);
    // Nothing may reach the test framework's catch around the test body:
    // an exception that leaves body is an uncaught one, as in a program.
    [&]() noexcept { body(); }();
    _exit(0);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  End end;
  end.signalled = WIFSIGNALED(status);
  end.code = end.signalled ? WTERMSIG(status) : WEXITSTATUS(status);
  end.err = testsupport::ReadFile(errPath);
  return end;
}

// Where an allocation is kept, so that the compiler cannot leave it out.
char* volatile kept = nullptr;

// More than any machine gives, in one allocation.
constexpr size_t kTooMany = size_t{1} << 60;

TEST(MemoryFault, AFailedAllocationOnAnyThreadEndsWithTheSuitesLineAndCode) {
  if (testsupport::kAddressSanitizer) GTEST_SKIP() << testsupport::kMemoryUnderSanitizer;
  const std::vector<std::pair<const char*, std::function<void()>>> cases = {
      {"the main thread", [] { std::vector<double> v(kTooMany / 8); }},
      {"another thread", [] { std::thread([] { std::vector<char> v(kTooMany); }).join(); }},
      {"operator new", [] { kept = new char[kTooMany]; }},
  };
  for (const auto& [name, body] : cases) {
    SCOPED_TRACE(name);
    const End end = InChild(body);
    EXPECT_FALSE(end.signalled);
    EXPECT_EQ(end.code, proc::kOutOfMemoryCode);
    EXPECT_EQ(end.err, std::string(proc::kOutOfMemoryLine) + "\n");
  }
}

TEST(MemoryFault, ACaughtFailureStaysTheCallersAndOtherFaultsStillAbort) {
  if (testsupport::kAddressSanitizer) GTEST_SKIP() << testsupport::kMemoryUnderSanitizer;
  const End caught = InChild([] {
    try {
      std::vector<char> v(kTooMany);
    } catch (const std::bad_alloc&) {
      _exit(7);
    }
  });
  EXPECT_FALSE(caught.signalled);
  EXPECT_EQ(caught.code, 7);
  const End other = InChild([] { throw std::runtime_error("not a memory fault"); });
  EXPECT_TRUE(other.signalled);
  EXPECT_EQ(other.code, SIGABRT);
  EXPECT_EQ(other.err.find(proc::kOutOfMemoryLine), std::string::npos) << other.err;
}

}  // namespace
