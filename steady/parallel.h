// Other cores for STEADYX's arithmetic. The program keeps one thread of
// control: its menu, the screen and the keyboard stay on the thread that
// calls these routines. What goes to other threads is arithmetic whose pieces
// do not depend on one another (the rows of a matrix product, the eigenvectors
// of different roots, the pencil solution beside the eigenvector method); each
// piece is computed exactly as it would be alone, so the results are the same
// bytes on one core or many.
//
// ForEachIndex spreads a loop over the calling thread and a small pool of
// helper threads, started at the first use and kept for the rest of the run
// (a helper spins a little after each loop, for the next one of a sequence,
// then sleeps). StartBeside runs one computation on a thread of its own while
// the caller goes on; FinishBeside waits for it. Helpers block the signals
// that the console handles (the calling thread takes them, as before) and
// write nothing to the screen. A machine with one core runs everything on the
// calling thread.
#pragma once

#include <functional>
#include <memory>

namespace steady {

// Threads that ForEachIndex uses at most, the calling thread included.
constexpr int kMaxThreads = 8;

// The names of the helpers and of the thread beside (at most 15 characters).
constexpr const char* kHelperName = "steady helper";
constexpr const char* kBesideName = "steady beside";

// The threads ForEachIndex uses: min(cores, kMaxThreads, the limit below),
// at least 1.
int ThreadCount();

// For tests and measurements: at most limit threads from now on (1: every
// computation on the calling thread, no helper and no thread beside).
void SetThreadLimit(int limit);

// Calls work(context, index) for index = 0 ... count-1 in any order and on any
// of the threads, and returns when every call has returned. A call must not
// write what another call reads. A ForEachIndex inside a call runs on its
// own thread alone; the work beside may use the helpers (one loop at a time
// runs on them, the other caller waits for its turn).
using IndexWork = void (*)(void* context, int index);
void ForEachIndex(int count, IndexWork work, void* context);

// The same for a callable taking the index.
template <typename Work>
void ForEachIndex(int count, Work& work) {
  ForEachIndex(count, [](void* context, int index) { (*static_cast<Work*>(context))(index); }, &work);
}

// A computation beside the calling thread: StartBeside hands work to the
// thread beside (when handOver is true and there is more than one core) and
// returns at once; FinishBeside returns once work has run. When that thread
// has not begun the work by then, the calling thread runs it itself and the
// thread, when it comes, does nothing. A task that goes out of scope
// unfinished is called off, or waited for when it has begun.
struct BesideState;
struct BesideTask {
  std::shared_ptr<BesideState> state;
  BesideTask() = default;
  BesideTask(const BesideTask&) = delete;
  BesideTask& operator=(const BesideTask&) = delete;
  ~BesideTask();
};
void StartBeside(BesideTask& task, std::function<void()> work, bool handOver = true);
void FinishBeside(BesideTask& task);

}  // namespace steady
