// Screen, window and prompt routines on the headless console.
#include "common/screen.h"

#include <gtest/gtest.h>

#include <array>

#include "platform/console.h"
#include "platform/headless.h"

namespace {

namespace hl = con::headless;
namespace key = con::key;
using common::WindowRect;

TEST(SelectWindow, MakesTheTableEntryTheWindowWithoutClearing) {
  hl::Start();
  con::Write("keep");
  constexpr std::array<WindowRect, 3> table = {{{1, 1, 80, 25}, {2, 3, 79, 20}, {15, 23, 77, 25}}};
  common::SelectWindow(table, 2);
  EXPECT_EQ(con::WindowLeft(), 15);
  EXPECT_EQ(con::WindowTop(), 23);
  EXPECT_EQ(con::WindowRight(), 77);
  EXPECT_EQ(con::WindowBottom(), 25);
  EXPECT_EQ(hl::CursorX(), 15);
  EXPECT_EQ(hl::CursorY(), 23);
  EXPECT_EQ(hl::Text(1, 1, 4), "keep");
  common::SelectWindow(table, 1);
  EXPECT_EQ(con::WindowLeft(), 2);
  EXPECT_EQ(con::WindowBottom(), 20);
}

TEST(WriteHotLabel, FirstLetterInTheFirstColourRestInTheRest) {
  hl::Start();
  con::TextBackground(common::kBlue);
  con::GotoXY(3, 2);
  common::WriteHotLabel("Fourier transform", common::kLightGreen, common::kLightGrey);
  EXPECT_EQ(hl::Text(3, 2, 17), "Fourier transform");
  EXPECT_EQ(hl::At(3, 2).attr, 0x1A);  // light green on blue
  for (int x = 4; x <= 19; ++x) EXPECT_EQ(hl::At(x, 2).attr, 0x17) << x;
  EXPECT_EQ(con::CurrentAttr(), 0x17);  // left at the rest colour, background kept
  con::Write('z');
  EXPECT_EQ(hl::At(20, 2).attr, 0x17);
}

TEST(WriteHotLabel, DarkColoursStayDarkDespiteHighIntensity) {
  hl::Start();
  common::WriteHotLabel("Quit", common::kRed, common::kBlue);
  EXPECT_EQ(hl::At(1, 1).Foreground(), common::kRed);
  EXPECT_EQ(hl::At(2, 1).Foreground(), common::kBlue);
}

TEST(WriteHotLabel, CutsTheLabelToFortyCharacters) {
  hl::Start();
  std::string label = "A" + std::string(38, 'b') + "CDEFG";  // 44 characters
  common::WriteHotLabel(label, common::kYellow, common::kWhite);
  EXPECT_EQ(hl::Text(1, 1, 41), label.substr(0, 40) + " ");
  EXPECT_EQ(con::WhereX(), 41);
}

TEST(ShowEscHint, WritesTheHintAtColumnEightRow24OfTheWindow) {
  hl::Start();
  con::Window(2, 1, 79, 25);
  common::ShowEscHint();
  const std::string hint = "[ESC] To Exit Program";
  EXPECT_EQ(hl::Text(9, 24, static_cast<int>(hint.size())), hint);
  for (int x = 9; x < 9 + static_cast<int>(hint.size()); ++x) {
    EXPECT_EQ(hl::At(x, 24).attr, 0x13) << x;  // cyan on blue
  }
  EXPECT_EQ(hl::At(8, 24).attr, 0x07);  // nothing cleared around it
  con::Write("next");
  EXPECT_EQ(hl::At(30, 24).attr, 0x1E);  // yellow on blue after it
  EXPECT_EQ(hl::Text(30, 24, 4), "next");
}

struct PauseCase {
  const char* name;
  int n;
  hl::Script script;
  int64_t returnsAt;
  size_t keysLeft;
};

TEST(PauseOrKey, WaitsInHalfSecondStepsUntilAKey) {
  const PauseCase cases[] = {
      {"no key: three steps", 3, {}, 1500, 0},
      {"key in the first step", 3, hl::AtTime(200, hl::Keys({key::kEscape})), 500, 0},
      {"key in the second step", 3, hl::AtTime(700, hl::Keys({'x'})), 1000, 0},
      {"key after the pause stays", 3, hl::AtTime(1600, hl::Keys({'x'})), 1500, 1},
      {"a waiting key still costs one step", 3, hl::Keys({'x'}), 500, 0},
      {"n = 0 waits one step", 0, {}, 500, 0},
      {"an extended key is dropped with its scan code", 3, hl::AtTime(100, hl::Ext(key::kDown)), 500, 0},
      {"only one of two keys is dropped", 2, hl::Keys({'a', 'b'}), 500, 1},
  };
  for (const auto& c : cases) {
    hl::Start(c.script);
    common::PauseOrKey(c.n);
    EXPECT_EQ(con::Clock(), c.returnsAt) << c.name;
    EXPECT_EQ(hl::KeysLeft(), c.keysLeft) << c.name;
  }
  // The key after an arrow that ended a pause is the next one read, not the
  // arrow's scan code ("P" for Down).
  hl::Start(hl::AtTime(100, hl::Ext(key::kDown) + hl::Keys({'x'})));
  common::PauseOrKey(3);
  EXPECT_EQ(con::ReadKey(), 'x');
}

// A message in a window of 20 columns: light red from the window's second
// row, broken at blanks to 17 columns (a longer word cut), then the key line
// in white; a key (both codes of an extended one) ends it and clears the
// window.
TEST(ShowMessageAndWait, BreaksAtBlanksAndWaitsForAKey) {
  hl::Start();
  con::Window(11, 5, 30, 14);
  EXPECT_THROW(common::ShowMessageAndWait("The file A.DAT could not be written averyveryverylongword end"),
               hl::ScriptEnded);
  EXPECT_EQ(hl::Text(11, 5, 20), std::string(20, ' '));
  const char* rows[] = {" The file A.DAT", " could not be", " written", " averyveryverylong", " word end"};
  for (int i = 0; i < 5; ++i) {
    std::string want = rows[i];
    want.resize(20, ' ');
    EXPECT_EQ(hl::Text(11, 6 + i, 20), want) << i;
    EXPECT_EQ(hl::At(12, 6 + i).Foreground(), common::kLightRed) << i;
  }
  EXPECT_EQ(hl::Text(11, 12, 20), " < Hit any key to co");
  EXPECT_EQ(hl::At(12, 12).Foreground(), common::kWhite);
  hl::Start(hl::Ext(key::kDown) + hl::Keys({'x'}));
  con::Window(11, 5, 30, 14);
  common::ShowMessageAndWait("Short");
  EXPECT_EQ(hl::KeysLeft(), 1u) << "the arrow's scan code went with it";
  EXPECT_EQ(hl::Text(11, 6, 20), std::string(20, ' ')) << "cleared after the key";
}

TEST(StripSpaces, RemovesEverySpace) {
  struct Case {
    const char* in;
    const char* out;
  };
  const Case cases[] = {
      {"", ""},
      {"PHI.DAT", "PHI.DAT"},
      {" PHI.DAT", "PHI.DAT"},
      {"   PHI.DAT", "PHI.DAT"},
      {"PHI .DAT", "PHI.DAT"},
      {"P H  I.DAT", "PHI.DAT"},
      {"PHI.DAT  ", "PHI.DAT"},
      {"  a b  ", "ab"},
      {"    ", ""},
      {"a\tb", "a\tb"},  // only spaces go
  };
  for (const auto& c : cases) EXPECT_EQ(common::StripSpaces(c.in), c.out) << '"' << c.in << '"';
}

class EditTextField : public ::testing::Test {
 protected:
  // The field's window, as the callers set it up.
  void Open(hl::Script keys) {
    hl::Start(std::move(keys));
    con::Window(20, 10, 60, 10);
    con::TextBackground(common::kRed);
    con::TextColor(common::kWhite);
    con::ClrScr();
  }
};

TEST_F(EditTextField, TypingAfterTheFirstKeyAndEnter) {
  Open(hl::Text("HI.DAT") + hl::Keys({key::kEnter}));
  std::string result = "OLD";
  common::EditTextField('P', result);
  EXPECT_EQ(result, "PHI.DAT");
  EXPECT_EQ(hl::Text(20, 10, 8), "PHI.DAT ");
  EXPECT_EQ(hl::At(20, 10).attr, 0x4F);
  EXPECT_EQ(hl::KeysLeft(), 0u);
}

TEST_F(EditTextField, FirstKeyZeroStartsEmpty) {
  Open(hl::Text("ab") + hl::Keys({key::kEnter}));
  std::string result;
  common::EditTextField(0, result);
  EXPECT_EQ(result, "ab");
  EXPECT_EQ(hl::Text(20, 10, 3), "ab ");
}

TEST_F(EditTextField, BackspaceDeletesAndOnAnEmptyTextDoesNothing) {
  Open(hl::Keys({key::kBackspace, key::kBackspace, 'x', 'y', key::kBackspace, 'z', key::kEnter}));
  std::string result = "OLD";
  common::EditTextField('a', result);
  EXPECT_EQ(result, "xz");
  EXPECT_EQ(hl::Text(20, 10, 3), "xz ");
  EXPECT_EQ(hl::Text(19, 10, 1), " ");
  EXPECT_EQ(hl::At(22, 10).attr, 0x4F);  // the erased cell keeps the field's colours
}

TEST_F(EditTextField, SpacesAreNotStored) {
  // A space typed is no character of the field; a first key of space is
  // dropped at Enter.
  Open(hl::Text("MY FILE.DAT") + hl::Keys({key::kEnter}));
  std::string result;
  common::EditTextField(' ', result);
  EXPECT_EQ(result, "MYFILE.DAT");
}

TEST_F(EditTextField, EscapeLeavesThePreviousValue) {
  Open(hl::Text("NEW.DAT") + hl::Keys({key::kEscape}));
  std::string result = "OLD.DAT";
  common::EditTextField('X', result);
  EXPECT_EQ(result, "OLD.DAT");
}

// The keys that edit inside the text, as a table: each case types "abc"
// into an empty field (20, 10)-(60, 10), then its keys. The screen and the
// cursor are read where the key script runs out (the field still waits for
// a key), then the same keys end with Enter and the result is read.
TEST_F(EditTextField, KeysEditAtTheCursor) {
  struct Case {
    const char* name;
    hl::Script keys;
    const char* text;
    int cursor;  // index in the text before Enter
  };
  const Case cases[] = {
      {"Left, then a character goes in before the last",
       hl::Ext(key::kLeft) + hl::Text("X"), "abXc", 3},
      {"Left twice and Right once", hl::Ext(key::kLeft) + hl::Ext(key::kLeft) +
                                        hl::Ext(key::kRight) + hl::Text("X"), "abXc", 3},
      {"Home, then a character goes in first", hl::Ext(key::kHome) + hl::Text("X"), "Xabc", 1},
      {"Home then End goes back to the end",
       hl::Ext(key::kHome) + hl::Ext(key::kEnd) + hl::Text("X"), "abcX", 4},
      {"Left at the start stays there",
       hl::Ext(key::kHome) + hl::Ext(key::kLeft) + hl::Text("X"), "Xabc", 1},
      {"Right at the end stays there", hl::Ext(key::kRight) + hl::Text("X"), "abcX", 4},
      {"Delete removes the character under the cursor",
       hl::Ext(key::kHome) + hl::Ext(key::kDel), "bc", 0},
      {"Delete in the middle", hl::Ext(key::kLeft) + hl::Ext(key::kLeft) + hl::Ext(key::kDel),
       "ac", 1},
      {"Delete at the end does nothing", hl::Ext(key::kDel), "abc", 3},
      {"Backspace removes the character before the cursor",
       hl::Ext(key::kLeft) + hl::Keys({key::kBackspace}), "ac", 1},
      {"Backspace at the start does nothing",
       hl::Ext(key::kHome) + hl::Keys({key::kBackspace}), "abc", 0},
      {"other extended keys do nothing",
       hl::Ext(key::kUp) + hl::Ext(key::kDown) + hl::Ext(key::kPgUp) + hl::Ext(key::kPgDn) +
           hl::Ext(key::kF1) + hl::Ext(key::kF2) + hl::Ext(key::kF3) + hl::Ext(key::kIns) +
           hl::Ext(key::kCtrlHome) + hl::Ext(key::kCtrlEnd) + hl::Keys({key::kTab}),
       "abc", 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Open(hl::Text("abc") + c.keys);
    std::string result = "OLD";
    EXPECT_THROW(common::EditTextField(0, result), hl::ScriptEnded);
    const std::string text = c.text;
    EXPECT_EQ(hl::Text(20, 10, static_cast<int>(text.size()) + 2), text + "  ");
    EXPECT_EQ(hl::CursorX(), 20 + c.cursor);
    EXPECT_EQ(hl::CursorY(), 10);
    EXPECT_EQ(result, "OLD");
    Open(hl::Text("abc") + c.keys + hl::Keys({key::kEnter}));
    common::EditTextField(0, result);
    EXPECT_EQ(result, text);
    EXPECT_EQ(hl::KeysLeft(), 0u);
  }
}

// A full field takes no more characters at the cursor either.
TEST_F(EditTextField, FullTextTakesNothingAtTheCursor) {
  Open(hl::Text(std::string(80, 'q')) + hl::Ext(key::kHome) + hl::Text("X") +
       hl::Keys({key::kEnter}));
  std::string result;
  common::EditTextField(0, result);
  EXPECT_EQ(result, std::string(80, 'q'));
}

// What the field showed before it opened goes: the text typed is all that
// shows, in the field's colours.
TEST_F(EditTextField, OpensClearOfTheNameShownBefore) {
  Open({});
  con::Write("OLDNAME.PRM");
  con::Window(20, 10, 60, 10);
  std::string result;
  EXPECT_THROW(common::EditTextField('n', result), hl::ScriptEnded);
  EXPECT_EQ(hl::Text(20, 10, 41), "n" + std::string(40, ' '));
  EXPECT_EQ(hl::At(25, 10).attr, 0x4F);
}

// A text longer than its window: the window shows whole rows of it (one
// column at a time in a window of one row), the cursor always in sight; the
// bottom right cell, which the console cannot fill without scrolling, holds
// no character. A 4 x 3 window shows 11 characters, a 5 x 1 window 4.
TEST_F(EditTextField, LongTextScrollsToKeepTheCursorInSight) {
  struct Case {
    const char* name;
    int width, height;
    hl::Script keys;
    const char* shown;  // the window's rows, joined
    int cursorX, cursorY;
  };
  const hl::Script fifteen = hl::Text("abcdefghijklmno");
  const hl::Script seven = hl::Text("abcdefg");
  hl::Script elevenRight;
  for (int i = 0; i < 11; ++i) elevenRight = elevenRight + hl::Ext(key::kRight);
  const Case cases[] = {
      {"typed past the end", 4, 3, fifteen, "efghijklmno ", 4, 3},
      {"Home shows the start", 4, 3, fifteen + hl::Ext(key::kHome), "abcdefghijk ", 1, 1},
      {"Right onto the hidden cell scrolls a row", 4, 3,
       fifteen + hl::Ext(key::kHome) + elevenRight, "efghijklmno ", 4, 2},
      {"Backspace at the first shown character scrolls back", 4, 3,
       fifteen + hl::Keys({key::kBackspace, key::kBackspace, key::kBackspace, key::kBackspace,
                           key::kBackspace, key::kBackspace, key::kBackspace, key::kBackspace,
                           key::kBackspace, key::kBackspace, key::kBackspace, key::kBackspace}),
       "abc         ", 4, 1},
      {"one row, typed past the end", 5, 1, seven, "defg ", 5, 1},
      {"one row, Home", 5, 1, seven + hl::Ext(key::kHome), "abcd ", 1, 1},
      {"one row, Home, then End", 5, 1, seven + hl::Ext(key::kHome) + hl::Ext(key::kEnd),
       "defg ", 5, 1},
      {"one row, Left to the first character shown keeps the view", 5, 1,
       seven + hl::Ext(key::kLeft) + hl::Ext(key::kLeft) + hl::Ext(key::kLeft) +
           hl::Ext(key::kLeft),
       "defg ", 1, 1},
      {"one row, Left past it scrolls one column", 5, 1,
       seven + hl::Ext(key::kLeft) + hl::Ext(key::kLeft) + hl::Ext(key::kLeft) +
           hl::Ext(key::kLeft) + hl::Ext(key::kLeft),
       "cdef ", 1, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    hl::Start(c.keys);
    con::Window(1, 1, c.width, c.height);
    std::string result;
    EXPECT_THROW(common::EditTextField(0, result), hl::ScriptEnded);
    std::string shown;
    for (int y = 1; y <= c.height; ++y) shown += hl::Text(1, y, c.width);
    EXPECT_EQ(shown, c.shown);
    EXPECT_EQ(hl::CursorX(), c.cursorX);
    EXPECT_EQ(hl::CursorY(), c.cursorY);
  }
}

TEST_F(EditTextField, KeepsAtMostEightyCharacters) {
  Open(hl::Text(std::string(85, 'q')) + hl::Keys({key::kEnter}));
  std::string result;
  common::EditTextField(0, result);
  EXPECT_EQ(result, std::string(80, 'q'));
}

TEST_F(EditTextField, BackspaceAfterTheTextWrappedStepsBackToTheLineAbove) {
  hl::Start(hl::Text("abcde") + hl::Keys({key::kBackspace, key::kBackspace, key::kEnter}));
  con::Window(1, 1, 4, 3);
  std::string result;
  common::EditTextField(0, result);
  EXPECT_EQ(result, "abc");
  EXPECT_EQ(hl::Text(1, 1, 4), "abc ");
  EXPECT_EQ(hl::Text(1, 2, 1), " ");
}

}  // namespace
