// The end of a program whose memory ran out: a terminate handler that knows
// std::bad_alloc. It runs on the thread whose allocation failed, possibly
// while the main thread still draws or writes, so the way out uses only what
// the signal handlers use (write(2), tcsetattr, unlink) and _exit: no
// destructor, no atexit routine, no buffer of the standard library.
#include "platform/memory_fault.h"

#include <unistd.h>

#include <cstring>
#include <exception>
#include <new>
#include <system_error>

#include "platform/console_terminal.h"
#include "platform/dosfs.h"

namespace proc {

namespace {

std::terminate_handler previous = nullptr;

[[noreturn]] void EndOutOfMemory() {
  con::detail::RestoreTerminalNow();
  dos::RemoveUnfinishedReplacements();
  ssize_t written = write(STDERR_FILENO, kOutOfMemoryLine, std::strlen(kOutOfMemoryLine));
  written = write(STDERR_FILENO, "\n", 1);
  (void)written;
  _exit(kOutOfMemoryCode);
}

// A thread that cannot be created is refused with EAGAIN (or ENOMEM) when
// its stack does not fit the address space.
bool WantOfMemory(const std::system_error& e) {
  return e.code() == std::errc::not_enough_memory || e.code() == std::errc::resource_unavailable_try_again;
}

[[noreturn]] void OnTerminate() {
  if (const std::exception_ptr thrown = std::current_exception()) {
    try {
      std::rethrow_exception(thrown);
    } catch (const std::bad_alloc&) {
      EndOutOfMemory();
    } catch (const std::system_error& e) {
      if (WantOfMemory(e)) EndOutOfMemory();
    } catch (...) {
    }
  }
  con::detail::RestoreTerminalNow();
  dos::RemoveUnfinishedReplacements();
  if (previous != nullptr) previous();
  std::abort();
}

}  // namespace

void InstallMemoryFault() {
  static_assert(kOutOfMemoryCode == dos::kHeapOverflow);
  const std::terminate_handler before = std::set_terminate(OnTerminate);
  if (before != OnTerminate) previous = before;
}

}  // namespace proc
