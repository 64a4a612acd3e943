// The graph view in a real terminal (tmux, where the presenter chooses
// symbols): every text of the picture is readable as text, in its colour;
// after the key the text screen is back whole with nothing of the picture
// left, and Ctrl-C during a view gives the terminal back as it was.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <sstream>
#include <utility>
#include <string>
#include <vector>

#include "support/term_session.h"

namespace {

using testsupport::Capture;
using testsupport::HaveTmux;
using testsupport::Quote;
using testsupport::TermSession;

const std::string kViewer = std::string(ESTIMO_CHILD_DIR) + "/graphview";

std::vector<std::string> Lines(const std::string& screen) {
  std::vector<std::string> lines;
  std::istringstream in(screen);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// True when the screen holds any of the block symbols of the picture.
bool HasBlocks(const std::string& screen) {
  for (const char* block :
       {"▀", "▄", "▌", "▐", "▖", "▗", "▘", "▝", "▙", "▚", "▛", "▜", "▞", "▟", "█"}) {
    if (screen.find(block) != std::string::npos) return true;
  }
  return false;
}

// The foreground and background SGR codes in force at position pos of a
// screen captured with its colour sequences (tmux starts each line afresh).
std::pair<int, int> ColoursAt(const std::string& coloured, size_t pos) {
  const size_t lineStart = coloured.rfind('\n', pos) == std::string::npos
                               ? 0
                               : coloured.rfind('\n', pos) + 1;
  int fg = 39, bg = 49;
  for (size_t i = coloured.find("\x1b[", lineStart); i < pos; i = coloured.find("\x1b[", i + 1)) {
    const size_t end = coloured.find('m', i);
    if (end == std::string::npos || end > pos) break;
    std::istringstream params(coloured.substr(i + 2, end - i - 2));
    for (std::string p; std::getline(params, p, ';');) {
      const int v = p.empty() ? 0 : std::atoi(p.c_str());
      if (v == 0) fg = 39, bg = 49;
      else if ((v >= 30 && v <= 39) || (v >= 90 && v <= 97)) fg = v;
      else if ((v >= 40 && v <= 49) || (v >= 100 && v <= 107)) bg = v;
    }
  }
  return {fg, bg};
}

// The terminal's alternate-screen and cursor flags, as tmux reports them.
std::string Flags(TermSession& term) {
  std::string flags = Capture("tmux -S " + Quote(term.Socket()) +
                              " display-message -p -t main '#{alternate_on} #{cursor_flag}'");
  while (!flags.empty() && flags.back() == '\n') flags.pop_back();
  return flags;
}

TEST(GraphTerminal, SymbolViewShowsEveryTextAsTextThenTheTextScreenReturns) {
  if (!HaveTmux()) GTEST_SKIP() << "no tmux";
  TermSession term("graphview");
  ASSERT_TRUE(term.Start("/tmp", {kViewer}));
  ASSERT_TRUE(term.Wait("TIME [s]")) << term.Screen();
  const std::string screen = term.Screen();
  EXPECT_NE(screen.find("SINE AND COSINE"), std::string::npos) << screen;
  EXPECT_NE(screen.find("sine"), std::string::npos);
  EXPECT_NE(screen.find("cosine"), std::string::npos);
  EXPECT_TRUE(HasBlocks(screen)) << screen;  // the picture is there too
  EXPECT_EQ(screen.find("TEXT SCREEN BEFORE"), std::string::npos);
  // The tick labels of both axes: 0 2 4 6 8 in order on one row below the
  // picture (the axis label drawn across their pixel rows takes a row of its
  // own), -2 -1 1 2 (and the 0 of Y) at the start of the Y axis rows.
  const auto lines = Lines(screen);
  size_t xRow = 0;
  while (xRow < lines.size() && lines[xRow].find("TIME [s]") == std::string::npos) ++xRow;
  ASSERT_LT(xRow, lines.size());
  bool ticks = false;
  for (size_t row = xRow >= 1 ? xRow - 1 : 0; row <= xRow + 1 && row < lines.size() && !ticks; ++row) {
    if (row == xRow) continue;
    size_t at = 0;
    ticks = true;
    for (char digit : std::string("02468")) {
      at = lines[row].find(digit, at);
      if (at == std::string::npos) {
        ticks = false;
        break;
      }
      ++at;
    }
  }
  EXPECT_TRUE(ticks) << screen;
  for (const char* label : {"-2", "-1", " 1", " 2"}) {
    EXPECT_NE(screen.find(std::string(label) + "▐"), std::string::npos)
        << label << "\n" << screen;  // right-justified against the frame's left edge
  }
  // The vertical axis label stands as a column, read from top to bottom.
  bool column = false;
  for (size_t r = 0; r + 4 < lines.size() && !column; ++r) {
    const size_t c = lines[r].find('V');
    if (c == std::string::npos) continue;
    column = lines[r + 1].find('O') == c && lines[r + 2].find('L') == c &&
             lines[r + 3].find('T') == c && lines[r + 4].find('S') == c;
  }
  EXPECT_TRUE(column) << screen;
  // The title in its colour (yellow, 93) on the graph's blue (44).
  const std::string coloured = term.Screen(true);
  const size_t title = coloured.find("SINE AND COSINE");
  ASSERT_NE(title, std::string::npos);
  const auto [fg, bg] = ColoursAt(coloured, title);
  EXPECT_EQ(fg, 93);
  EXPECT_EQ(bg, 44);

  term.Keys({"Enter"});
  ASSERT_TRUE(term.Wait("BACK IN TEXT")) << term.Screen();
  const std::string text = term.Screen();
  EXPECT_EQ(Lines(text).at(0), "TEXT SCREEN BEFORE THE GRAPH");
  EXPECT_FALSE(HasBlocks(text)) << text;
  EXPECT_EQ(text.find("TIME"), std::string::npos) << text;
  term.Keys({"Enter"});
  EXPECT_EQ(term.Status(), 0);
}

TEST(GraphTerminal, CtrlCDuringAViewRestoresTheTerminal) {
  if (!HaveTmux()) GTEST_SKIP() << "no tmux";
  TermSession term("graphbreak");
  ASSERT_TRUE(term.Start("/tmp", {kViewer}));
  ASSERT_TRUE(term.Wait("TIME [s]")) << term.Screen();
  EXPECT_EQ(Flags(term), "1 0");  // the view: alternate screen, cursor hidden
  term.Keys({"C-c"});
  EXPECT_EQ(term.Status(), 130);
  const std::string screen = term.Screen();
  EXPECT_FALSE(HasBlocks(screen)) << screen;
  EXPECT_EQ(screen.find("TIME"), std::string::npos) << screen;
  EXPECT_EQ(Flags(term), "0 1");  // the normal screen, the cursor shown
}

TEST(GraphTerminal, ForcedSymbolsAndATerminalResizeRedrawTheView) {
  if (!HaveTmux()) GTEST_SKIP() << "no tmux";
  TermSession term("graphresize");
  ASSERT_TRUE(term.Start("/tmp", {"env", "ESTIMO_GRAPHICS=symbols", kViewer}));
  ASSERT_TRUE(term.Wait("TIME [s]")) << term.Screen();
  term.Resize(120, 40);
  // The view is drawn again for the new size: the picture now spans more
  // columns, so the title moves right of where it stood.
  bool moved = false;
  for (int i = 0; i < 50 && !moved; ++i) {
    usleep(100000);
    const auto lines = Lines(term.Screen());
    moved = lines.size() >= 30;
    if (moved) {
      moved = false;
      for (const auto& l : lines) moved = moved || l.find("SINE AND COSINE") > 30;
    }
  }
  EXPECT_TRUE(moved) << term.Screen();
  term.Keys({"Enter"});
  ASSERT_TRUE(term.Wait("BACK IN TEXT")) << term.Screen();
  term.Keys({"Enter"});
  EXPECT_EQ(term.Status(), 0);
}

// A key typed while the terminal is below 80 x 25 is held (the text screen
// behind the message cannot be seen), so the view opens only once the
// terminal is big enough again, and then shows the graph.
TEST(GraphTerminal, AKeyTypedWhileTooSmallOpensTheViewOnlyOnceTheTerminalFits) {
  if (!HaveTmux()) GTEST_SKIP() << "no tmux";
  TermSession term("graphsmall");
  ASSERT_TRUE(term.Start("/tmp", {kViewer, "wait"}));
  ASSERT_TRUE(term.Wait("TEXT SCREEN BEFORE")) << term.Screen();
  term.Resize(70, 20);
  ASSERT_TRUE(term.Wait("needs a terminal of at least")) << term.Screen();
  term.Keys({"Enter"});
  term.Resize(80, 25);
  ASSERT_TRUE(term.Wait("SINE AND COSINE")) << term.Screen();  // the view's title, set as text
  EXPECT_EQ(term.Screen().find("No screen for graphics"), std::string::npos);
  term.Keys({"Enter"});
  ASSERT_TRUE(term.Wait("BACK IN TEXT")) << term.Screen();
  term.Keys({"Enter"});
  EXPECT_EQ(term.Status(), 0);
}

}  // namespace
