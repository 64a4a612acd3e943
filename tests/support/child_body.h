// The body of a test run in a forked child process: however the body
// leaves, the child ends there, so that nothing of it returns into the test
// framework of the child (which would go on running the other tests in it).
#pragma once

#include <unistd.h>

#include <functional>

namespace testsupport {

// Runs body and ends the child: 99 when body returns, 95 when it throws (the
// headless console ends a program by throwing).
[[noreturn]] inline void RunChildBody(const std::function<void()>& body) {
  try {
    body();
  } catch (...) {
    ::_exit(95);
  }
  ::_exit(99);
}

}  // namespace testsupport
