// The terminal backend in a real terminal (tmux through tools/tryterm): the
// screen drawn with colours and code page 437 glyphs, keys decoded, the
// break key, a terminal that becomes too small and large again. The test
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

class ConsoleTerminal : public ::testing::Test {
 protected:
  void SetUp() override {
    if (std::getenv(kDriverVariable) != nullptr) GTEST_SKIP();
    if (std::system("command -v tmux >/dev/null 2>&1") != 0) GTEST_SKIP() << "no tmux";
    name_ = "console" + std::to_string(getpid());
    char self[4096] = {};
    ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    ASSERT_GT(n, 0);
    // A shell runs the program and shows its exit code once the terminal is
    // back (tmux itself does not always report the code of a pane); its trap
    // lets it outlive a Ctrl-C that the program receives.
    Tool("start " + name_ + " /tmp sh -c 'trap : INT; env " + kDriverVariable + "=1 " + self +
         " --gtest_filter=ConsoleTerminalLive.Driver; echo EXIT=$?'");
    ASSERT_TRUE(Wait("READY")) << Screen();
  }
  void TearDown() override {
    if (!name_.empty()) Tool("stop " + name_);
  }
  std::string Tool(const std::string& args) {
    return Shell(std::string(ESTIMO_TRYTERM) + " " + args + " 2>&1");
  }
  bool Wait(const std::string& text) {
    return std::system((std::string(ESTIMO_TRYTERM) + " wait " + name_ + " '" + text +
                        "' 5 >/dev/null 2>&1")
                           .c_str()) == 0;
  }
  std::string Screen(bool colours = false) {
    return Tool("screen " + name_ + (colours ? " -e" : ""));
  }
  // The program's exit code, as the shell shows it after the program ended.
  std::string Status() {
    if (!Wait("EXIT=")) return "still running";
    std::string screen = Screen();
    size_t at = screen.find("EXIT=") + 5;
    return screen.substr(at, screen.find_first_not_of("0123456789", at) - at);
  }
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
