// The result graph in a real terminal (tmux): the view opens and closes over
// the text screen; a terminal below 80 x 25, whether before the key that asks
// for the view or during the pause before it, is waited for until it fits,
// so the view never opens on a hidden screen and never ends the program; a
// view stopped with Ctrl-Z comes back whole with fg; a folder for the PNG of
// the view that does not exist is said on the view. (The refusal of
// graphics that cannot start at all, with exit code 1, is tested in a
// process without a terminal: graphics_fail_test.cpp.)
#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "platform/graph.h"
#include "support/term_session.h"

namespace {

const std::string kProgram = std::string(ESTIMO_BIN_DIR) + "/../tests/resultgraphview";

class TerminalGraph : public testing::Test {
 protected:
  void SetUp() override {
    if (!testsupport::HaveTmux()) GTEST_SKIP() << "tmux is not installed";
    ASSERT_EQ(access(kProgram.c_str(), X_OK), 0) << kProgram;
  }
  // The view is shown, a key ends it, the text screen comes back, and a last
  // key ends the program with exit code 0.
  static void ViewThenEnd(testsupport::TermSession& term) {
    ASSERT_TRUE(term.Wait("1.5")) << term.Screen();
    EXPECT_EQ(term.Screen().find("No screen for graphics"), std::string::npos);
    term.Keys({"x"});
    ASSERT_TRUE(term.Wait("BACK IN TEXT")) << term.Screen();
    term.Keys({"x"});
    EXPECT_EQ(term.Status(), 0);
  }
};

TEST_F(TerminalGraph, TheViewReturnsToTheTextScreen) {
  testsupport::TermSession term("resultgraphview");
  ASSERT_TRUE(term.Start("/tmp", {kProgram}));
  ASSERT_TRUE(term.Wait("GRAPH TEST"));
  term.Keys({"Enter"});
  // After the one-second pause the view covers the text screen, with the
  // Y labels of the transform (0 to 2.1: every 0.5) readable, until its key.
  ASSERT_TRUE(term.Wait("1.5")) << term.Screen();
  EXPECT_EQ(term.Screen().find("GRAPH TEST"), std::string::npos);
  term.Keys({"x"});
  ASSERT_TRUE(term.Wait("BACK IN TEXT")) << term.Screen();
  EXPECT_NE(term.Screen().find("GRAPH TEST"), std::string::npos);  // redrawn whole
  term.Keys({"x"});
  EXPECT_EQ(term.Status(), 0);
}

TEST_F(TerminalGraph, AKeyGivenWhileTooSmallOpensTheViewOnceTheTerminalFits) {
  testsupport::TermSession term("resultgraphview-small");
  ASSERT_TRUE(term.Start("/tmp", {kProgram}));
  ASSERT_TRUE(term.Wait("GRAPH TEST"));
  term.Resize(60, 20);
  ASSERT_TRUE(term.Wait("needs a terminal of at least")) << term.Screen();
  term.Keys({"Enter"});
  term.Resize(80, 25);
  ViewThenEnd(term);
}

// The terminal shrinks during the one-second pause before the view: the
// view waits for it to fit instead of ending the program.
TEST_F(TerminalGraph, AResizeDuringThePauseBeforeAViewWaitsForTheTerminalToFit) {
  testsupport::TermSession term("resultgraphview-pause");
  ASSERT_TRUE(term.Start("/tmp", {kProgram}));
  ASSERT_TRUE(term.Wait("GRAPH TEST"));
  term.Keys({"Enter"});
  term.Resize(60, 20);
  ASSERT_TRUE(term.Wait("needs a terminal of at least")) << term.Screen();
  term.Resize(80, 25);
  ViewThenEnd(term);
}

// SIGTSTP while the graph is shown (the program reads Ctrl-Z as a key of
// its own, so the signal comes from outside) gives the shell its terminal;
// fg brings the view back whole, without a key.
TEST_F(TerminalGraph, AViewStoppedAndContinuedIsDrawnAgain) {
  testsupport::TermSession term("resultgraphview-tstp");
  ASSERT_TRUE(term.Start("/tmp", {"env", "PS1=ready$ ", "bash", "--norc", "--noprofile", "-i"}));
  ASSERT_TRUE(term.Wait("ready$")) << term.Screen();
  term.Type(kProgram);
  term.Keys({"Enter"});
  ASSERT_TRUE(term.Wait("GRAPH TEST")) << term.Screen();
  term.Keys({"Enter"});
  ASSERT_TRUE(term.Wait("1.5")) << term.Screen();
  // The program, a descendant of the terminal's first process.
  int program = std::atoi(testsupport::Capture("tmux -S " + testsupport::Quote(term.Socket()) +
                                               " display-message -p -t main '#{pane_pid}'")
                              .c_str());
  for (int depth = 0; depth < 4 && program > 0; ++depth) {
    if (testsupport::Capture("cat /proc/" + std::to_string(program) + "/comm") == "resultgraphview\n") break;
    program = std::atoi(testsupport::Capture("pgrep -P " + std::to_string(program)).c_str());
  }
  ASSERT_GT(program, 0);
  ASSERT_EQ(testsupport::Capture("cat /proc/" + std::to_string(program) + "/comm"), "resultgraphview\n");
  ASSERT_EQ(::kill(program, SIGTSTP), 0);
  ASSERT_TRUE(term.Wait("Stopped")) << term.Screen();
  term.Type("fg");
  term.Keys({"Enter"});
  ASSERT_TRUE(term.Wait("1.5")) << term.Screen();
  EXPECT_EQ(term.Screen().find("Stopped"), std::string::npos) << term.Screen();
  term.Keys({"x"});
  ASSERT_TRUE(term.Wait("BACK IN TEXT")) << term.Screen();
  term.Keys({"x"});
  ASSERT_TRUE(term.Wait("ready$")) << term.Screen();
  term.Type("exit");
  term.Keys({"Enter"});
  EXPECT_EQ(term.Status(), 0);
}

TEST_F(TerminalGraph, APngFolderThatDoesNotExistIsSaidOnTheView) {
  testsupport::TermSession term("resultgraphview-png");
  ASSERT_TRUE(term.Start("/tmp", {"env", "ESTIMO_GRAPH_PNG=/estimo-no-such-folder", kProgram}));
  ASSERT_TRUE(term.Wait("GRAPH TEST"));
  term.Keys({"Enter"});
  ASSERT_TRUE(term.Wait("No PNG written: folder /estimo-no-such-folder does not exist")) << term.Screen();
  ViewThenEnd(term);
}

}  // namespace
