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

TEST_F(EditTextField, ExtendedKeyAppendsItsScanCode) {
  Open(hl::Text("a") + hl::Ext(key::kUp) + hl::Ext(key::kF1) + hl::Keys({key::kTab, key::kEnter}));
  std::string result;
  common::EditTextField(0, result);
  EXPECT_EQ(result, "aH;");  // Up is 72 'H', F1 59 ';'; Tab is ignored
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
