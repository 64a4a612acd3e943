#include "steady/parallel.h"

#include <pthread.h>
#include <signal.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <thread>

#include "common/threads.h"

namespace steady {

// kWaiting until a thread takes the work, kRunning while it runs, kDone after.
struct BesideState {
  static constexpr int kWaiting = 0, kRunning = 1, kDone = 2;
  std::atomic<int> stage{kWaiting};
  std::function<void()> work;
};

namespace {

// How long a helper keeps looking for the next loop before it sleeps: the
// loops of one computation follow one another within microseconds.
constexpr auto kSpinTime = std::chrono::microseconds(50);

// The loop the helpers work on. generation is odd while a loop is open to
// helpers and even once it is closed; a helper reads the loop's fields only
// after it has counted itself in busy and seen the loop still open, and the
// calling thread changes them only once the loop is closed and busy is 0.
struct Pool {
  std::mutex loopMutex;  // one ForEachIndex at a time
  bool started = false;
  std::atomic<uint32_t> generation{0};
  std::atomic<int> busy{0};
  std::atomic<int> sleepers{0};
  std::atomic<int> next{0};
  std::atomic<int> done{0};
  IndexWork work = nullptr;
  void* context = nullptr;
  int count = 0;
};

// The thread that takes the tasks of StartBeside, started at the first and
// kept for the rest of the run, so that a task does not wait for a thread to
// be made: posted counts the tasks handed over, pending holds the last one.
struct BesideThread {
  std::mutex mutex;
  std::shared_ptr<BesideState> pending;
  std::atomic<uint32_t> posted{0};
  std::atomic<int> sleeping{0};
  bool started = false;
};

// Never destroyed: the threads may still be asleep on them while the program
// ends.
Pool* thePool = new Pool;
BesideThread* theBesideThread = new BesideThread;

std::atomic<int> threadLimit{kMaxThreads};

// True on a helper and on the caller inside a loop: their own loops run
// inline (a helper waiting for a loop of its own could wait for itself).
thread_local bool insideLoop = false;

// A child of fork has none of the threads, and may have copied a lock that
// one of them held: it starts afresh (the old records are left as they are).
void ForgetThreadsInChild() {
  thePool = new Pool;
  theBesideThread = new BesideThread;
}

// Starts a thread named name (kHelperName, kBesideName: what ps -T and a
// debugger show) running body, with the console's signals blocked, so that
// it leaves them to the calling thread; the signals of a fault stay open, so
// that a crash on it still gives the terminal back.
template <typename Body>
void StartThread(const char* name, Body body) {
  static std::once_flag registered;
  std::call_once(registered, [] { pthread_atfork(nullptr, nullptr, ForgetThreadsInChild); });
  sigset_t all, old;
  sigfillset(&all);
  for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL}) sigdelset(&all, sig);
  pthread_sigmask(SIG_BLOCK, &all, &old);
  std::thread([name, body = std::move(body)] {
    pthread_setname_np(pthread_self(), name);
    body();
  }).detach();
  pthread_sigmask(SIG_SETMASK, &old, nullptr);
}

int CoreCount() {
  static const int cores = common::ThreadCount(kMaxThreads);
  return cores;
}

void Pause() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#endif
}

// Waits while value holds old: spinning for kSpinTime, then asleep (sleepers
// counts the sleeping, so that the one who changes value knows to wake them).
void AwaitChange(const std::atomic<uint32_t>& value, uint32_t old, std::atomic<int>& sleepers) {
  const auto start = std::chrono::steady_clock::now();
  for (int spins = 1; value.load(std::memory_order_acquire) == old; ++spins) {
    Pause();
    if (spins % 256 == 0 && std::chrono::steady_clock::now() - start > kSpinTime) {
      sleepers.fetch_add(1);
      value.wait(old);
      sleepers.fetch_sub(1);
    }
  }
}

// Takes indices of the open loop until none is left.
void TakeIndices(Pool& pool) {
  for (;;) {
    const int index = pool.next.fetch_add(1, std::memory_order_relaxed);
    if (index >= pool.count) return;
    pool.work(pool.context, index);
    pool.done.fetch_add(1, std::memory_order_release);
  }
}

// Helper number (0, 1, ...) waits for the loops after generation seen and
// takes part in those that the thread limit lets it join.
void HelperLoop(Pool& pool, int number, uint32_t seen) {
  insideLoop = true;
  for (;;) {
    AwaitChange(pool.generation, seen, pool.sleepers);
    seen = pool.generation.load(std::memory_order_acquire);
    if ((seen & 1u) == 0 || number + 1 >= ThreadCount()) continue;  // closed, or not for this helper
    pool.busy.fetch_add(1);
    if (pool.generation.load() == seen) TakeIndices(pool);
    pool.busy.fetch_sub(1, std::memory_order_release);
  }
}

void StartHelpers(Pool& pool) {
  pool.started = true;
  const int wanted = std::min(CoreCount(), kMaxThreads) - 1;
  const uint32_t closed = pool.generation.load();  // the first loop comes after it
  for (int i = 0; i < wanted; ++i) StartThread(kHelperName, [&pool, i, closed] { HelperLoop(pool, i, closed); });
}

// Runs the task's work when this thread is the first to take it.
bool TakeBesideWork(BesideState& state) {
  int waiting = BesideState::kWaiting;
  if (!state.stage.compare_exchange_strong(waiting, BesideState::kRunning)) return false;
  state.work();
  state.stage.store(BesideState::kDone, std::memory_order_release);
  state.stage.notify_all();
  return true;
}

void WaitUntilDone(BesideState& state) {
  int stage;
  while ((stage = state.stage.load(std::memory_order_acquire)) != BesideState::kDone) state.stage.wait(stage);
}

void BesideLoop(BesideThread& beside) {
  uint32_t seen = 0;
  for (;;) {
    AwaitChange(beside.posted, seen, beside.sleeping);
    seen = beside.posted.load(std::memory_order_acquire);
    std::shared_ptr<BesideState> task;
    {
      std::lock_guard lock(beside.mutex);
      task = std::move(beside.pending);
    }
    if (task) TakeBesideWork(*task);
  }
}

}  // namespace

int ThreadCount() {
  return std::clamp(std::min(CoreCount(), threadLimit.load(std::memory_order_relaxed)), 1, kMaxThreads);
}

void SetThreadLimit(int limit) { threadLimit.store(std::clamp(limit, 1, kMaxThreads)); }

void ForEachIndex(int count, IndexWork work, void* context) {
  if (count <= 1 || insideLoop || ThreadCount() == 1) {
    for (int index = 0; index < count; ++index) work(context, index);
    return;
  }
  Pool& pool = *thePool;
  std::lock_guard lock(pool.loopMutex);
  if (!pool.started) StartHelpers(pool);
  insideLoop = true;
  pool.work = work;
  pool.context = context;
  pool.count = count;
  pool.next.store(0, std::memory_order_relaxed);
  pool.done.store(0, std::memory_order_relaxed);
  pool.generation.fetch_add(1);  // open
  if (pool.sleepers.load() > 0) pool.generation.notify_all();
  TakeIndices(pool);
  while (pool.done.load(std::memory_order_acquire) < count) Pause();
  pool.generation.fetch_add(1);  // closed
  while (pool.busy.load(std::memory_order_acquire) > 0) Pause();
  insideLoop = false;
}

void StartBeside(BesideTask& task, std::function<void()> work, bool handOver) {
  task.state = std::make_shared<BesideState>();
  task.state->work = std::move(work);
  if (!handOver || ThreadCount() == 1) return;
  BesideThread& beside = *theBesideThread;
  {
    // The thread holds the state, so that it may come after the task is over.
    std::lock_guard lock(beside.mutex);
    beside.pending = task.state;
    if (!beside.started) {
      beside.started = true;
      StartThread(kBesideName, [&beside] { BesideLoop(beside); });
    }
  }
  beside.posted.fetch_add(1);
  if (beside.sleeping.load() > 0) beside.posted.notify_all();
}

void FinishBeside(BesideTask& task) {
  if (!TakeBesideWork(*task.state)) WaitUntilDone(*task.state);
  task.state.reset();
}

BesideTask::~BesideTask() {
  if (!state) return;
  int waiting = BesideState::kWaiting;
  if (!state->stage.compare_exchange_strong(waiting, BesideState::kDone)) WaitUntilDone(*state);
}

}  // namespace steady
