// The ASCII case rule: the letters change, nothing else does.
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "platform/ascii.h"

namespace {

constexpr std::string_view kLower = "abcdefghijklmnopqrstuvwxyz";
constexpr std::string_view kUpper = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";

// The other case of byte c by the alphabets above, c itself for a byte that
// is in neither.
char ByAlphabet(char c, std::string_view from, std::string_view to) {
  const size_t at = from.find(c);
  return at == std::string_view::npos ? c : to[at];
}

struct CaseRow {
  char in;
  char upper;
  char lower;
};

// The letters at both ends of the alphabets, the bytes beside them, digits,
// signs, control bytes, and bytes from 128 up: code page 437's ü and é
// (0x81, 0x82), Latin-1's á and Á (0xE1, 0xC1) that a Latin-1 locale would
// change, 0xFF.
constexpr CaseRow kRows[] = {
    {'a', 'A', 'a'},       {'z', 'Z', 'z'},       {'m', 'M', 'm'},       {'A', 'A', 'a'},
    {'Z', 'Z', 'z'},       {'@', '@', '@'},       {'[', '[', '['},       {'`', '`', '`'},
    {'{', '{', '{'},       {'0', '0', '0'},       {'9', '9', '9'},       {'-', '-', '-'},
    {'.', '.', '.'},       {' ', ' ', ' '},       {'\0', '\0', '\0'},    {'\x7F', '\x7F', '\x7F'},
    {'\x81', '\x81', '\x81'}, {'\x82', '\x82', '\x82'}, {'\xE1', '\xE1', '\xE1'},
    {'\xC1', '\xC1', '\xC1'}, {'\xFF', '\xFF', '\xFF'},
};

TEST(Ascii, ChangesTheLettersOnlyOnATable) {
  for (const CaseRow& row : kRows) {
    const int byte = static_cast<unsigned char>(row.in);
    EXPECT_EQ(ascii::Upper(row.in), row.upper) << "byte " << byte;
    EXPECT_EQ(ascii::Lower(row.in), row.lower) << "byte " << byte;
  }
  static_assert(ascii::Upper('q') == 'Q' && ascii::Lower('Q') == 'q');
}

TEST(Ascii, EveryByteFollowsTheAlphabets) {
  for (int byte = 0; byte < 256; ++byte) {
    const char c = static_cast<char>(byte);
    EXPECT_EQ(ascii::Upper(c), ByAlphabet(c, kLower, kUpper)) << "byte " << byte;
    EXPECT_EQ(ascii::Lower(c), ByAlphabet(c, kUpper, kLower)) << "byte " << byte;
  }
}

TEST(Ascii, UpperCasesAWholeText) {
  struct TextRow {
    std::string_view in, out;
  };
  const TextRow rows[] = {
      {"", ""},
      {"estimo", "ESTIMO"},
      {"c:\\data\\run-1.dat", "C:\\DATA\\RUN-1.DAT"},
      {"MiXeD 42 \x81\xE1\xFF", "MIXED 42 \x81\xE1\xFF"},
      {std::string_view("a\0b", 3), std::string_view("A\0B", 3)},
  };
  for (const TextRow& row : rows) EXPECT_EQ(ascii::Upper(row.in), row.out) << row.in;
}

}  // namespace
