// The table from terminal key sequences to DOS key codes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/console_keys.h"
#include "platform/key_codes.h"

namespace {

using con::keys::DecodeKeys;
using Codes = std::vector<int>;

struct KeyCase {
  const char* name;
  std::string bytes;
  Codes codes;
};

TEST(ConsoleKeys, Table) {
  const KeyCase cases[] = {
      {"Up, xterm", "\x1b[A", {0, 72}},
      {"Down, xterm", "\x1b[B", {0, 80}},
      {"Right, xterm", "\x1b[C", {0, 77}},
      {"Left, xterm", "\x1b[D", {0, 75}},
      {"Up, application mode", "\x1bOA", {0, 72}},
      {"Left, application mode", "\x1bOD", {0, 75}},
      {"Shift-Up counts as Up", "\x1b[1;2A", {0, 72}},
      {"F1, xterm", "\x1bOP", {0, 59}},
      {"F2, xterm", "\x1bOQ", {0, 60}},
      {"F3, xterm", "\x1bOR", {0, 61}},
      {"F1, VT", "\x1b[11~", {0, 59}},
      {"F2, VT", "\x1b[12~", {0, 60}},
      {"F3, VT", "\x1b[13~", {0, 61}},
      {"F1, Linux console", "\x1b[[A", {0, 59}},
      {"F2, Linux console", "\x1b[[B", {0, 60}},
      {"F3, Linux console", "\x1b[[C", {0, 61}},
      {"Home", "\x1b[H", {0, 71}},
      {"Home, SS3", "\x1bOH", {0, 71}},
      {"Home, VT", "\x1b[1~", {0, 71}},
      {"Home, rxvt", "\x1b[7~", {0, 71}},
      {"End", "\x1b[F", {0, 79}},
      {"End, VT", "\x1b[4~", {0, 79}},
      {"End, rxvt", "\x1b[8~", {0, 79}},
      {"Ins", "\x1b[2~", {0, 82}},
      {"Del", "\x1b[3~", {0, 83}},
      {"PgUp", "\x1b[5~", {0, 73}},
      {"PgDn", "\x1b[6~", {0, 81}},
      {"Ctrl-Home", "\x1b[1;5H", {0, 119}},
      {"Ctrl-End", "\x1b[1;5F", {0, 117}},
      {"Ctrl-Home, rxvt", "\x1b[7^", {0, 119}},
      {"Ctrl-End, rxvt", "\x1b[8^", {0, 117}},
      {"Enter", "\r", {13}},
      {"Ctrl-J", "\n", {10}},
      {"Ctrl-Enter, modifyOtherKeys", "\x1b[27;5;13~", {10}},
      {"Ctrl-Enter, CSI u", "\x1b[13;5u", {10}},
      {"Shift-Enter stays Enter", "\x1b[27;2;13~", {13}},
      {"Alt-x, modifyOtherKeys, is ignored", "\x1b[27;3;120~q", {'q'}},
      {"lone Escape", "\x1b", {27}},
      {"two Escapes", "\x1b\x1b", {27, 27}},
      {"Alt-n: ESC and a letter in one read", "\x1bn", {}},
      {"Alt-x then a key", "\x1bxq", {'q'}},
      {"Alt with a UTF-8 letter", "\x1b\xc3\xbcq", {'q'}},
      {"Alt-Enter", "\x1b\r", {}},
      {"Escape then an arrow", "\x1b\x1b[A", {27, 0, 72}},
      {"DEL is Backspace", "\x7f", {8}},
      {"BS is Backspace", "\x08", {8}},
      {"Tab", "\t", {9}},
      {"Ctrl-S", "\x13", {19}},
      {"Ctrl-C", "\x03", {3}},
      {"letters", "aZ~", {'a', 'Z', '~'}},
      {"UTF-8 letter to code page 437", "\xc3\xbc", {129}},
      {"euro sign has no place in code page 437", "\xe2\x82\xac" "a",
       {con::key::kUntypable, 'a'}},
      {"a byte that is no UTF-8", "\xff" "a", {con::key::kUntypable, 'a'}},
      {"unknown CSI sequence is dropped", "\x1b[99~x", {'x'}},
      {"focus report is dropped", "\x1b[I\x1b[O", {}},
      {"the device attributes are a report, no key", "\x1b[?1;2cq",
       {con::keys::kDeviceAttributesReport, 'q'}},
      {"the keyboard protocol's flags are a report", "\x1b[?0uq",
       {con::keys::kKeyboardFlagsReport, 'q'}},
      {"the sixel geometry is a report with its width and height", "\x1b[?2;0;800;480Sq",
       {con::keys::kSixelGeometryReport, 800, 480, 'q'}},
      {"a sixel geometry that failed is dropped", "\x1b[?2;3;0Sq", {'q'}},
      {"another item of the graphics attributes is dropped", "\x1b[?1;0;256Sq", {'q'}},
      {"another private CSI is dropped", "\x1b[?25hq", {'q'}},
      {"keys in a row", "\x1b[Aa\x1bOP\r", {0, 72, 'a', 0, 59, 13}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DecodeKeys(c.bytes), c.codes) << c.name;
  }
}

// The keys as a terminal speaking kitty's keyboard protocol sends them in
// its disambiguating mode (written out from the protocol's description).
TEST(ConsoleKeys, KittyKeyboardProtocol) {
  const KeyCase cases[] = {
      {"Escape", "\x1b[27u", {27}},
      {"Ctrl-Enter", "\x1b[13;5u", {10}},
      {"Ctrl-J", "\x1b[106;5u", {10}},
      {"Ctrl-C is the break key", "\x1b[99;5u", {3}},
      {"Ctrl-Shift-C too", "\x1b[99;6u", {3}},
      {"Ctrl-C with Num Lock on", "\x1b[99;133u", {3}},
      {"Ctrl-S", "\x1b[115;5u", {19}},
      {"Ctrl-Y", "\x1b[121;5u", {25}},
      {"Ctrl-N", "\x1b[110;5u", {14}},
      {"Ctrl-Tab is Tab", "\x1b[9;5u", {9}},
      {"Ctrl-Backspace is Backspace", "\x1b[127;5u", {8}},
      {"Alt-x is ignored", "\x1b[120;3uq", {'q'}},
      {"Ctrl-Alt-x is ignored", "\x1b[120;7uq", {'q'}},
      {"Alt-Enter is ignored", "\x1b[13;3uq", {'q'}},
      {"keypad Enter", "\x1b[57414u", {13}},
      {"keypad Enter with Ctrl", "\x1b[57414;5u", {10}},
      {"keypad 7", "\x1b[57406u", {'7'}},
      {"keypad minus", "\x1b[57412u", {'-'}},
      {"keypad Up", "\x1b[57419u", {0, 72}},
      {"keypad Left", "\x1b[57417u", {0, 75}},
      {"keypad Home", "\x1b[57423u", {0, 71}},
      {"keypad Delete", "\x1b[57426u", {0, 83}},
      {"F1", "\x1b[P", {0, 59}},
      {"F2", "\x1b[Q", {0, 60}},
      {"F3", "\x1b[13~", {0, 61}},
      {"Ctrl-F1 counts as F1", "\x1b[1;5P", {0, 59}},
      {"F4 is no key of ours", "\x1b[Sq", {'q'}},
      {"a modifier key alone is no key", "\x1b[57441;2uq", {'q'}},
      {"a media key is no key", "\x1b[57428uq", {'q'}},
      {"a press with its event type", "\x1b[13;5:1u", {10}},
      {"a release is no key", "\x1b[13;5:3uq", {'q'}},
      {"a key with its shifted and base forms", "\x1b[99:67:99;5u", {3}},
      {"Up with modifiers", "\x1b[1;5A", {0, 72}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DecodeKeys(c.bytes), c.codes) << c.name;
  }
}

// Symbols whose code page 437 place is a control code come as typed glyphs,
// never as the control key: the heart is no Ctrl-C, the left arrow no
// Escape, the note no Enter.
TEST(ConsoleKeys, TypedSymbolsAreGlyphsNotControlKeys) {
  const KeyCase cases[] = {
      {"heart", "\xe2\x99\xa5", {con::key::kGlyph + 3}},
      {"left arrow", "\xe2\x86\x90", {con::key::kGlyph + 27}},
      {"note", "\xe2\x99\xaa", {con::key::kGlyph + 13}},
      {"inverse circle", "\xe2\x97\x99", {con::key::kGlyph + 10}},
      {"double exclamation mark", "\xe2\x80\xbc", {con::key::kGlyph + 19}},
      {"down arrow", "\xe2\x86\x93", {con::key::kGlyph + 25}},
      {"smiley", "\xe2\x98\xba", {con::key::kGlyph + 1}},
      {"house", "\xe2\x8c\x82", {con::key::kGlyph + 127}},
      {"heart reported as a CSI u key", "\x1b[9829u", {con::key::kGlyph + 3}},
      {"Phi is an ordinary character", "\xce\xa6", {232}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DecodeKeys(c.bytes), c.codes) << c.name;
  }
}

// A key's bytes fed to the decoder piece by piece, as a slow network
// delivers them: nothing comes out until the key is complete, and the wait
// for the rest of a sequence begun with ESC [ or ESC O is long enough for
// pieces far apart, while a lone ESC gets a short one.
TEST(ConsoleKeys, KeysInPiecesComeOutWhole) {
  struct PieceCase {
    const char* name;
    std::vector<std::string> pieces;
    Codes codes;
  };
  const PieceCase cases[] = {
      {"Down arrow", {"\x1b", "[", "B"}, {0, 80}},
      {"F1, SS3", {"\x1b", "O", "P"}, {0, 59}},
      {"Ctrl-End", {"\x1b[", "1;", "5", "F"}, {0, 117}},
      {"Ctrl-Enter", {"\x1b[27;", "5;13", "~"}, {10}},
      {"UTF-8 letter", {"\xc3", "\xbc"}, {129}},
      {"heart", {"\xe2", "\x99", "\xa5"}, {con::key::kGlyph + 3}},
      {"Alt-n", {"\x1b", "n"}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string pending;
    Codes out;
    for (size_t i = 0; i < c.pieces.size(); ++i) {
      pending += c.pieces[i];
      const bool last = i + 1 == c.pieces.size();
      // The wait left for the rest always covers 80 ms between pieces
      // after ESC [ or ESC O.
      if (!last && pending.size() >= 2 && pending[0] == 27) {
        EXPECT_GE(con::keys::RestWaitMs(pending), 500);
      }
      pending.erase(0, con::keys::DecodeKeys(pending, false, out));
      if (!last) {
        EXPECT_TRUE(out.empty()) << "piece " << i;
      }
    }
    EXPECT_EQ(out, c.codes);
    EXPECT_TRUE(pending.empty());
  }
  EXPECT_GE(con::keys::RestWaitMs("\x1b"), 100);
  EXPECT_LE(con::keys::RestWaitMs("\x1b"), 200);
}

// Once the wait is over: a lone ESC is Escape, a sequence cut short is
// dropped whole (it never types "[B"), and a sequence that runs on without
// its final byte is dropped once it passes the length bound.
TEST(ConsoleKeys, UnfinishedSequencesAreDroppedWhole) {
  const KeyCase cases[] = {
      {"ESC [", "\x1b[", {}},
      {"ESC [ 1 ;", "\x1b[1;", {}},
      {"ESC O", "\x1bO", {}},
      {"ESC and half a UTF-8 letter", "\x1b\xc3", {}},
      {"lone ESC", "\x1b", {27}},
  };
  for (const auto& c : cases) {
    Codes out;
    EXPECT_EQ(con::keys::DecodeKeys(c.bytes, true, out), c.bytes.size()) << c.name;
    EXPECT_EQ(out, c.codes) << c.name;
  }
  // A sequence without end holds nothing back: past the bound it is cut
  // off, and what follows is read as keys at once.
  const std::string endless = "\x1b[" + std::string(2 * con::keys::kMaxSequence, '1') + "x";
  Codes out;
  EXPECT_EQ(con::keys::DecodeKeys(endless, false, out), endless.size());
  ASSERT_FALSE(out.empty());
  EXPECT_LT(out.size(), 2 * con::keys::kMaxSequence);
  EXPECT_EQ(out.back(), 'x');
}

// The terminals' answers to the start-up queries are taken whole, however
// many features they list: none of their bytes is read as a typed key.
TEST(ConsoleKeys, TheTerminalsAnswersAreTakenWhole) {
  const KeyCase cases[] = {
      {"xterm's device attributes", "\x1b[?64;1;2;6;9;15;16;17;18;21;22;28c", {con::keys::kDeviceAttributesReport}},
      {"xterm as a VT340", "\x1b[?63;1;2;3;4;6;8;9;15;16;18;21;22;28;29c", {con::keys::kDeviceAttributesReport}},
      {"a long list", "\x1b[?65" + std::string(60, ';') + "1c", {con::keys::kDeviceAttributesReport}},
      {"kitty's flags, then its attributes", "\x1b[?0u\x1b[?62;c",
       {con::keys::kKeyboardFlagsReport, con::keys::kDeviceAttributesReport}},
  };
  for (const auto& c : cases) {
    Codes out;
    EXPECT_EQ(con::keys::DecodeKeys(c.bytes, false, out), c.bytes.size()) << c.name;
    EXPECT_EQ(out, c.codes) << c.name;
  }
}

TEST(ConsoleKeys, IncompleteSequencesWaitForMoreBytes) {
  const char* partial[] = {"\x1b", "\x1b[", "\x1b[1;5", "\x1bO", "\x1b[[", "\xc3"};
  for (const char* p : partial) {
    Codes out;
    EXPECT_EQ(con::keys::DecodeKeys(p, false, out), 0u) << p + 1;
    EXPECT_TRUE(out.empty());
  }
  // Complete keys before the partial one are decoded; the rest stays.
  Codes out;
  std::string bytes = "ab\x1b[";
  size_t used = con::keys::DecodeKeys(bytes, false, out);
  EXPECT_EQ(used, 2u);
  EXPECT_EQ(out, (Codes{'a', 'b'}));
  bytes.erase(0, used);
  bytes += "B";
  out.clear();
  EXPECT_EQ(con::keys::DecodeKeys(bytes, false, out), 3u);
  EXPECT_EQ(out, (Codes{0, 80}));
}

TEST(ConsoleKeys, EscapeAfterTheWaitIsTheEscapeKey) {
  Codes out;
  EXPECT_EQ(con::keys::DecodeKeys("\x1b", true, out), 1u);
  EXPECT_EQ(out, (Codes{27}));
}

}  // namespace
