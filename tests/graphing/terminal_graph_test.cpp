// The result graph in a real terminal (tmux): the view opens and closes over
// the text screen, and a key given while the terminal is below 80 x 25 waits
// until the terminal fits, so the view never opens on a hidden screen. (The
// refusal of graphics that cannot start, with exit code 1, is tested in a
// process without a terminal: graphics_fail_test.cpp.)
#include <chrono>
#include <string>
#include <thread>

#include <unistd.h>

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
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  term.Keys({"Enter"});
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  EXPECT_EQ(term.Screen().find("1.5"), std::string::npos) << term.Screen();  // no view yet
  term.Resize(80, 25);
  ASSERT_TRUE(term.Wait("1.5")) << term.Screen();
  term.Keys({"x"});
  ASSERT_TRUE(term.Wait("BACK IN TEXT")) << term.Screen();
  term.Keys({"x"});
  EXPECT_EQ(term.Status(), 0);
}

}  // namespace
