// The terminal backend in a real terminal (tmux through tools/tryterm): the
// screen drawn with colours and code page 437 glyphs, keys decoded, the
// break key, a terminal that becomes too small and large again; and tryterm
// itself for a program that ends at once. The program in the terminal is the
// console driver (tests/support/consoledriver.cpp).
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "support/term_session.h"

namespace {

constexpr const char* kDriver = ESTIMO_CHILD_DIR "/consoledriver";

using testsupport::HaveTmux;
using testsupport::TermSession;

// A program that ends at once still leaves its screen and its exit code, and
// stop takes the terminal's socket away.
TEST(Tryterm, ProgramThatEndsAtOnceKeepsItsScreenAndStatus) {
  if (!HaveTmux()) GTEST_SKIP() << "no tmux";
  TermSession term("quick" + std::to_string(getpid()));
  for (int round = 0; round < 3; ++round) {
    ASSERT_TRUE(term.Start("/tmp", {"sh", "-c", "echo GONE-$PWD; exit 3"}));
    EXPECT_EQ(term.Status(5), 3);
    std::string screen = term.Screen();
    EXPECT_EQ(screen.rfind("GONE-/tmp\n", 0), 0u) << screen;  // in place, not shifted
    term.Keys({"x", "Enter"});  // keys after the end change nothing
    EXPECT_EQ(term.Screen(), screen);
    const std::string socket = term.Socket();
    term.Stop();
    ASSERT_FALSE(socket.empty());
    EXPECT_NE(access(socket.c_str(), F_OK), 0) << socket;
  }
}

class ConsoleTerminal : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!HaveTmux()) GTEST_SKIP() << "no tmux";
    ASSERT_TRUE(term_.Start("/tmp", {kDriver}));
    ASSERT_TRUE(term_.Wait("READY", 5)) << term_.Screen();
  }
  TermSession term_{"console" + std::to_string(getpid())};
};

TEST_F(ConsoleTerminal, DrawsTheScreenAndDecodesKeys) {
  std::string screen = term_.Screen();
  EXPECT_EQ(screen.rfind("READY Φ◄┘", 0), 0u) << screen;
  EXPECT_NE(term_.Screen(true).find("44m"), std::string::npos);  // blue background
  // An Escape is a key of its own once no byte follows it at once (ESC and a
  // byte together are an Alt-key, ignored).
  term_.Keys({"Up", "F1", "Enter", "C-j", "Escape"});
  ASSERT_TRUE(term_.Wait("k=27", 5)) << term_.Screen();
  term_.Keys({"BSpace", "a"});
  ASSERT_TRUE(term_.Wait("k=97", 5)) << term_.Screen();
  EXPECT_NE(term_.Screen().find("k=0 k=72 k=0 k=59 k=13 k=10 k=27 k=8 k=97"), std::string::npos)
      << term_.Screen();
  term_.Keys({"q"});
  EXPECT_EQ(term_.Status(5), 5);
  // The alternate screen is left: the program's screen is gone.
  EXPECT_EQ(term_.Screen().find("READY"), std::string::npos) << term_.Screen();
}

TEST_F(ConsoleTerminal, CtrlCEndsTheProgramWithCode130) {
  term_.Keys({"C-c"});
  EXPECT_EQ(term_.Status(5), 130);
}

TEST_F(ConsoleTerminal, TooSmallTerminalShowsAMessageThenRedraws) {
  term_.Resize(60, 20);
  ASSERT_TRUE(term_.Wait("needs a terminal of at least", 5)) << term_.Screen();
  term_.Resize(80, 25);
  ASSERT_TRUE(term_.Wait("READY", 5)) << term_.Screen();
  term_.Keys({"x"});
  ASSERT_TRUE(term_.Wait("k=120", 5)) << term_.Screen();
}

}  // namespace
