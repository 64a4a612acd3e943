// ESTIMO in a real terminal (tmux) under a shell, ended or stopped by
// signals: SIGTERM while a processor runs ends the processor too and gives
// the terminal back; TERM or HUP while it runs on the temporary parameter
// file takes that file too, also when the processor must be killed; SIGQUIT leaves the alternate screen; SIGTSTP hands the
// terminal to the shell and `fg` brings the program back with its screen
// drawn whole. The shell records `stty -a` before and after, which must be
// the same. The processor is a stand-in script that records its process id
// and sleeps.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "support/temp_dir.h"
#include "support/term_session.h"

namespace fs = std::filesystem;

namespace {

using testsupport::Slurp;

// Waits up to ten seconds for a file to appear with a line in it.
std::string WaitForFile(const fs::path& path) {
  for (int i = 0; i < 100; ++i) {
    std::string text = Slurp(path);
    if (text != "<missing>" && text.find('\n') != std::string::npos) return text;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return "<missing>";
}

// The process whose executable is the given file; 0 when none runs.
pid_t ProcessOf(const fs::path& exe) {
  for (int i = 0; i < 50; ++i) {
    for (const auto& e : fs::directory_iterator("/proc")) {
      const std::string name = e.path().filename().string();
      if (name.find_first_not_of("0123456789") != std::string::npos) continue;
      std::error_code ec;
      if (fs::read_symlink(e.path() / "exe", ec) == exe) return std::stoi(name);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return 0;
}

bool Alive(pid_t pid) { return pid > 0 && kill(pid, 0) == 0; }

constexpr char kRunFile[] = "1 STEADYSTATE  \r\n1\r\nC PHI.DAT\r\nC Q.DAT\r\nC H.DAT\r\nC R.DAT\r\n";

class EstimoSignals : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!testsupport::HaveTmux()) GTEST_SKIP() << "tmux is not installed";
    if (std::system("command -v bash >/dev/null 2>&1") != 0) GTEST_SKIP() << "no bash";
    dir_ = temp_.Host();
    fs::create_directory(dir_ / "prog");
    fs::create_directory(run_ = dir_ / "run");
    // The program directory is that of the real executable: ESTIMO is
    // copied there, with the stand-in processor beside it as STEADYX.
    exe_ = dir_ / "prog" / "estimo";
    fs::copy_file(fs::path(ESTIMO_BIN_DIR) / "estimo", exe_);
    std::ofstream(dir_ / "prog" / "steadyx") << "#!/bin/sh\necho $$ > CHILD.PID\nexec sleep 60\n";
    fs::permissions(dir_ / "prog" / "steadyx", fs::perms::owner_all);
    for (const char* name : {"phi.dat", "q.dat", "h.dat", "r.dat"})
      std::ofstream(run_ / name, std::ios::binary) << "[1:1] CONSTANT    :  M\r\n 1\r\n";
    std::ofstream(run_ / "steady.prm", std::ios::binary) << kRunFile;
  }
  // Starts ESTIMO under bash running script, with "$@" the program.
  void Start(const std::string& script) {
    ASSERT_TRUE(term_.Start(run_.string(), {"bash", "-c", script, "bash", exe_.string()}));
    ASSERT_TRUE(term_.Wait("Kalman Filter Tutorial Program", 10)) << term_.Screen();
    term_.Keys({"Space"});
    ASSERT_TRUE(term_.Wait("ESTIMO - FUNCTIONS MENU", 10)) << term_.Screen();
    pid_ = ProcessOf(exe_);
    ASSERT_GT(pid_, 0);
  }
  // The steady-state run of steady.prm: the stand-in processor starts.
  pid_t StartProcessor() {
    term_.Type("steady.prm");
    term_.Keys({"Enter"});
    if (!term_.Wait("STEADYSTATE", 10)) return 0;
    term_.Keys({"Enter"});
    if (!term_.Wait("PHI.DAT", 10)) return 0;
    term_.Keys({"C-j"});
    const std::string pid = WaitForFile(run_ / "CHILD.PID");
    return pid == "<missing>" ? 0 : std::stoi(pid);
  }
  // A run on the temporary parameter file: F2, the four names typed into
  // the parameters menu, Ctrl-Enter, the save question declined; the
  // stand-in processor starts on PRM.PRM.
  pid_t StartProcessorOnTemporary() {
    term_.Keys({"F2"});
    if (!term_.Wait("[CTRL-ENTER] to process", 10)) return 0;
    term_.Type("phi.dat");
    term_.Keys({"Enter", "Right"});
    term_.Type("q.dat");
    term_.Keys({"Enter", "Down"});
    term_.Type("r.dat");
    term_.Keys({"Enter", "Left"});
    term_.Type("h.dat");
    term_.Keys({"Enter"});
    if (!term_.Wait("h.dat", 5)) return 0;
    term_.Keys({"C-j"});
    if (!term_.Wait("Save Parameter File ?", 15)) return 0;
    term_.Keys({"n"});
    const std::string pid = WaitForFile(run_ / "CHILD.PID");
    return pid == "<missing>" ? 0 : std::stoi(pid);
  }
  testsupport::TempDir temp_{false};  // removed with the fixture
  fs::path dir_, run_, exe_;
  pid_t pid_ = 0;
  testsupport::TermSession term_{"estimo-signals"};
};

TEST_F(EstimoSignals, TermWhileAProcessorRunsEndsBothAndRestoresTheTerminal) {
  Start("stty -a >before.stty; \"$@\"; echo $? >code; stty -a >after.stty");
  const pid_t child = StartProcessor();
  ASSERT_GT(child, 0) << term_.Screen();
  ASSERT_TRUE(Alive(child));
  kill(pid_, SIGTERM);
  EXPECT_EQ(WaitForFile(run_ / "code"), "143\n") << term_.Screen();
  EXPECT_FALSE(Alive(child)) << "the processor was left running";
  if (Alive(child)) kill(child, SIGKILL);
  ASSERT_NE(WaitForFile(run_ / "after.stty"), "<missing>");
  EXPECT_EQ(Slurp(run_ / "after.stty"), Slurp(run_ / "before.stty"));
}

// TERM and HUP while the processor runs on the temporary parameter file:
// the processor ends, then ESTIMO, and the temporary goes with them.
TEST_F(EstimoSignals, TermOrHupWhileAProcessorRunsTakesTheTemporaryParameterFile) {
  for (const int sig : {SIGTERM, SIGHUP}) {
    SCOPED_TRACE(sigabbrev_np(sig));
    fs::remove(run_ / "CHILD.PID");
    fs::remove(run_ / "code");
    Start("\"$@\"; echo $? >code");
    const pid_t child = StartProcessorOnTemporary();
    ASSERT_GT(child, 0) << term_.Screen();
    ASSERT_TRUE(fs::exists(run_ / "PRM.PRM")) << "the processor does not run on the temporary";
    kill(pid_, sig);
    EXPECT_EQ(WaitForFile(run_ / "code"), std::to_string(128 + sig) + "\n") << term_.Screen();
    EXPECT_FALSE(Alive(child)) << "the processor was left running";
    if (Alive(child)) kill(child, SIGKILL);
    EXPECT_FALSE(fs::exists(run_ / "PRM.PRM")) << "the temporary parameter file was left behind";
    for (const auto& e : fs::directory_iterator(run_))
      EXPECT_NE(e.path().filename().string().rfind("PRM", 0), 0u) << e.path();
    term_.Stop();
  }
}

// A processor that ignores TERM does not keep ESTIMO from ending: it is
// killed once its time to end has passed, and the temporary goes too.
TEST_F(EstimoSignals, AProcessorThatIgnoresTermIsEndedAndTheTemporaryGoes) {
  std::ofstream(dir_ / "prog" / "steadyx") << "#!/bin/sh\ntrap '' TERM\necho $$ > CHILD.PID\nexec sleep 60\n";
  Start("\"$@\"; echo $? >code");
  const pid_t child = StartProcessorOnTemporary();
  ASSERT_GT(child, 0) << term_.Screen();
  kill(pid_, SIGTERM);
  EXPECT_EQ(WaitForFile(run_ / "code"), "143\n") << term_.Screen();
  EXPECT_FALSE(Alive(child)) << "the processor was left running";
  if (Alive(child)) kill(child, SIGKILL);
  EXPECT_FALSE(fs::exists(run_ / "PRM.PRM"));
}

TEST_F(EstimoSignals, QuitLeavesTheAlternateScreenAndRestoresTheTerminal) {
  Start("ulimit -c 0; stty -a >before.stty; \"$@\"; echo $? >code; stty -a >after.stty; "
        "echo SHELL-AGAIN");
  kill(pid_, SIGQUIT);
  EXPECT_EQ(WaitForFile(run_ / "code"), "131\n") << term_.Screen();
  ASSERT_TRUE(term_.Wait("SHELL-AGAIN", 10)) << term_.Screen();
  EXPECT_EQ(term_.Screen().find("FUNCTIONS MENU"), std::string::npos) << term_.Screen();
  ASSERT_NE(WaitForFile(run_ / "after.stty"), "<missing>");
  EXPECT_EQ(Slurp(run_ / "after.stty"), Slurp(run_ / "before.stty"));
}

TEST_F(EstimoSignals, StopGivesTheShellItsTerminalAndFgRedrawsTheScreen) {
  Start("set -m; stty -a >before.stty; \"$@\"; stty -a >stopped.stty; echo STOPPED-NOW; "
        "read x; fg; echo $? >code; stty -a >after.stty");
  kill(pid_, SIGTSTP);
  ASSERT_TRUE(term_.Wait("STOPPED-NOW", 10)) << term_.Screen();
  // The shell's own screen, with the shell's terminal settings.
  EXPECT_EQ(term_.Screen().find("FUNCTIONS MENU"), std::string::npos) << term_.Screen();
  EXPECT_EQ(Slurp(run_ / "stopped.stty"), Slurp(run_ / "before.stty"));

  term_.Keys({"Enter"});  // the shell reads its line, then `fg`
  ASSERT_TRUE(term_.Wait("ESTIMO - FUNCTIONS MENU", 10)) << term_.Screen();
  // Raw again: one key acts at once, unseen; Escape ends the program.
  term_.Keys({"Escape"});
  EXPECT_EQ(WaitForFile(run_ / "code"), "0\n") << term_.Screen();
  ASSERT_NE(WaitForFile(run_ / "after.stty"), "<missing>");
  EXPECT_EQ(Slurp(run_ / "after.stty"), Slurp(run_ / "before.stty"));
}

}  // namespace
