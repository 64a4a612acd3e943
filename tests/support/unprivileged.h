// Runs a check as an unprivileged user. Permission tests prove nothing as
// root, who reads every file; when the tests run as root, the check runs in a
// child process that has dropped to the user "nobody" (uid and gid 65534).
// Otherwise it runs in a child process as it is. The directories the check
// uses must be open to that user (see OpenToEveryone).
#pragma once

#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>

namespace testsupport {

constexpr uid_t kNobody = 65534;

// Gives a directory the mode 0755, so that the unprivileged child can enter it.
inline void OpenToEveryone(const std::string& dir) { ::chmod(dir.c_str(), 0755); }

// The check's result, or false when the child could not be run or could not
// drop its privileges.
inline bool AsUnprivileged(const std::function<bool()>& check) {
  const pid_t pid = ::fork();
  if (pid < 0) return false;
  if (pid == 0) {
    if (::geteuid() == 0) {
      if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)
        ::_exit(2);
    }
    ::_exit(check() ? 0 : 1);
  }
  int status = 0;
  if (::waitpid(pid, &status, 0) != pid) return false;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace testsupport
