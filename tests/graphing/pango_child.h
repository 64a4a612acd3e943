// Drawing in the modern look in a forked child: pango starts a thread of its
// own at its first use, and the memory arena of that thread would stay in
// the test program, giving the tests that limit the address space (the
// reading of a file that memory cuts) room they must not have. The child
// gives back what the test asserts on, as bytes through a pipe.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "support/child_body.h"

namespace graphing::testing_pango {

// What f returned in the child; empty, with a failure, when the child did
// not end normally.
inline std::string InChild(const std::function<std::string()>& f) {
  int fds[2];
  if (::pipe(fds) != 0) {
    ADD_FAILURE() << "no pipe";
    return {};
  }
  std::fflush(nullptr);
  const pid_t pid = ::fork();
  if (pid < 0) {
    ADD_FAILURE() << "no child";
    return {};
  }
  if (pid == 0) {
    ::close(fds[0]);
    testsupport::RunChildBody([&] {
      const std::string out = f();
      size_t done = 0;
      while (done < out.size()) {
        const ssize_t n = ::write(fds[1], out.data() + done, out.size() - done);
        if (n <= 0) ::_exit(97);
        done += static_cast<size_t>(n);
      }
      ::close(fds[1]);
      ::_exit(0);
    });
  }
  ::close(fds[1]);
  std::string out;
  char buf[65536];
  for (;;) {
    const ssize_t n = ::read(fds[0], buf, sizeof buf);
    if (n > 0) out.append(buf, static_cast<size_t>(n));
    else if (n == 0 || errno != EINTR) break;
  }
  ::close(fds[0]);
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0) {
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    ADD_FAILURE() << "the drawing child ended with status " << status;
    return {};
  }
  return out;
}

}  // namespace graphing::testing_pango
