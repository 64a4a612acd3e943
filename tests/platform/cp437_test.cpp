// Code page 437 to Unicode and UTF-8.
#include <gtest/gtest.h>

#include "platform/cp437.h"

namespace {

// Compares the code page conversions with known pairs in both directions, then the UTF-8 encoder
// and decoder with exact byte strings, malformed input included.
TEST(Cp437, Samples) {
  struct Case {
    uint8_t c;
    char32_t u;
  };
  const Case cases[] = {
      {'A', U'A'},     {' ', U' '},      {0x11, U'◄'},   {0x10, U'►'},  {0x18, U'↑'},
      {0x19, U'↓'},    {0x1A, U'→'},     {0x1B, U'←'},   {0x7F, U'⌂'},  {0x81, U'ü'},
      {0xB0, U'░'},    {0xB1, U'▒'},     {0xB2, U'▓'},   {0xB3, U'│'},  {0xBA, U'║'},
      {0xBB, U'╗'},    {0xC0, U'└'},     {0xC4, U'─'},   {0xC9, U'╔'},  {0xCD, U'═'},
      {0xD5, U'╒'},    {0xB8, U'╕'},     {0xD9, U'┘'},   {0xDA, U'┌'},  {0xDB, U'█'},
      {0xDC, U'▄'},    {0xDF, U'▀'},     {0xE0, U'α'},   {0xE3, U'π'},  {0xE8, U'Φ'},
      {0xEA, U'Ω'},    {0xF1, U'±'},     {0xF8, U'°'},   {0xFB, U'√'},  {0xFD, U'²'},
      {0xFE, U'■'},    {0xFF, U'\u00A0'},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(cp437::ToUnicode(c.c), c.u) << int(c.c);
    // Rows below 0x80 are checked one way here; the round trip in the next test covers their way
    // back.
    if (c.c >= 0x80) {
      EXPECT_EQ(cp437::FromUnicode(c.u), c.c) << int(c.c);
    }
  }
}

TEST(Cp437, EveryByteHasItsOwnGlyphAndMapsBack) {
  // The round trip also proves the glyphs distinct: if two bytes shared a code point, FromUnicode
  // could give back only one of them.
  for (int c = 1; c < 256; ++c) {
    char32_t u = cp437::ToUnicode(static_cast<uint8_t>(c));
    EXPECT_EQ(cp437::FromUnicode(u), c) << c;
  }
  EXPECT_EQ(cp437::FromUnicode(U'€'), -1);
  EXPECT_EQ(cp437::FromUnicode(U'\n'), '\n');
}

TEST(Cp437, Utf8Encoding) {
  EXPECT_EQ(cp437::ToUtf8("A\xE8\x11\xD9"), "AΦ◄┘");
  std::string out;
  cp437::AppendUtf8(out, U'\U0001F600');
  EXPECT_EQ(out, "\xF0\x9F\x98\x80");
  out.clear();
  cp437::AppendUtf8(out, 0xD800);  // a surrogate is no character
  EXPECT_EQ(out, "\xEF\xBF\xBD");
}

TEST(Cp437, DecodeUtf8) {
  char32_t u = 0;
  // E2 94 98 carries the bits of U+2518; the result counts the bytes used, so the x after them is
  // left.
  EXPECT_EQ(cp437::DecodeUtf8("\xE2\x94\x98x", u), 3u);
  EXPECT_EQ(u, U'┘');
  // A sequence cut short uses 0 bytes, unlike a malformed one, which is consumed and gives U+FFFD.
  EXPECT_EQ(cp437::DecodeUtf8("\xE2\x94", u), 0u);
  EXPECT_EQ(cp437::DecodeUtf8("\xC0\x80", u), 2u);  // overlong form
  EXPECT_EQ(u, 0xFFFDu);
}

}  // namespace
