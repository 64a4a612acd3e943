// The answers that Escape may refuse: a typed line (echo, Backspace, the
// limit, Enter and Ctrl-Enter, extended keys passed over, Escape) and a Y/N
// key.
#include "common/line_entry.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/console.h"
#include "platform/headless.h"
#include "platform/key_codes.h"

namespace {

namespace hl = con::headless;
namespace key = con::key;

// Feeds scripted keys to the two entry functions on the headless console and compares the answer,
// the screen and the keys left over. Each script gets an extra '#' at its end that must stay
// unread, which proves that a call stops at its own last key. In the limit case six letters are
// typed with a maximum of 4: E and F are dropped, and Enter is still taken.
TEST(ReadLineOrEscape, Table) {
  const struct {
    const char* name;
    hl::Script keys;
    int max;
    bool answered;
    std::string line;
    std::string shown;  // columns 1-12 of row 3
  } cases[] = {
      {"a name", hl::Text("OUT.DAT") + hl::Keys({key::kEnter}), 80, true, "OUT.DAT", "OUT.DAT     "},
      {"Ctrl-Enter ends it too", hl::Text("A") + hl::Keys({key::kCtrlEnter}), 80, true, "A", "A           "},
      {"empty", hl::Keys({key::kEnter}), 80, true, "", "            "},
      {"backspace", hl::Text("ABC") + hl::Keys({key::kBackspace}) + hl::Text("D") + hl::Keys({key::kEnter}), 80, true,
       "ABD", "ABD         "},
      {"the limit", hl::Text("ABCDEF") + hl::Keys({key::kEnter}), 4, true, "ABCD", "ABCD        "},
      {"extended keys passed over", hl::Text("A") + hl::Ext(key::kLeft) + hl::Text("B") + hl::Keys({key::kEnter}), 80,
       true, "AB", "AB          "},
      {"Escape", hl::Text("ABC") + hl::Keys({key::kEscape}), 80, false, "kept", "ABC         "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    hl::Start(c.keys + hl::Keys({'#'}));
    con::GotoXY(1, 3);
    // A value that no script types: Escape must leave it alone, while an empty answer must replace
    // it with "".
    std::string line = "kept";
    EXPECT_EQ(common::ReadLineOrEscape(c.max, line), c.answered);
    EXPECT_EQ(line, c.line);
    EXPECT_EQ(hl::Text(1, 3, 12), c.shown);
    EXPECT_EQ(hl::KeysLeft(), 1u);
    // The entry starts in row 3, so Enter puts the cursor in row 4 and Escape leaves it in row 3.
    EXPECT_EQ(hl::CursorY(), c.answered ? 4 : 3) << "Enter ends the line";
  }
}

// Keys that are no answer are passed over: "xY" uses up both keys and gives yes.
TEST(ReadYesNoOrEscape, Table) {
  const struct {
    hl::Script keys;
    bool answered, yes;
  } cases[] = {
      {hl::Text("xY"), true, true},
      {hl::Text("y"), true, true},
      {hl::Text("qN"), true, false},
      {hl::Text("n"), true, false},
      {hl::Ext(21) + hl::Text("n"), true, false},  // Alt-Y's scan code is no answer
      {hl::Text("z") + hl::Keys({key::kEscape}), false, false},
  };
  for (const auto& c : cases) {
    hl::Start(c.keys + hl::Keys({'#'}));
    // Both N and Escape end with false here, so only the return value tells a refusal from a no.
    bool yes = false;
    EXPECT_EQ(common::ReadYesNoOrEscape(yes), c.answered);
    EXPECT_EQ(yes, c.yes);
    EXPECT_EQ(hl::KeysLeft(), 1u);
  }
}

}  // namespace
