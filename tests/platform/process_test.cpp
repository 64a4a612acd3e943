// Processes: the command line, the program's own path and DOS Exec, with the
// recording child program started under a DOS program name.
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "platform/dosfs.h"
#include "platform/process.h"
#include "tests/support/temp_dir.h"

namespace {

using testsupport::DosForm;
using testsupport::ReadFile;

// A file with its permission bits.
void Put(const std::string& path, const std::string& bytes, mode_t mode = 0644) {
  testsupport::WriteFile(path, bytes);
  chmod(path.c_str(), mode);
}

// A program directory "bin" holding the recording child as "steadyx", and a
// run directory "run" made current.
class ExecTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directory(host_ + "/bin");
    std::filesystem::create_directory(host_ + "/run");
    std::filesystem::create_symlink(ESTIMO_CHILD_DIR "/recordchild", host_ + "/bin/steadyx");
    ASSERT_EQ(chdir((host_ + "/run").c_str()), 0);  // the old directory comes back with dir_
  }
  std::string Log() { return ReadFile(host_ + "/run/CHILD.LOG"); }
  testsupport::TempDir dir_{false};
  const std::string host_ = dir_.Host();
  const std::string bin_ = DosForm(host_) + "\\BIN\\";
};

TEST_F(ExecTest, StartsTheProgramWithTheTailInTheCurrentDirectory) {
  Put(host_ + "/run/PRM.PRM", "3 STEADYSTATE\r\n");
  ASSERT_EQ(proc::Exec(bin_ + "STEADYX.EXE", "PRM.PRM"), 0);
  EXPECT_EQ(proc::LastChildStatus(), 0);
  EXPECT_EQ(Log(), "argc=2\narg1=PRM.PRM\ncwd=" + host_ + "/run\nfile<<3 STEADYSTATE\r\n>>\n");
}

TEST_F(ExecTest, TailIsOneArgumentExactlyAsHeld) {
  Put(host_ + "/run/my run.prm", "x");
  ASSERT_EQ(proc::Exec(bin_ + "steadyx.exe", "my run.prm"), 0);
  EXPECT_EQ(Log(), "argc=2\narg1=my run.prm\ncwd=" + host_ + "/run\nfile<<x>>\n");
  std::filesystem::remove(host_ + "/run/CHILD.LOG");
  ASSERT_EQ(proc::Exec(bin_ + "STEADYX", ""), 0);  // no argument for an empty tail
  EXPECT_EQ(Log(), "argc=1\ncwd=" + host_ + "/run\n");
}

TEST_F(ExecTest, NotFoundAndCannotStart) {
  EXPECT_EQ(proc::Exec(bin_ + "COVRUN.EXE", "PRM.PRM"), 2);
  EXPECT_EQ(proc::Exec(bin_ + "NODIR\\STEADYX.EXE", "PRM.PRM"), 2);
  EXPECT_EQ(proc::Exec("D:\\BIN\\STEADYX.EXE", "PRM.PRM"), 2);
  EXPECT_EQ(proc::Exec(bin_, "PRM.PRM"), 2);  // a directory is no program
  Put(host_ + "/bin/analyx", "not a program", 0644);  // no execute permission
  EXPECT_EQ(proc::Exec(bin_ + "ANALYX.EXE", "EXEC"), 8);
  Put(host_ + "/bin/phiqgen", std::string("\x7f" "ELF garbage", 12), 0755);
  EXPECT_EQ(proc::Exec(bin_ + "PHIQGEN.EXE", "PRM.PRM"), 8);
  Put(host_ + "/bin/covrun", "#!/nonexistent/interpreter\n", 0755);
  EXPECT_EQ(proc::Exec(bin_ + "COVRUN.EXE", "PRM.PRM"), 2);  // exec says "not found"
  EXPECT_FALSE(std::filesystem::exists(host_ + "/run/CHILD.LOG"));
}

TEST_F(ExecTest, ChildExitCodeAndCrash) {
  Put(host_ + "/bin/exit7", "#!/bin/sh\nexit 7\n", 0755);
  EXPECT_EQ(proc::Exec(bin_ + "EXIT7.EXE", ""), 0);
  EXPECT_EQ(proc::LastChildStatus(), 7);
  Put(host_ + "/bin/killed", "#!/bin/sh\nkill -9 $$\n", 0755);
  EXPECT_EQ(proc::Exec(bin_ + "KILLED.EXE", ""), 0);
  EXPECT_EQ(proc::LastChildStatus(), 128 + SIGKILL);
}

TEST_F(ExecTest, HowTheChildEndedAndItsProcessWhileItRuns) {
  // An exit with 130 is an exit code, a kill by SIGINT a signal: the caller
  // can tell them apart. The child's process id is known while it runs.
  Put(host_ + "/bin/exit130", "#!/bin/sh\nexit 130\n", 0755);
  Put(host_ + "/bin/killed", "#!/bin/sh\nkill -INT $$\n", 0755);
  EXPECT_EQ(proc::RunningChild(), 0);
  ASSERT_EQ(proc::Exec(bin_ + "EXIT130.EXE", ""), 0);
  EXPECT_FALSE(proc::LastChildEnd().signalled);
  EXPECT_EQ(proc::LastChildEnd().code, 130);
  ASSERT_EQ(proc::Exec(bin_ + "KILLED.EXE", ""), 0);
  EXPECT_TRUE(proc::LastChildEnd().signalled);
  EXPECT_EQ(proc::LastChildEnd().code, SIGINT);
  EXPECT_EQ(proc::Exec(bin_ + "NONE.EXE", ""), 2);  // a failed start keeps the last record
  EXPECT_TRUE(proc::LastChildEnd().signalled);
  // A script's shell is the process Exec started: its $$ is the child's id.
  static int seen = 0;
  seen = 0;
  struct sigaction probe = {}, old = {};
  probe.sa_handler = [](int) { seen = proc::RunningChild(); };
  sigemptyset(&probe.sa_mask);
  sigaction(SIGUSR1, &probe, &old);
  // The child waits until its parent sits in the wait for it (the child is
  // noted by then), whatever the load of the machine.
  Put(host_ + "/bin/signal",
      "#!/bin/sh\necho $$ > PID.TXT\nn=0\n"
      "while [ \"$(cat /proc/$PPID/wchan)\" != do_wait ] && [ $n -lt 5000 ]; do n=$((n+1)); done\n"
      "kill -USR1 $PPID\nsleep 0.2\n",
      0755);
  ASSERT_EQ(proc::Exec(bin_ + "SIGNAL.EXE", ""), 0);
  sigaction(SIGUSR1, &old, nullptr);
  EXPECT_EQ(std::to_string(seen) + "\n", ReadFile(host_ + "/run/PID.TXT"));
  EXPECT_EQ(proc::RunningChild(), 0);
}

TEST_F(ExecTest, CtrlCReachesTheChildOnly) {
  struct sigaction before = {};
  sigaction(SIGINT, nullptr, &before);
  // The child sends SIGINT to its parent, which must ignore it while the
  // child runs, and then to itself, which must end it.
  Put(host_ + "/bin/intr", "#!/bin/sh\nkill -INT $PPID\nkill -INT $$\nexit 0\n", 0755);
  EXPECT_EQ(proc::Exec(bin_ + "INTR.EXE", ""), 0);
  EXPECT_EQ(proc::LastChildStatus(), 128 + SIGINT);
  struct sigaction after = {};
  sigaction(SIGINT, nullptr, &after);
  EXPECT_EQ(after.sa_handler, before.sa_handler);
}

// The child starts as from a shell whatever the parent blocks or ignores (the
// shell of the script hands its own masks on to grep by exec):
// nothing blocked (SIGTERM and SIGHUP, held back around the start, included)
// and Ctrl-C, Ctrl-\ and a broken pipe at their default.
TEST_F(ExecTest, TheChildStartsWithNothingBlockedAndTheDefaultSignals) {
  sigset_t block, old;
  sigemptyset(&block);
  sigaddset(&block, SIGUSR2);
  ASSERT_EQ(sigprocmask(SIG_BLOCK, &block, &old), 0);
  struct sigaction ignore = {}, oldPipe = {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGPIPE, &ignore, &oldPipe);
  Put(host_ + "/bin/sigs", "#!/bin/sh\nexec grep -E '^Sig(Blk|Ign)' /proc/self/status > SIGS.TXT\n", 0755);
  const int rc = proc::Exec(bin_ + "SIGS.EXE", "");
  sigaction(SIGPIPE, &oldPipe, nullptr);
  sigset_t after;
  sigprocmask(SIG_SETMASK, &old, &after);
  ASSERT_EQ(rc, 0);
  // The parent's own mask is as it was: SIGUSR2 blocked, SIGTERM not.
  EXPECT_EQ(sigismember(&after, SIGUSR2), 1);
  EXPECT_EQ(sigismember(&after, SIGTERM), sigismember(&old, SIGTERM));
  EXPECT_EQ(sigismember(&after, SIGHUP), sigismember(&old, SIGHUP));

  const std::string text = ReadFile(host_ + "/run/SIGS.TXT");
  auto mask = [&text](const std::string& key) {
    const size_t at = text.find(key + ":");
    return at == std::string::npos ? ~0ull : std::stoull(text.substr(at + key.size() + 1), nullptr, 16);
  };
  auto bit = [](int sig) { return 1ull << (sig - 1); };
  EXPECT_EQ(mask("SigBlk"), 0u) << text;
  EXPECT_EQ(mask("SigIgn") & (bit(SIGINT) | bit(SIGQUIT) | bit(SIGPIPE)), 0u) << text;
}

TEST(Process, CommandLine) {
  char prog[] = "steadyx", a1[] = "PRM.PRM", a2[] = "two words";
  char* argv[] = {prog, a1, a2, nullptr};
  proc::Init(3, argv);
  EXPECT_EQ(proc::Arg(0), "steadyx");
  EXPECT_EQ(proc::Arg(1), "PRM.PRM");
  EXPECT_EQ(proc::Arg(2), "two words");
  EXPECT_EQ(proc::Arg(3), "");
  EXPECT_EQ(proc::Arg(-1), "");
  proc::Init(0, nullptr);
  EXPECT_EQ(proc::Arg(0), "");
  EXPECT_EQ(proc::Arg(1), "");
}

TEST(Process, OwnPathIsTheRunningExecutable) {
  std::string own = proc::OwnPath();
  std::string dir = proc::ProgramDirectory();
  ASSERT_GE(own.size(), 4u);
  EXPECT_EQ(own.substr(0, 3), "C:\\");
  EXPECT_EQ(own.substr(own.rfind('\\') + 1), "PLATFORM_TESTS");
  EXPECT_EQ(dir, own.substr(0, own.rfind('\\') + 1));
  // The upper-case form leads back to this very file.
  struct stat mine = {}, found = {};
  ASSERT_EQ(stat("/proc/self/exe", &mine), 0);
  ASSERT_EQ(stat(dos::HostPath(own).c_str(), &found), 0);
  EXPECT_EQ(mine.st_ino, found.st_ino);
  EXPECT_EQ(mine.st_dev, found.st_dev);
}

}  // namespace
