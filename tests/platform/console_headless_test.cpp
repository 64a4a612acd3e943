// The headless backend: script timing on the virtual clock, extended keys,
// the line read, tones, the end of the program, and a script that runs out.
#include <gtest/gtest.h>

#include <exception>
#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/headless.h"
#include "platform/key_codes.h"

namespace {

namespace hl = con::headless;
namespace key = con::key;

// Typed symbols of the control range and characters outside code page 437
// reach only ReadKeyOrGlyph; KeyPressed and ReadKey pass over them.
TEST(ConsoleHeadless, TypedGlyphsReachOnlyTheGlyphRead) {
  const int heart = con::key::kGlyph + 3;
  hl::Start(hl::Keys({heart, con::key::kUntypable}));
  EXPECT_FALSE(con::KeyPressed());
  EXPECT_EQ(hl::KeysLeft(), 0u);
  hl::Start(hl::Keys({heart, con::key::kUntypable, 'a', heart}));
  EXPECT_EQ(con::ReadKey(), 'a');
  EXPECT_EQ(con::ReadKeyOrGlyph(), heart);
  hl::Start(hl::Keys({heart, con::key::kUntypable}));
  EXPECT_EQ(con::ReadKeyOrGlyph(), heart);
  EXPECT_EQ(con::ReadKeyOrGlyph(), con::key::kUntypable);
}

TEST(ConsoleHeadless, KeyArrivesAtItsTime) {
  hl::Start(hl::AtTime(700, hl::Keys({key::kEscape})));
  EXPECT_FALSE(con::KeyPressed());
  con::Delay(500);
  EXPECT_FALSE(con::KeyPressed());
  con::Delay(200);
  EXPECT_TRUE(con::KeyPressed());
  EXPECT_EQ(con::ReadKey(), key::kEscape);
  EXPECT_EQ(con::Clock(), 700);
}

TEST(ConsoleHeadless, ReadKeyWaitsForALaterKeyAndKeepsTimeOrder) {
  hl::Start(hl::AtTime(700, hl::Text("a")) + hl::Text("b"));
  con::Delay(100);
  EXPECT_EQ(con::ReadKey(), 'a');
  EXPECT_EQ(con::Clock(), 700);
  EXPECT_EQ(con::ReadKey(), 'b');  // already waiting: no time passes
  EXPECT_EQ(con::Clock(), 700);
  // A key whose time has passed is read at once.
  hl::Feed(hl::AtTime(300, hl::Text("c")));
  EXPECT_EQ(con::ReadKey(), 'c');
  EXPECT_EQ(con::Clock(), 700);
}

TEST(ConsoleHeadless, ExtendedKeyGivesZeroThenItsScanCode) {
  hl::Start(hl::Ext(key::kUp) + hl::Keys({key::kEnter}));
  EXPECT_EQ(hl::KeysLeft(), 3u);
  EXPECT_EQ(con::ReadKey(), 0);
  EXPECT_TRUE(con::KeyPressed());  // the second code waits
  EXPECT_EQ(con::ReadKey(), 72);
  EXPECT_EQ(con::ReadKey(), 13);
  EXPECT_EQ(hl::KeysLeft(), 0u);
}

TEST(ConsoleHeadless, ReadKeyOnAnEmptyScriptThrowsScriptEndedWithTheScreen) {
  hl::Start(hl::Text("x"));
  con::GotoXY(3, 2);
  con::Write("Bad Entry \xE8");
  con::GotoXY(1, 12);
  con::Write("row twelve");
  con::Delay(250);
  con::ReadKey();
  try {
    con::ReadKey();
    FAIL() << "ReadKey returned on an empty script";
  } catch (const std::exception& e) {  // what a test framework reports
    EXPECT_NE(dynamic_cast<const hl::ScriptEnded*>(&e), nullptr);
    const std::string what = e.what();
    EXPECT_NE(what.find("key script ran out while a routine waited for a key"), std::string::npos)
        << what;
    EXPECT_NE(what.find("clock at 250 ms"), std::string::npos) << what;
    // The non-blank rows, numbered, cut after their last character.
    EXPECT_NE(what.find("\n 2|  Bad Entry Φ\n12|row twelve"), std::string::npos) << what;
    EXPECT_EQ(what.find(" 1|"), std::string::npos) << what;
    EXPECT_EQ(what.back(), 'e') << what;
  }
  hl::Start();
  try {
    con::ReadKey();
  } catch (const hl::ScriptEnded& e) {
    EXPECT_NE(std::string(e.what()).find("the screen: (blank)"), std::string::npos) << e.what();
  }
}

TEST(ConsoleHeadless, PollingWithoutTimeOrKeysThrowsInsteadOfHanging) {
  hl::Start();
  try {
    for (;;) {
      if (con::KeyPressed()) break;
    }
    FAIL() << "KeyPressed was true on an empty script";
  } catch (const hl::ScriptEnded& e) {
    EXPECT_NE(std::string(e.what()).find("kept asking for a key"), std::string::npos) << e.what();
  }
}

// A wait that sleeps between its polls: time passing brings a later key, and
// with the script used up the wait still ends in ScriptEnded.
TEST(ConsoleHeadless, PollingWithDelaysReachesALaterKeyOrThrows) {
  hl::Start(hl::AtTime(700, hl::Text("k")));
  while (!con::KeyPressed()) con::Delay(10);
  EXPECT_EQ(con::Clock(), 700);
  EXPECT_EQ(con::ReadKey(), 'k');
  EXPECT_THROW(
      {
        while (!con::KeyPressed()) con::Delay(10);
      },
      hl::ScriptEnded);
}

// A message that stays for a delay, then is cleared: the delay hook sees it
// on the screen with the clock at the start of the delay.
TEST(ConsoleHeadless, DelayHookShowsTheScreenDuringEachDelay) {
  hl::Start(hl::Text("k"));
  struct Shot {
    int64_t at;
    int ms;
    std::string row;
  };
  std::vector<Shot> shots;
  hl::OnDelay([&](int64_t at, int ms) { shots.push_back({at, ms, hl::RowUtf8(5).substr(0, 9)}); });
  con::Delay(100);
  con::GotoXY(1, 5);
  con::Write("Bad Entry");
  con::Delay(700);
  con::GotoXY(1, 5);
  con::ClrEol();
  con::Tone(550, 50);   // no delay hook for a tone
  EXPECT_EQ(con::ReadKey(), 'k');
  con::Delay(0);
  ASSERT_EQ(shots.size(), 3u);
  EXPECT_EQ(shots[0].at, 0);
  EXPECT_EQ(shots[0].ms, 100);
  EXPECT_EQ(shots[0].row, std::string(9, ' '));
  EXPECT_EQ(shots[1].at, 100);
  EXPECT_EQ(shots[1].ms, 700);
  EXPECT_EQ(shots[1].row, "Bad Entry");
  EXPECT_EQ(shots[2].at, 850);
  EXPECT_EQ(shots[2].row, std::string(9, ' '));
  // An empty hook removes it, and so does Start.
  hl::OnDelay({});
  con::Delay(10);
  hl::OnDelay([&](int64_t, int) { shots.push_back({}); });
  hl::Start();
  con::Delay(10);
  EXPECT_EQ(shots.size(), 3u);
}

TEST(ConsoleHeadless, PollingWithoutTimeReachesALaterKey) {
  hl::Start(hl::AtTime(2000, hl::Text("k")));
  long polls = 0;
  while (!con::KeyPressed()) ++polls;
  EXPECT_GT(polls, 0);
  EXPECT_EQ(con::Clock(), 2000);
  EXPECT_EQ(con::ReadKey(), 'k');
}

TEST(ConsoleHeadless, ReadLineEchoesAndEditsTheLine) {
  hl::Start(hl::Text("abx") + hl::Keys({key::kBackspace}) + hl::Ext(key::kLeft) + hl::Text("c") +
            hl::Keys({key::kEnter}));
  con::GotoXY(5, 3);
  EXPECT_EQ(con::ReadLine(), "abc");
  EXPECT_EQ(hl::Text(5, 3, 4), "abc ");
  EXPECT_EQ(con::WhereX(), 1);
  EXPECT_EQ(con::WhereY(), 4);
}

TEST(ConsoleHeadless, ReadLineKeepsAtMostMaxCharacters) {
  hl::Start(hl::Text("abcdef") + hl::Keys({key::kEnter}));
  EXPECT_EQ(con::ReadLine(3), "abc");
  EXPECT_EQ(hl::Text(1, 1, 4), "abc ");
}

TEST(ConsoleHeadless, ReadLineBackspaceAcrossAWrappedLine) {
  hl::Start(hl::Text("abcde") + hl::Keys({key::kBackspace, key::kBackspace, key::kEnter}));
  con::Window(1, 1, 4, 5);
  EXPECT_EQ(con::ReadLine(), "abc");
  EXPECT_EQ(hl::Text(1, 1, 4), "abc ");
  EXPECT_EQ(hl::Text(1, 2, 1), " ");
}

TEST(ConsoleHeadless, TonesAreRecordedAndTakeTheirTime) {
  hl::Start();
  con::Delay(100);
  con::Tone(550, 50);
  con::Tone(440, 20);
  ASSERT_EQ(hl::Tones().size(), 2u);
  EXPECT_EQ(hl::Tones()[0].hz, 550);
  EXPECT_EQ(hl::Tones()[0].ms, 50);
  EXPECT_EQ(hl::Tones()[0].at, 100);
  EXPECT_EQ(hl::Tones()[1].at, 150);
  EXPECT_EQ(con::Clock(), 170);
}

TEST(ConsoleHeadless, EndProgramThrowsItsExitCode) {
  hl::Start();
  try {
    con::EndProgram(7);
  } catch (const con::ProgramEnd& end) {
    EXPECT_EQ(end.code, 7);
    return;
  }
  FAIL() << "EndProgram returned";
}

TEST(ConsoleHeadless, StartResetsEverything) {
  hl::Start(hl::Text("zz"));
  con::Window(3, 3, 9, 9);
  con::TextBackground(4);
  con::ClrScr();
  con::Delay(900);
  con::Tone(100, 10);
  hl::Start(hl::Text("q"));
  EXPECT_TRUE(hl::Active());
  EXPECT_EQ(con::Clock(), 0);
  EXPECT_TRUE(hl::Tones().empty());
  EXPECT_EQ(hl::KeysLeft(), 1u);
  EXPECT_EQ(con::WindowLeft(), 1);
  EXPECT_EQ(con::CurrentAttr(), 0x07);
  EXPECT_EQ(hl::At(5, 5).attr, 0x07);
  EXPECT_EQ(con::ReadKey(), 'q');
}

TEST(ConsoleHeadless, RowsReadBackAsBytesAndUtf8) {
  hl::Start();
  con::GotoXY(1, 2);
  con::Write("\xE8=\xDB");
  EXPECT_EQ(hl::Row(2).substr(0, 3), "\xE8=\xDB");
  EXPECT_EQ(hl::Row(2).size(), 80u);
  EXPECT_EQ(hl::RowUtf8(2).substr(0, 6), "Φ=█");
  EXPECT_EQ(hl::Dump().substr(81, 6), "Φ=█");
}

}  // namespace
