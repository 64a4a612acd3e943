// Every text of a graph stays readable in symbol mode on a terminal of 80 x
// 25: a crowded graph (four files of three named curves with the longest
// names, both titles and axis labels at their longest, the print's line on
// the bottom row) is drawn, printed and shown as symbols; the terminal's
// cells, decoded from what is sent, hold each text on a row of its own, or
// cut clearly with "~" where the next one begins.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frame_fixture.h"
#include "graphing/curve_tables.h"
#include "graphing/plot.h"
#include "graphing/ranges.h"
#include "platform/cp437.h"
#include "platform/graph_present.h"
#include "support/temp_dir.h"

namespace graphing {
namespace {

using namespace testing_frame;

// A terminal's cells as the bytes sent to it leave them: characters (UTF-8
// decoded) and their foreground colours (0-15).
struct Terminal {
  static constexpr int kColumns = 80, kRows = 25;
  std::vector<std::u32string> text = std::vector<std::u32string>(kRows, std::u32string(kColumns, U' '));
  std::vector<std::vector<int>> fg = std::vector<std::vector<int>>(kRows, std::vector<int>(kColumns, -1));

  void Feed(const std::string& s) {
    int row = 0, col = 0, colour = 7;
    for (size_t i = 0; i < s.size();) {
      if (s[i] == '\x1b' && i + 1 < s.size() && s[i + 1] == '[') {
        size_t j = i + 2;
        while (j < s.size() && !(s[j] >= '@' && s[j] <= '~')) ++j;
        const std::string params = s.substr(i + 2, j - i - 2);
        const char final = j < s.size() ? s[j] : 0;
        std::vector<int> values;
        size_t k = 0;
        while (k <= params.size() && params.find_first_of("0123456789", 0) != std::string::npos) {
          const size_t e = params.find(';', k);
          values.push_back(std::atoi(params.substr(k, e - k).c_str()));
          if (e == std::string::npos) break;
          k = e + 1;
        }
        if (final == 'H') {
          row = values.size() > 0 ? values[0] - 1 : 0;
          col = values.size() > 1 ? values[1] - 1 : 0;
        } else if (final == 'm') {
          for (int v : values) {
            if (v == 0) colour = 7;
            else if (v >= 30 && v <= 37) colour = v - 30;
            else if (v >= 90 && v <= 97) colour = v - 90 + 8;
          }
        }
        i = j + 1;
        continue;
      }
      const auto b = static_cast<unsigned char>(s[i]);
      const size_t len = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
      char32_t c = len == 1 ? b : (b & (0x7F >> len));
      for (size_t k = 1; k < len && i + k < s.size(); ++k) c = (c << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
      if (row >= 0 && row < kRows && col >= 0 && col < kColumns) {
        text[row][col] = c;
        fg[row][col] = colour;
      }
      ++col;
      i += len;
    }
  }
  // Where a text stands on one row, left to right: its row and column, or -1.
  std::pair<int, int> Find(const std::string& ascii) const {
    const std::u32string want(ascii.begin(), ascii.end());
    for (int r = 0; r < kRows; ++r) {
      const size_t c = text[r].find(want);
      if (c != std::u32string::npos) return {r, static_cast<int>(c)};
    }
    return {-1, -1};
  }
  std::string Dump() const {
    std::string out;
    for (const auto& line : text) {
      for (char32_t c : line) out += c < 0x80 ? static_cast<char>(c) : '#';
      out += '\n';
    }
    return out;
  }
};

// The ANSI colour number of a DOS colour (red and blue swap places).
int Ansi(int dos) {
  constexpr int kDosToAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  return kDosToAnsi[dos & 7] + (dos & 8);
}

// Where a text stands on the terminal: whole, or cut (its first characters,
// at least `least` of them, then "~"); {-1, -1} when it is not readable.
struct Found {
  int row = -1, column = -1;
  bool cut = false;
};
Found Readable(const Terminal& t, const std::string& text, size_t least) {
  auto [r, c] = t.Find(text);
  if (r >= 0) return {r, c, false};
  for (size_t n = text.size() - 1; n >= least; --n) {
    std::tie(r, c) = t.Find(text.substr(0, n) + "~");
    if (r >= 0) return {r, c, true};
  }
  return {};
}

class SymbolLayout : public PrinterFolder {
 protected:
  SymbolLayout() : PrinterFolder("PNG\nLOW RESOLUTION\nPORTRAIT\nFILE p.png\n") {}
  // The graph drawn (and printed when asked), then shown as symbols.
  Terminal Show(GraphSetup& s, bool print) {
    bool asked = print;
    OpenGraphics(asked);
    ComputeAxisRanges(s);
    DrawDataGraph(s);
    if (asked) PrintAndClosePage();
    Terminal t;
    t.Feed(gfx::present::RenderView(gfx::present::Mode::kSymbols, Terminal::kColumns, Terminal::kRows, 0, 0));
    return t;
  }
};

std::string Name(int p, int j) { return "f" + std::to_string(p) + static_cast<char>('A' + j - 1) + "-legend-name"; }

TEST_F(SymbolLayout, ACrowdedPrintedGraphKeepsEveryTextReadable) {
  GraphSetup s;
  for (int p = 1; p <= 4; ++p) {
    OpenFile(s, p, 3);
    for (int j = 1; j <= 3; ++j) {
      std::vector<double> v;
      for (int i = 0; i < 50; ++i) v.push_back(p * 10.0 + j + 0.1 * (i % 7));
      Column(s, p, j, v);
      s.files[p].plotColumn[j] = j;
      s.files[p].plotLabel[j] = Name(p, j);
      ASSERT_EQ(s.files[p].plotLabel[j].size(), 15u);  // the longest legend name
    }
  }
  s.titleLine1 = "SPECTRUM OF THE NOISY SINE W1";  // 30 characters each
  s.titleLine2 = "FOUR FILES AND TWELVE CURVES2";
  s.xAxisLabel = "FREQUENCY IN HERTZ OF THE XAX";
  s.yAxisLabel = "MAGNITUDE OF THE TRANSFORM YAX";
  s.plotFormat = kLinesAndSymbols;
  const Terminal t = Show(s, true);
  const std::string screen = t.Dump();

  for (const std::string& text : {s.titleLine1, s.titleLine2, s.xAxisLabel}) {
    EXPECT_GE(t.Find(text).first, 0) << text << "\n" << screen;
  }
  const Found result = Readable(t, "Page printed to file " + dir.Host() + "/p.png", 30);
  EXPECT_GE(result.row, 0) << screen;

  // The legend: each curve's names of the four files on one row, left to
  // right, in the curve's colour; A, B and C on rows of their own, in order.
  int rowOf[4] = {-1, -1, -1, -1};
  for (int j = 1; j <= 3; ++j) {
    int lastColumn = -1;
    for (int p = 1; p <= 4; ++p) {
      SCOPED_TRACE(Name(p, j));
      const Found f = Readable(t, Name(p, j), 6);
      ASSERT_GE(f.row, 0) << screen;
      if (p == 1) rowOf[j] = f.row;
      EXPECT_EQ(f.row, rowOf[j]) << screen;
      EXPECT_GT(f.column, lastColumn);
      lastColumn = f.column;
      EXPECT_EQ(t.fg[f.row][f.column], Ansi(kCurveColour[p][j]));
      EXPECT_NE(f.row, result.row);
    }
  }
  EXPECT_LT(rowOf[1], rowOf[2]);
  EXPECT_LT(rowOf[2], rowOf[3]);
  // The vertical axis label: a column read downwards, cut to the 25 rows.
  bool column = false;
  const std::string cut = s.yAxisLabel.substr(0, 24) + "~";
  for (int c = 0; c < Terminal::kColumns && !column; ++c) {
    std::string down;
    for (int r = 0; r < Terminal::kRows; ++r) down += t.text[r][c] < 0x80 ? static_cast<char>(t.text[r][c]) : '#';
    column = down == cut;
  }
  EXPECT_TRUE(column) << screen;
}

// A graph with room to spare keeps its texts where they were drawn: the
// legend rows of one file on the three rows under the axis labels, the
// sample line and the symbol before each name.
TEST_F(SymbolLayout, AnUncrowdedGraphKeepsItsTextsInPlace) {
  GraphSetup s;
  OpenFile(s, 1, 3);
  for (int j = 1; j <= 3; ++j) {
    Column(s, 1, j, {1.0 * j, 2.0 * j, 3.0 * j});
    s.files[1].plotColumn[j] = j;
  }
  s.files[1].plotLabel[1] = "alpha";
  s.files[1].plotLabel[2] = "beta";
  s.files[1].plotLabel[3] = "gamma";
  s.plotFormat = kLinesAndSymbols;
  const Terminal t = Show(s, false);
  const std::string screen = t.Dump();
  // 25 rows of 19.2 pixels: the legend's pixel rows (centres 431, 446, 460)
  // fall on rows 22 and 23, and C takes the row below.
  EXPECT_EQ(t.Find("alpha").first, 22) << screen;
  EXPECT_EQ(t.Find("beta").first, 23) << screen;
  EXPECT_EQ(t.Find("gamma").first, 24) << screen;
  for (const char* name : {"alpha", "beta", "gamma"}) {
    const auto [r, c] = t.Find(name);
    ASSERT_GE(c, 2) << name;
    // Before the name: the curve's symbol on its sample line.
    const int j = name[0] == 'a' ? 1 : name[0] == 'b' ? 2 : 3;
    EXPECT_EQ(t.text[r][c - 1], cp437::ToUnicode(static_cast<uint8_t>(kCurveSymbol[1][j]))) << name << "\n" << screen;
    EXPECT_EQ(t.text[r][c - 2], U'\u2500') << name << "\n" << screen;
  }
}

// Four files of three curves with names of 15 characters, in each format,
// at 80 x 25: every name whole, each file's names as long as the others'
// (none cut where the next file's begins).
TEST_F(SymbolLayout, EveryLegendNameWholeAt80x25) {
  for (PlotFormat format : {kLines, kSymbols, kLinesAndSymbols}) {
    SCOPED_TRACE(format);
    GraphSetup s;
    for (int p = 1; p <= 4; ++p) {
      OpenFile(s, p, 3);
      for (int j = 1; j <= 3; ++j) {
        Column(s, p, j, {1.0 * p + j, 2.0 * p + j, 3.0 * p + j});
        s.files[p].plotColumn[j] = j;
        s.files[p].plotLabel[j] = Name(p, j);
      }
    }
    s.plotFormat = format;
    const Terminal t = Show(s, false);
    for (int p = 1; p <= 4; ++p)
      for (int j = 1; j <= 3; ++j) EXPECT_GE(t.Find(Name(p, j)).first, 0) << Name(p, j) << "\n" << t.Dump();
  }
}

// Long tick labels in symbol mode: values near -1E+07 in steps of 0.05
// and time marks near -1E+09 show every label and the common part whole,
// the signs with them.
TEST_F(SymbolLayout, LongTickLabelsStandWhole) {
  GraphSetup s;
  OpenFile(s, 1, 2);
  std::vector<double> x, y;
  for (int k = 0; k <= 10; ++k) {
    x.push_back(-1.0e9 + 1.4e5 * k);
    y.push_back(-10000000 + 0.05 * k);
  }
  Column(s, 1, 1, x);
  Column(s, 1, 2, y);
  s.files[1].timeMarkColumn = 1;
  s.files[1].plotColumn[1] = 2;
  const Terminal t = Show(s, false);
  std::vector<std::string> texts;
  for (const gfx::TextItem& item : gfx::TextItems())
    if (!item.clipped && item.colour == 15) texts.push_back(item.text.substr(item.text.find_first_not_of(' ')));
  ASSERT_GE(texts.size(), 6u);
  for (const std::string& text : texts) EXPECT_GE(t.Find(text).first, 0) << text << "\n" << t.Dump();
  EXPECT_GE(t.Find("+(-1E+07)").first, 0) << t.Dump();
  EXPECT_GE(t.Find("-1.000E+09").first, 0) << t.Dump();
}

}  // namespace
}  // namespace graphing
