// The table from terminal key sequences to DOS key codes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/console_keys.h"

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
      {"lone Escape", "\x1b", {27}},
      {"two Escapes", "\x1b\x1b", {27, 27}},
      {"Escape then a letter", "\x1bx", {27, 'x'}},
      {"DEL is Backspace", "\x7f", {8}},
      {"BS is Backspace", "\x08", {8}},
      {"Tab", "\t", {9}},
      {"Ctrl-S", "\x13", {19}},
      {"Ctrl-C", "\x03", {3}},
      {"letters", "aZ~", {'a', 'Z', '~'}},
      {"UTF-8 letter to code page 437", "\xc3\xbc", {129}},
      {"UTF-8 without a code page 437 match is dropped", "\xe2\x82\xac" "a", {'a'}},
      {"unknown CSI sequence is dropped", "\x1b[99~x", {'x'}},
      {"focus report is dropped", "\x1b[I\x1b[O", {}},
      {"private CSI is dropped", "\x1b[?1;2cq", {'q'}},
      {"keys in a row", "\x1b[Aa\x1bOP\r", {0, 72, 'a', 0, 59, 13}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DecodeKeys(c.bytes), c.codes) << c.name;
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
