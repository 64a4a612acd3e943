// The pauses "< Hit any key to continue >" of every program drop the keys
// typed before they show: keys stamped with a time that has come on the
// headless clock are keys typed ahead while the program computed, unstamped
// keys are typed once the pause shows. Without the drop the key typed ahead
// would answer the pause and the key typed for it would go on to the menu.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "common/readwarnings.h"
#include "common/screen.h"
#include "platform/console.h"
#include "platform/headless.h"
#include "platform/key_codes.h"

namespace {

namespace hl = con::headless;

// Keys typed at time 0, each stamped (AtTime stamps only the first).
hl::Script TypedAhead(hl::Script keys) {
  for (hl::Key& k : keys) k.at = 0;
  return keys;
}

TEST(Pause, KeysTypedBeforeAPauseShowsAreDroppedAndTheNextKeyAnswersIt) {
  const std::vector<std::pair<const char*, std::function<void()>>> pauses = {
      {"a message", [] { common::ShowMessageAndWait("The file could not be written."); }},
      {"a read warning", [] { common::ShowWarningLines({{"line 3: \"abc\" is not a number, read as 0"}}); }},
      {"the wait alone", [] { common::WaitForAnyKey(); }},
  };
  for (const auto& [name, pause] : pauses) {
    SCOPED_TRACE(name);
    // "q" and a name typed while the run went on, then Escape for the pause
    // and "m" for the menu after it.
    hl::Start(TypedAhead(hl::Text("qname.dat")) + hl::Keys({con::key::kEscape}) + hl::Text("m"));
    pause();
    ASSERT_EQ(hl::KeysLeft(), 1u);
    EXPECT_EQ(con::ReadKey(), 'm');
  }
}

TEST(Pause, AnExtendedKeyAnswersThePauseWhole) {
  hl::Start(TypedAhead(hl::Ext(con::key::kUp)) + hl::Ext(con::key::kDown) + hl::Text("m"));
  common::WaitForAnyKey();
  EXPECT_EQ(con::ReadKey(), 'm');
}

// A key stamped later than the pause arrives after it shows and answers it.
TEST(Pause, AKeyThatArrivesAfterThePauseShowsAnswersIt) {
  hl::Start(hl::AtTime(0, hl::Text("x")) + hl::AtTime(5000, hl::Text("y")) + hl::Text("m"));
  con::Delay(100);
  common::WaitForAnyKey();
  EXPECT_EQ(con::ReadKey(), 'm');
}

}  // namespace
