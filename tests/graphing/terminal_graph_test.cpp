// The result graph in a real terminal (tmux): the view opens and closes over
// the text screen, and a terminal shrunk below 80 x 25 ends the program with
// the graphics library's message and exit code 1.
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

TEST_F(TerminalGraph, ATerminalBelow80x25EndsTheProgramWithCode1) {
  testsupport::TermSession term("resultgraphview-small");
  ASSERT_TRUE(term.Start("/tmp", {kProgram}));
  ASSERT_TRUE(term.Wait("GRAPH TEST"));
  term.Resize(60, 20);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  term.Keys({"Enter"});
  EXPECT_EQ(term.Status(), 1);
  const std::string message = gfx::GraphErrorMsg(gfx::grNotDetected);
  EXPECT_TRUE(term.Wait(message.substr(0, 20))) << term.Screen();
}

}  // namespace
