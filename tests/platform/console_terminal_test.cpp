// The terminal backend in a real terminal (tmux through tools/tryterm): the
// screen drawn with colours and code page 437 glyphs, keys decoded, the
// break key, a terminal that becomes too small and large again; and tryterm
// itself for a program that ends at once. The test
// program runs itself as the program in the terminal (the Driver test, which
// does nothing unless the environment asks for it).
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "platform/console.h"

namespace {

constexpr const char* kDriverVariable = "ESTIMO_CONSOLE_DRIVER";

TEST(ConsoleTerminalLive, Driver) {
  if (std::getenv(kDriverVariable) == nullptr) GTEST_SKIP() << "runs only inside the terminal";
  if (!con::StartTerminal()) std::exit(1);
  con::TextBackground(1);
  con::TextColor(14);
  con::ClrScr();
  con::Write("READY \xE8\x11\xD9");
  con::GotoXY(1, 3);
  for (;;) {
    int key = con::ReadKey();
    con::Write("k=" + std::to_string(key) + " ");
    if (key == 'q') con::EndProgram(5);
  }
}

std::string Shell(const std::string& command) {
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return out;
  char buffer[4096];
  size_t n = 0;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
  pclose(pipe);
  return out;
}

std::string Tryterm(const std::string& args) {
  return Shell(std::string(ESTIMO_TRYTERM) + " " + args + " 2>&1");
}

// What tryterm reports as the exit code, waiting up to 5 s for the end.
std::string StatusOf(const std::string& name) {
  std::string status;
  for (int i = 0; i < 50; ++i) {
    status = Tryterm("status " + name);
    if (status.rfind("running", 0) != 0) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  while (!status.empty() && status.back() == '\n') status.pop_back();
  return status;
}

bool HaveTmux() { return std::system("command -v tmux >/dev/null 2>&1") == 0; }

// A program that ends at once still leaves its screen and its exit code, and
// stop takes the terminal's socket away.
TEST(Tryterm, ProgramThatEndsAtOnceKeepsItsScreenAndStatus) {
  if (!HaveTmux()) GTEST_SKIP() << "no tmux";
  const std::string name = "quick" + std::to_string(getpid());
  for (int round = 0; round < 3; ++round) {
    Tryterm("start " + name + " /tmp sh -c 'echo GONE-$PWD; exit 3'");
    EXPECT_EQ(StatusOf(name), "3");
    std::string screen = Tryterm("screen " + name);
    EXPECT_EQ(screen.rfind("GONE-/tmp\n", 0), 0u) << screen;  // in place, not shifted
    Tryterm("keys " + name + " x Enter");  // keys after the end change nothing
    EXPECT_EQ(Tryterm("screen " + name), screen);
    const std::string socket = Shell("tmux -L tryterm-" + name + " display-message -p '#{socket_path}'");
    Tryterm("stop " + name);
    ASSERT_FALSE(socket.empty());
    EXPECT_NE(access(socket.substr(0, socket.size() - 1).c_str(), F_OK), 0) << socket;
  }
}

class ConsoleTerminal : public ::testing::Test {
 protected:
  void SetUp() override {
    if (std::getenv(kDriverVariable) != nullptr) GTEST_SKIP();
    if (!HaveTmux()) GTEST_SKIP() << "no tmux";
    name_ = "console" + std::to_string(getpid());
    char self[4096] = {};
    ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    ASSERT_GT(n, 0);
    Tool("start " + name_ + " /tmp env " + kDriverVariable + "=1 " + self +
         " --gtest_filter=ConsoleTerminalLive.Driver");
    ASSERT_TRUE(Wait("READY")) << Screen();
  }
  void TearDown() override {
    if (!name_.empty()) Tool("stop " + name_);
  }
  std::string Tool(const std::string& args) { return Tryterm(args); }
  bool Wait(const std::string& text) {
    return std::system((std::string(ESTIMO_TRYTERM) + " wait " + name_ + " '" + text +
                        "' 5 >/dev/null 2>&1")
                           .c_str()) == 0;
  }
  std::string Screen(bool colours = false) {
    return Tool("screen " + name_ + (colours ? " -e" : ""));
  }
  // The program's exit code once it has ended.
  std::string Status() { return StatusOf(name_); }
  void Resize(int columns, int rows) {
    Shell("tmux -L tryterm-" + name_ + " resize-window -t main -x " + std::to_string(columns) +
        " -y " + std::to_string(rows) + " 2>&1");
  }
  std::string name_;
};

TEST_F(ConsoleTerminal, DrawsTheScreenAndDecodesKeys) {
  std::string screen = Screen();
  EXPECT_EQ(screen.rfind("READY Φ◄┘", 0), 0u) << screen;
  EXPECT_NE(Screen(true).find("44m"), std::string::npos);  // blue background
  Tool("keys " + name_ + " Up F1 Enter C-j Escape BSpace a");
  ASSERT_TRUE(Wait("k=97")) << Screen();
  EXPECT_NE(Screen().find("k=0 k=72 k=0 k=59 k=13 k=10 k=27 k=8 k=97"), std::string::npos)
      << Screen();
  Tool("keys " + name_ + " q");
  EXPECT_EQ(Status(), "5");
  // The alternate screen is left: the program's screen is gone.
  EXPECT_EQ(Screen().find("READY"), std::string::npos) << Screen();
}

TEST_F(ConsoleTerminal, CtrlCEndsTheProgramWithCode130) {
  Tool("keys " + name_ + " C-c");
  EXPECT_EQ(Status(), "130");
}

TEST_F(ConsoleTerminal, TooSmallTerminalShowsAMessageThenRedraws) {
  Resize(60, 20);
  ASSERT_TRUE(Wait("needs a terminal of at least")) << Screen();
  Resize(80, 25);
  ASSERT_TRUE(Wait("READY")) << Screen();
  Tool("keys " + name_ + " x");
  ASSERT_TRUE(Wait("k=120")) << Screen();
}

}  // namespace
