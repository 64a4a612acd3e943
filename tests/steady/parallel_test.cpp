// STEADYX's helper threads: every index of a loop once, the work of a nested
// loop on its own thread, the computation beside the caller run exactly once
// (by a new thread, or by the caller when it comes first, or called off),
// the console's signals left to the calling thread, and the whole
// steady-state solution the same bytes on one thread as on many.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <dirent.h>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/headless.h"
#include "steady/parallel.h"

#include "common/threads.h"
#include "steady/steady_state.h"
#include "steady/models.h"

namespace steady {
namespace {

// Puts the thread limit back at the end of a test.
struct ThreadLimit {
  explicit ThreadLimit(int limit) { SetThreadLimit(limit); }
  ~ThreadLimit() { SetThreadLimit(kMaxThreads); }
};

// Waits up to 10 s for done() to become true.
template <typename Done>
bool WaitFor(Done done) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!done())
    if (std::chrono::steady_clock::now() > end) return false;
  return true;
}

TEST(Parallel, EveryIndexOnceAndOnSeveralThreads) {
  if (ThreadCount() == 1) GTEST_SKIP() << "one core";
  constexpr int kCount = 500;
  std::vector<std::atomic<int>> calls(kCount);
  std::vector<std::thread::id> thread(kCount);
  std::atomic<int> started{0};
  std::atomic<bool> otherThread{false};
  const std::thread::id caller = std::this_thread::get_id();
  auto work = [&](int index) {
    calls[index].fetch_add(1);
    thread[index] = std::this_thread::get_id();
    if (thread[index] != caller) otherThread = true;
    // The first index waits until a helper has come, so that the loop is
    // shared whatever the machine is doing.
    if (started.fetch_add(1) == 0) {
      EXPECT_TRUE(WaitFor([&] { return otherThread.load(); }));
    }
  };
  ForEachIndex(kCount, work);
  for (int i = 0; i < kCount; ++i) EXPECT_EQ(calls[i].load(), 1) << i;
  EXPECT_TRUE(otherThread.load());
}

TEST(Parallel, NestedLoopRunsOnTheThreadOfItsCall) {
  std::atomic<int> inner{0};
  std::atomic<int> elsewhere{0};
  auto outer = [&](int) {
    const std::thread::id self = std::this_thread::get_id();
    auto nested = [&](int) {
      inner.fetch_add(1);
      if (std::this_thread::get_id() != self) elsewhere.fetch_add(1);
    };
    ForEachIndex(10, nested);
  };
  ForEachIndex(20, outer);
  EXPECT_EQ(inner.load(), 200);
  EXPECT_EQ(elsewhere.load(), 0);
}

TEST(Parallel, OneThreadLimitKeepsEverythingOnTheCaller) {
  ThreadLimit one(1);
  EXPECT_EQ(ThreadCount(), 1);
  int calls = 0;  // not atomic: a second thread would be a data race
  auto work = [&](int) { ++calls; };
  const std::thread::id caller = std::this_thread::get_id();
  std::vector<std::thread::id> where(50);
  auto record = [&](int index) { where[index] = std::this_thread::get_id(); };
  ForEachIndex(50, work);
  ForEachIndex(50, record);
  EXPECT_EQ(calls, 50);
  for (const auto& id : where) EXPECT_EQ(id, caller);

  // Beside: no thread is started; the caller runs the work at the finish.
  BesideTask task;
  std::thread::id ranOn;
  int runs = 0;
  StartBeside(task, [&] {
    ++runs;
    ranOn = std::this_thread::get_id();
  });
  EXPECT_EQ(runs, 0);
  FinishBeside(task);
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(ranOn, caller);
}

TEST(Parallel, BesideRunsOnceOnItsOwnThread) {
  if (ThreadCount() == 1) GTEST_SKIP() << "one core";
  const std::thread::id caller = std::this_thread::get_id();
  std::atomic<int> runs{0};
  std::atomic<bool> begun{false};
  std::thread::id ranOn;
  BesideTask task;
  StartBeside(task, [&] {
    runs.fetch_add(1);
    ranOn = std::this_thread::get_id();
    begun = true;
  });
  ASSERT_TRUE(WaitFor([&] { return begun.load(); }));
  FinishBeside(task);
  EXPECT_EQ(runs.load(), 1);
  EXPECT_NE(ranOn, caller);
}

TEST(Parallel, BesideNotHandedOverRunsOnTheCallerAtTheFinish) {
  const std::thread::id caller = std::this_thread::get_id();
  int runs = 0;
  std::thread::id ranOn;
  BesideTask task;
  StartBeside(
      task,
      [&] {
        ++runs;
        ranOn = std::this_thread::get_id();
      },
      false);
  EXPECT_EQ(runs, 0);
  FinishBeside(task);
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(ranOn, caller);
}

TEST(Parallel, UnfinishedBesideIsCalledOff) {
  int runs = 0;
  {
    BesideTask kept;  // not handed over
    StartBeside(kept, [&] { ++runs; }, false);
  }
  {
    ThreadLimit one(1);  // one core: nothing is handed over
    BesideTask task;
    StartBeside(task, [&] { ++runs; });
  }
  EXPECT_EQ(runs, 0);
}

// The blocked signals of the helpers and of the thread beside, found by their
// names in /proc (SigBlk, a hexadecimal mask of signal n at bit n - 1), and
// how many of each there are.
struct Masks {
  std::vector<uint64_t> blocked;
  int helpers = 0, beside = 0;
};

Masks HelperThreadsBlocked() {
  Masks masks;
  DIR* dir = opendir("/proc/self/task");
  if (dir == nullptr) return masks;
  while (dirent* entry = readdir(dir)) {
    if (entry->d_name[0] == '.') continue;
    std::ifstream status(std::string("/proc/self/task/") + entry->d_name + "/status");
    std::string name;
    uint64_t blocked = 0;
    for (std::string line; std::getline(status, line);) {
      if (line.rfind("Name:\t", 0) == 0) name = line.substr(6);
      if (line.rfind("SigBlk:", 0) == 0) blocked = std::stoull(line.substr(7), nullptr, 16);
    }
    if (name != kHelperName && name != kBesideName) continue;
    (name == kHelperName ? masks.helpers : masks.beside) += 1;
    masks.blocked.push_back(blocked);
  }
  closedir(dir);
  return masks;
}

TEST(Parallel, HelpersLeaveTheConsoleSignalsToTheCaller) {
  if (ThreadCount() == 1) GTEST_SKIP() << "one core";
  // One index per thread, each waiting until every thread has taken one: then
  // every helper is running (a thread not yet begun shows the all-blocked
  // mask of thread creation).
  std::atomic<int> arrived{0};
  auto meet = [&](int) {
    arrived.fetch_add(1);
    EXPECT_TRUE(WaitFor([&] { return arrived.load() >= ThreadCount(); }));
  };
  ForEachIndex(ThreadCount(), meet);
  std::atomic<bool> begun{false}, release{false};
  BesideTask task;
  StartBeside(task, [&] {
    begun = true;
    WaitFor([&] { return release.load(); });
  });
  ASSERT_TRUE(WaitFor([&] { return begun.load(); }));
  const Masks masks = HelperThreadsBlocked();
  release = true;
  FinishBeside(task);
  // One helper fewer than the threads the setting allows (ESTIMO_THREADS, else the cores).
  EXPECT_EQ(masks.helpers, common::ThreadCount(kMaxThreads) - 1);
  EXPECT_EQ(masks.beside, 1);
  auto bit = [](int sig) { return uint64_t{1} << (sig - 1); };
  for (uint64_t mask : masks.blocked) {
    for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGTSTP, SIGCONT, SIGWINCH}) EXPECT_TRUE(mask & bit(sig)) << sig;
    for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL}) EXPECT_FALSE(mask & bit(sig)) << sig;
  }
}

// ---- The whole solution on one thread and on many -------------------------

bool SameBits(double a, double b) { return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b); }

struct Outcome {
  SteadySystem s;
  SteadyStateStats stats;
  ComplexList roots;
  std::vector<std::string> screens;  // after the solution, after the roots
};

Outcome Solve(const SteadySystem& model) {
  Outcome out{model, {}, {}, {}};
  con::headless::Start();
  SolveSteadyState(out.s, &out.stats);
  ComputeGainAndUpdate(out.s);
  out.screens.push_back(con::headless::Dump());
  if (!out.s.noSteadyState) ComputeFilterRoots(out.s, out.roots);
  out.screens.push_back(con::headless::Dump());
  return out;
}

TEST(Parallel, SteadyStateIsTheSameBytesOnOneThreadAndOnMany) {
  std::vector<SteadySystem> models;
  for (int n : {1, 3, 5, 6, 8, 10, 14, 20})
    for (double rho : {0.7, 1.2}) models.push_back(steadymodels::RandomSystem(n, (n + 1) / 2, rho, 31 * n + (rho > 1 ? 1 : 0)));
  models.push_back(steadymodels::NearlyDecoupledSystem());
  SteadySystem unreached;  // no stabilising solution: an unstable mode out of sight
  unreached.n = 2, unreached.m = 1;
  unreached.Phi(1, 1) = 2.0, unreached.Phi(2, 2) = 0.5, unreached.Q(1, 1) = unreached.Q(2, 2) = 1.0;
  unreached.H(1, 2) = 1.0, unreached.R(1, 1) = 1.0;
  models.push_back(unreached);
  int formed = 0;
  for (const SteadySystem& model : models) {
    SCOPED_TRACE(testing::Message() << "n=" << model.n << " m=" << model.m);
    Outcome one, many;
    {
      ThreadLimit limit(1);
      one = Solve(model);
    }
    many = Solve(model);
    const SteadySystem &a = one.s, &b = many.s;
    EXPECT_EQ(a.noSteadyState, b.noSteadyState);
    EXPECT_EQ(one.stats.method, many.stats.method);
    EXPECT_EQ(one.stats.eigenvectorMethodGaveCandidate, many.stats.eigenvectorMethodGaveCandidate);
    EXPECT_EQ(one.stats.eigenvaluesInside, many.stats.eigenvaluesInside);
    for (int i = 1; i <= a.n; ++i) {
      for (int j = 1; j <= a.n; ++j) {
        EXPECT_TRUE(SameBits(a.Pminus(i, j), b.Pminus(i, j)));
        EXPECT_TRUE(SameBits(a.PminusTail(i, j), b.PminusTail(i, j)));
        EXPECT_TRUE(SameBits(a.Pplus(i, j), b.Pplus(i, j)));
      }
      for (int j = 1; j <= a.m; ++j) EXPECT_TRUE(SameBits(a.K(i, j), b.K(i, j)));
      EXPECT_TRUE(SameBits(one.roots[i].re, many.roots[i].re));
      EXPECT_TRUE(SameBits(one.roots[i].im, many.roots[i].im));
    }
    EXPECT_EQ(one.screens, many.screens);
    if (one.stats.eigenvectorMethodGaveCandidate) ++formed;
  }
  EXPECT_GE(formed, 4);  // the eigenvectors were formed, up to n = 20
}

}  // namespace
}  // namespace steady
