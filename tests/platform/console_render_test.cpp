// What the terminal backend sends: only the changed cells, ANSI colours,
// code page 437 as UTF-8, the cursor at the program's cursor.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/console_render.h"

namespace {

using con::detail::Frame;
using con::render::AttrSequence;
using con::render::RenderFrame;

TEST(ConsoleRender, AttributesMapDosColoursToAnsi) {
  struct Case {
    uint8_t attr;
    const char* sgr;
  };
  const Case cases[] = {
      {0x07, "\x1b[0;37;40m"},    // light grey on black
      {0x1E, "\x1b[0;93;44m"},    // yellow on blue
      {0x43, "\x1b[0;36;41m"},    // cyan on red
      {0x2C, "\x1b[0;91;42m"},    // light red on green
      {0x76, "\x1b[0;33;47m"},    // dark yellow on light grey
      {0x9F, "\x1b[0;5;97;44m"},  // blinking white on blue
  };
  for (const auto& c : cases) EXPECT_EQ(AttrSequence(c.attr), c.sgr) << int(c.attr);
}

TEST(ConsoleRender, NothingChangedSendsNothing) {
  Frame a{};
  EXPECT_EQ(RenderFrame(a, 3, 4, a, 3, 4, false), "");
  EXPECT_EQ(RenderFrame(a, 3, 4, a, 5, 6, false), "\x1b[6;5H\x1b[?25h");
}

TEST(ConsoleRender, ChangedCellsAreSentInRuns) {
  Frame shown{};
  Frame next = shown;
  next[1][9] = con::Cell{0xE8, 0x1E};  // row 2, columns 10-11
  next[1][10] = con::Cell{'x', 0x1E};
  next[24][79] = con::Cell{0xD9, 0x07};  // bottom right
  std::string expected = "\x1b[?25l";
  expected += "\x1b[2;10H\x1b[0;93;44m\xCE\xA6x";
  expected += "\x1b[25;80H\x1b[0;37;40m\xE2\x94\x98";
  expected += "\x1b[1;1H\x1b[?25h";
  EXPECT_EQ(RenderFrame(shown, 1, 1, next, 1, 1, false), expected);
}

TEST(ConsoleRender, FullRedrawClearsAndSendsEveryCell) {
  Frame frame{};
  std::string out = RenderFrame(frame, 1, 1, frame, 1, 1, true);
  EXPECT_EQ(out.find("\x1b[2J"), 10u);
  // One positioning per row, one colour change, 2000 blanks.
  size_t rows = 0;
  for (size_t at = out.find(";1H"); at != std::string::npos; at = out.find(";1H", at + 1)) ++rows;
  EXPECT_EQ(rows, 26u);  // 25 rows and the final cursor
  EXPECT_EQ(std::count(out.begin(), out.end(), ' '), 2000);
}

}  // namespace
