// The console's hand-over to a picture view: the text screen asked whole once
// after a presenter is cleared, the wiped screen noted once.
#include <gtest/gtest.h>

#include "platform/console_view.h"

namespace {

namespace view = con::view;

// Two presenters (bodies that differ, so that they stay two functions).
int calls = 0;
void CountingPresenter() { ++calls; }
void OtherPresenter() { --calls; }

// No presenter and nothing asked for, whatever an earlier test left.
class ConsoleView : public ::testing::Test {
 protected:
  void SetUp() override {
    view::SetPresenter(nullptr);
    view::TakeRedrawWhole();
    view::TakeWiped();
  }
  void TearDown() override { SetUp(); }
};

TEST_F(ConsoleView, ClearingThePresenterAsksForTheWholeTextScreenOnce) {
  EXPECT_EQ(view::ActivePresenter(), nullptr);
  view::SetPresenter(nullptr);  // none before: nothing to redraw
  EXPECT_FALSE(view::TakeRedrawWhole());
  view::SetPresenter(CountingPresenter);
  EXPECT_EQ(view::ActivePresenter(), &CountingPresenter);
  view::SetPresenter(OtherPresenter);  // one picture for another: the text screen stays hidden
  EXPECT_FALSE(view::TakeRedrawWhole());
  EXPECT_EQ(view::ActivePresenter(), &OtherPresenter);
  view::SetPresenter(nullptr);
  EXPECT_EQ(view::ActivePresenter(), nullptr);
  EXPECT_TRUE(view::TakeRedrawWhole());
  EXPECT_FALSE(view::TakeRedrawWhole());
}

TEST_F(ConsoleView, AWipedScreenIsNotedOnce) {
  EXPECT_FALSE(view::TakeWiped());
  view::MarkWiped();
  view::MarkWiped();
  EXPECT_TRUE(view::TakeWiped());
  EXPECT_FALSE(view::TakeWiped());
  EXPECT_FALSE(view::TakeRedrawWhole());  // a wipe is the presenter's concern only
}

}  // namespace
