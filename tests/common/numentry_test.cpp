// Numeric field entry on the headless console: key scripts in, results, the
// screen and the virtual clock out.
#include "common/numentry.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/console.h"
#include "platform/headless.h"

namespace {

using con::headless::AtTime;
using con::headless::Ext;
using con::headless::Keys;
using con::headless::Script;
using con::headless::Text;
using con::key::kBackspace;
using con::key::kEnter;
using con::key::kExtended;

constexpr int kX = 10;  // the field starts at column 10, row 5
constexpr int kY = 5;

void StartAtField(const Script& keys) {
  con::headless::Start(keys);
  con::GotoXY(kX, kY);
}

std::string FieldText(int length) { return con::headless::Text(kX, kY, length); }

// The keys of a new try, typed while "Bad Entry" shows (keys already waiting
// when a text fails are dropped with it).
Script Retry(Script keys, int64_t at = 100) { return AtTime(at, std::move(keys)); }

struct EntryCase {
  const char* name;
  Script keys;
  int maxChars;
  bool required;
  double result;     // expected result (the default is -1)
  int badEntries;    // each one takes 700 ms of the clock
  const char* shown; // the field's first 12 columns at the end
};

TEST(EnterNumber, KeySequences) {
  const EntryCase cases[] = {
      {"exponent", Text("1e3") + Keys({kEnter}), 10, false, 1000, 0, "1e3         "},
      {"negative fraction", Text("-.5") + Keys({kEnter}), 10, false, -0.5, 0, "-.5         "},
      {"plus sign and point", Text("+5.") + Keys({kEnter}), 10, true, 5, 0, "+5.         "},
      {"empty optional keeps default", Keys({kEnter}), 10, false, -1, 0, "            "},
      {"full field ends without Enter", Text("12345"), 5, false, 12345, 0, "12345       "},
      {"exponent without digits", Text("1E") + Keys({kEnter}) + Retry(Text("2") + Keys({kEnter})),
       10, false, 2, 1, "2           "},
      {"two signs", Text("+-1") + Keys({kEnter}) + Retry(Text("3") + Keys({kEnter})), 10, false,
       3, 1, "3           "},
      {"empty required",
       Keys({kEnter}) + Retry(Keys({kEnter})) + Retry(Text("4") + Keys({kEnter}), 800), 10, true,
       4, 2, "4           "},
      {"failure then empty optional gives 0", Text("--") + Keys({kEnter}) + Retry(Keys({kEnter})),
       10, false, 0, 1, "            "},
      {"backspace at start does nothing", Keys({kBackspace, kBackspace}) + Text("7") + Keys({kEnter}), 10, true,
       7, 0, "7           "},
      {"backspace removes the last", Text("12") + Keys({kBackspace}) + Text("3") + Keys({kEnter}), 10,
       true, 13, 0, "13          "},
      {"other keys ignored", Text("a1 x") + Ext(con::key::kUp) + Keys({kEnter}), 10, true, 1,
       0, "1           "},
      // An extended key whose scan code is an accepted character: the code
      // counts as that character.
      {"scan code read as a key", Keys({kExtended, '5', kEnter}), 10, true, 5, 0, "5           "},
      {"full field that fails", Text("1..") + Retry(Text("9") + Keys({kEnter})), 3, true, 9, 1,
       "9           "},
      {"missing digits count as 0", Text("E5") + Keys({kEnter}), 10, true, 0, 0, "E5          "},
      {"beyond double", Text("1e400") + Keys({kEnter}) + Retry(Text("6") + Keys({kEnter})), 10,
       true, 6, 1, "6           "},
  };
  for (const EntryCase& c : cases) {
    SCOPED_TRACE(c.name);
    StartAtField(c.keys + Keys({'#'}));  // a last key that must stay unread
    double result = -1;
    common::EnterNumber(c.maxChars, c.required, result);
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(con::Clock(), 700 * c.badEntries);
    EXPECT_EQ(FieldText(12), c.shown);
    EXPECT_EQ(con::headless::KeysLeft(), 1u);
  }
}

// The form that Escape leaves: Escape at any point gives false with the
// caller's value; an empty optional answer keeps the caller's value, also
// after a Bad Entry; everything else as EnterNumber.
TEST(EnterNumberOrEscape, EscapeAndTheDefaultAfterABadEntry) {
  const struct {
    const char* name;
    Script keys;
    bool required;
    bool answered;
    double result;  // the default is -1
  } cases[] = {
      {"Escape at once", Keys({con::key::kEscape}), false, false, -1},
      {"Escape after typing", Text("12") + Keys({con::key::kEscape}), true, false, -1},
      {"Escape after a Bad Entry", Text("--") + Keys({kEnter}) + Retry(Keys({con::key::kEscape})), false, false, -1},
      {"failure then empty optional keeps the default", Text("--") + Keys({kEnter}) + Retry(Keys({kEnter})), false,
       true, -1},
      {"an answer", Text("2.5") + Keys({kEnter}), true, true, 2.5},
      {"empty required asked again", Keys({kEnter}) + Retry(Text("4") + Keys({kEnter})), true, true, 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    StartAtField(c.keys + Keys({'#'}));
    double result = -1;
    EXPECT_EQ(common::EnterNumberOrEscape(10, c.required, result), c.answered);
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(con::headless::KeysLeft(), 1u);
    num::Real48 r48 = -1.0L;
    StartAtField(c.keys + Keys({'#'}));
    EXPECT_EQ(common::EnterNumberOrEscape(10, c.required, r48), c.answered);
    EXPECT_EQ(r48.v, c.result);
  }
  // The plain form takes no Escape: the key is passed over.
  StartAtField(Keys({con::key::kEscape}) + Text("3") + Keys({kEnter}));
  double result = -1;
  common::EnterNumber(10, true, result);
  EXPECT_EQ(result, 3);
}

TEST(EnterNumber, CursorStaysAfterTheText) {
  StartAtField(Text("2.5") + Keys({kEnter}));
  double result = 0;
  common::EnterNumber(20, true, result);
  EXPECT_EQ(result, 2.5);
  EXPECT_EQ(con::headless::CursorX(), kX + 3);
  EXPECT_EQ(con::headless::CursorY(), kY);
}

TEST(EnterNumber, BadEntryBlanksNineColumnsAndKeepsTheTail) {
  // Twelve characters that do not convert; the blanks cover the first nine,
  // the last three stay until new typing covers them.
  StartAtField(Text("1.2.3.4.5.6.") + Keys({kEnter}) + Retry(Text("5") + Keys({kEnter})));
  double result = -1;
  common::EnterNumber(20, true, result);
  EXPECT_EQ(result, 5);
  EXPECT_EQ(FieldText(14), "5        .6.  ");
  EXPECT_EQ(con::headless::CursorX(), kX + 1);
  EXPECT_EQ(con::Clock(), 700);
}

TEST(EnterNumber, BadEntryWaitsSevenHundredMillisecondsBeforeTheRetry) {
  // A key that arrives at 500 ms is read only after the message's 700 ms.
  double result = -1;
  StartAtField(Text("+") + Keys({kEnter}) + con::headless::AtTime(500, Text("8")) +
               Keys({kEnter}));
  common::EnterNumber(10, true, result);
  EXPECT_EQ(result, 8);
  EXPECT_EQ(con::Clock(), 700);
}

TEST(EnterNumber, ColoursAreThoseOfTheCall) {
  con::headless::Start(Text("1E") + Keys({kEnter}) + Retry(Text("1") + Keys({kEnter})));
  con::GotoXY(kX, kY);
  con::TextColor(14);
  con::TextBackground(1);
  double result = 0;
  common::EnterNumber(10, true, result);
  for (int i = 0; i < 9; ++i) EXPECT_EQ(con::headless::At(kX + i, kY).attr, 0x1E) << i;
}

TEST(EnterNumber, Real48RoundsAndRefusesValuesBeyondItsRange) {
  struct Case {
    const char* name;
    Script keys;
    double result;
    int badEntries;
  };
  const Case cases[] = {
      {"0.1 rounds to 40 bits", Text("0.1") + Keys({kEnter}), num::RoundToReal48(0.1L), 0},
      {"largest magnitude accepted", Text("1.7e38") + Keys({kEnter}), num::RoundToReal48(1.7e38L),
       0},
      {"beyond the range is a bad entry", Text("2e38") + Keys({kEnter}) +
       Retry(Text("3") + Keys({kEnter})), 3, 1},
      {"negative beyond the range", Text("-1e39") + Keys({kEnter}) +
       Retry(Text("-3") + Keys({kEnter})), -3, 1},
      {"beyond, then empty optional gives 0", Text("1e300") + Keys({kEnter}) +
       Retry(Keys({kEnter})), 0, 1},
      {"too small becomes 0", Text("1e-40") + Keys({kEnter}), 0, 0},
      {"empty optional keeps default", Keys({kEnter}), -1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StartAtField(c.keys);
    num::Real48 result = -1.0L;
    common::EnterNumber(10, false, result);
    EXPECT_EQ(result.v, c.result);
    EXPECT_EQ(con::Clock(), 700 * c.badEntries);
    EXPECT_EQ(con::headless::KeysLeft(), 0u);
  }
}

// A paste into the field: the first 20 characters fail, the rest of the
// paste (waiting already) goes with them, so "Bad Entry" shows once and the
// next key typed is the new try.
TEST(EnterNumber, PasteIntoTheFieldGivesOneBadEntry) {
  std::string paste;
  while (paste.size() < 3000) paste += "1e1e-";
  int messages = 0;
  StartAtField(Text(paste) + Keys({kEnter}) + Retry(Text("2") + Keys({kEnter}), 5000) +
               Keys({'#'}));
  con::headless::OnDelay([&](int64_t, int) {
    ++messages;
    EXPECT_EQ(FieldText(9), "Bad Entry");
  });
  double result = -1;
  common::EnterNumber(20, true, result);
  EXPECT_EQ(result, 2);
  EXPECT_EQ(messages, 1);
  EXPECT_EQ(con::Clock(), 5000);
  EXPECT_EQ(con::headless::KeysLeft(), 1u);  // the key after the answer stays
}

}  // namespace
