// covrun --batch ended by a signal while it writes its ensemble history: whatever
// the signal (those that end a program and those that dump core), the hidden
// temporary files of the histories go with it, the old files stay as they
// were, and the program ends as the signal says (128 + the signal for the end
// signals, the signal itself for the core-dumping ones).
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "batch_run.h"

namespace {

namespace fs = std::filesystem;

// The hidden files of a folder (the temporaries of replacements).
std::vector<std::string> HiddenFiles(const std::string& folder) {
  std::vector<std::string> out;
  for (const auto& e : fs::directory_iterator(folder))
    if (e.path().filename().string()[0] == '.') out.push_back(e.path().filename().string());
  return out;
}

struct SignalCase {
  int sig;
  bool dumpsCore;  // ends by the signal itself, not by an exit code
};

class BatchSignals : public ::testing::TestWithParam<SignalCase> {};

TEST_P(BatchSignals, TheTemporariesGoAndTheOldFilesStay) {
  const SignalCase c = GetParam();
  covruntest::BatchFolder dir;
  dir.Put("E.OUT", "old ensemble\r\n");
  const std::string folder = dir.Path("");
  const std::string program = std::string(ESTIMO_BIN_DIR) + "/covrun";

  // An ensemble of many runs on one thread: its history is begun at once
  // and written at the end, far later than the signal.
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    struct rlimit none = {0, 0};
    setrlimit(RLIMIT_CORE, &none);
    if (chdir(folder.c_str()) != 0 || setenv("ESTIMO_THREADS", "1", 1) != 0) _exit(120);
    execl(program.c_str(), "covrun", "--batch", "--runs", "100000", "--steps", "10000", "--ensemble", "E.OUT",
          "TGTMC.PRM", static_cast<char*>(nullptr));
    _exit(121);
  }
  bool writing = false;
  for (int i = 0; i < 500 && !writing; ++i) {
    writing = !HiddenFiles(folder).empty();
    if (!writing) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // A few more runs, so that the signal lands in the middle of the ensemble.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  kill(pid, c.sig);
  int status = 0;
  // An end that does not come within ten seconds is a failure, not a hang.
  for (int i = 0; i < 1000 && waitpid(pid, &status, WNOHANG) == 0; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  if (kill(pid, 0) == 0) {
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    ADD_FAILURE() << "covrun did not end on signal " << c.sig;
  }
  ASSERT_TRUE(writing) << "the histories were never begun";
  if (c.dumpsCore) {
    ASSERT_TRUE(WIFSIGNALED(status)) << status;
    EXPECT_EQ(WTERMSIG(status), c.sig);
  } else {
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 128 + c.sig);
  }
  EXPECT_EQ(HiddenFiles(folder), std::vector<std::string>{}) << "signal " << c.sig;
  EXPECT_EQ(dir.Get("E.OUT"), "old ensemble\r\n");
}

INSTANTIATE_TEST_SUITE_P(EverySignalThatEndsIt, BatchSignals,
                         ::testing::Values(SignalCase{SIGINT, false}, SignalCase{SIGTERM, false},
                                           SignalCase{SIGHUP, false}, SignalCase{SIGPIPE, false},
                                           SignalCase{SIGALRM, false}, SignalCase{SIGUSR1, false},
                                           SignalCase{SIGQUIT, true}, SignalCase{SIGABRT, true},
                                           SignalCase{SIGXCPU, true}),
                         [](const ::testing::TestParamInfo<SignalCase>& p) {
                           return std::string(sigabbrev_np(p.param.sig));
                         });

}  // namespace
