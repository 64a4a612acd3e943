// Whole data graphs drawn from the state the setup screen's keys leave, read
// back from the headless frame with the layout rules worked out in the test;
// and the graphing function from its entry: views and prints until Escape
// and Y, with the choices kept from view to view.
#include <string>
#include <vector>

#include "graphing/frame_fixture.h"
#include "graphing/plot.h"
#include "graphing/ranges.h"
#include "graphing/show_graph.h"
#include "setup_fixture.h"

namespace graphing::testing_setup {
namespace {

using namespace testing_frame;

constexpr int kFile1A = 7, kFile2A = 13;  // curve colours
const std::string kFile1ASymbol = "\x1F", kFile2ASymbol = "\x1E";

class SetupGraph : public SetupFixture {
 protected:
  void TearDown() override {
    if (gfx::GraphActive()) CloseGraphics();
    SetupFixture::TearDown();
  }
  // The graph of the setup state, as a view draws it.
  void Draw() {
    bool print = false;
    OpenGraphics(print);
    ComputeAxisRanges(graph.setup);
    DrawDataGraph(graph.setup);
  }
  // The symbols of one colour inside the plot area's rows (the legend lies below).
  std::vector<gfx::TextItem> Symbols(int colour, const std::string& symbol) const {
    std::vector<gfx::TextItem> out;
    for (const auto& t : TextsIn(colour))
      if (t.text == symbol && t.top < L.y2 + 8) out.push_back(t);
    return out;
  }
  const gfx::TextItem* Text(int colour, const std::string& text) const {
    for (const auto& t : gfx::TextItems())
      if (t.colour == colour && t.text == text) return &t;
    return nullptr;
  }
  Layout L;
};

// Two files: file 1 with its first column as time mark, file 2 with the
// auto-reverse time mark; symbols; a manual Y range; legend names.
TEST_F(SetupGraph, TwoFilesWithTimeMarksSymbolsLegendAndManualRange) {
  dir_.Put("a.dat", "T Y\r\n0 1\r\n2 3\r\n4 5\r\n6 7\r\n8 9\r\n");
  dir_.Put("b.dat", "2\r\n4\r\n6\r\n8\r\n");
  const hl::Script keys =
      Reader() + hl::Text("T") + Answer("1") + hl::Text("A") + Answer("2") + hl::Text("first") +
      hl::Keys({key::kEnter}) + hl::Text("F") + hl::Text("Y") + Answer("0") + Answer("10") + OpenByName("B.DAT") +
      hl::Text("T-1") + hl::Text("A") + Answer("1") + hl::Text("second") + hl::Keys({key::kEnter, key::kEnter});
  ASSERT_TRUE(Start("A.DAT", keys));
  Draw();
  // X: file 1's time marks 0..8 widened by 5 % (-0.4 .. 8.4) and file 2's
  // four points from 0 to 4; Y as typed.
  const Mapping m{L, -0.4, 8.4, 0, 10};
  const auto one = Symbols(kFile1A, kFile1ASymbol);
  ASSERT_EQ(one.size(), 6u);  // the first point's symbol is drawn twice
  for (int i = 0; i < 5; ++i) {
    EXPECT_NEAR(AnchorX(one[1 + i], gfx::kCenterText), m.X(2.0 * i), 1) << i;
    EXPECT_NEAR(AnchorY(one[1 + i], gfx::kCenterText), m.Y(2.0 * i + 1), 1) << i;
  }
  const auto two = Symbols(kFile2A, kFile2ASymbol);
  ASSERT_EQ(two.size(), 5u);
  for (int i = 0; i < 4; ++i) {  // the first line at x = 3, the last at 0
    EXPECT_NEAR(AnchorX(two[1 + i], gfx::kCenterText), m.X(3 - i), 1) << i;
    EXPECT_NEAR(AnchorY(two[1 + i], gfx::kCenterText), m.Y(2.0 * (i + 1)), 1) << i;
  }
  // Legend rows: file 1's column at -0.1 MX, file 2's 0.2 MX further; the
  // symbol 0.02 MX before the name; curve A on the row at 0.84 MY.
  const double MX = L.MX, MY = L.MY;
  const gfx::TextItem* first = Text(kFile1A, "first");
  const gfx::TextItem* second = Text(kFile2A, "second");
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(AnchorX(*first, gfx::kLeftText), L.x1 + Round(-0.1 * MX));
  EXPECT_EQ(AnchorY(*first, gfx::kBottomText), L.y1 + Round(0.84 * MY));
  EXPECT_EQ(AnchorX(*second, gfx::kLeftText), L.x1 + Round(0.2 * MX - 0.1 * MX));
  EXPECT_EQ(AnchorY(*second, gfx::kBottomText), L.y1 + Round(0.84 * MY));
  int legendSymbols = 0;
  for (const auto& t : TextsIn(kFile2A))
    if (t.text == kFile2ASymbol && t.top > L.y2 + 8) {
      ++legendSymbols;
      EXPECT_EQ(AnchorX(t, gfx::kLeftText), L.x1 + Round(0.2 * MX - 0.12 * MX));
    }
  EXPECT_EQ(legendSymbols, 1);
  EXPECT_EQ(Shown(L.x1, L.y1), 15);  // the frame
}

// Square roots of negative values leave their points out: no symbol there,
// and the line stops at the gap and starts again after it.
TEST_F(SetupGraph, PointsWithoutASquareRootAreLeftOut) {
  dir_.Put("g.dat", "1\r\n-4\r\n9\r\n16\r\n");
  ASSERT_TRUE(Start("G.DAT", Reader("", "", "", true) + hl::Text("A") + Answer("1") + hl::Keys({key::kEnter}) +
                                 hl::Text("FF") + hl::Keys({key::kEnter})));
  Draw();
  // Values 1, (gap), 3, 4 at x = 0..3; X 0 .. lineCount 4; Y 1..4 widened.
  const Mapping m{L, 0, 4, 0.85, 4.15};
  const auto sym = Symbols(kFile1A, kFile1ASymbol);
  ASSERT_EQ(sym.size(), 4u);
  const double xs[] = {0, 0, 2, 3}, ys[] = {1, 1, 3, 4};
  for (size_t i = 0; i < sym.size(); ++i) {
    EXPECT_NEAR(AnchorX(sym[i], gfx::kCenterText), m.X(xs[i]), 1) << i;
    EXPECT_NEAR(AnchorY(sym[i], gfx::kCenterText), m.Y(ys[i]), 1) << i;
  }
  // No line across the gap from (0, 1) to (2, 3), through (0.5, 1.5),
  // (1, 2) and (1.5, 2.5); the line from (2, 3) to (3, 4) is there.
  auto near = [&](double x, double y) {
    bool found = false;
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx) found = found || Shown(m.X(x) + dx, m.Y(y) + dy) == kFile1A;
    return found;
  };
  for (double x : {0.5, 1.0, 1.5}) EXPECT_FALSE(near(x, x + 1)) << x;
  EXPECT_TRUE(near(2.5, 3.5));
}

// The graphing function from its entry: the view after Enter ends with a
// key (an extended key read whole: F7's scan code is the code of "A"); a
// print request views the graph as well; titles, format and columns are
// kept from view to view; Escape and Y end it with the series released.
TEST_F(SetupGraph, ViewsAndPrintsUntilEscapeAndY) {
  constexpr int kF7 = 65;
  dir_.Put("a.dat", "1 5\r\n2 6\r\n3 7\r\n");
  analysis::ax.inputFileName = "A.DAT";
  graph.input = analysis::GraphingInput();
  std::vector<bool> viewPauses;
  hl::Start(Reader() + hl::Text("a") + Answer("2") + hl::Text("curve") + hl::Keys({key::kEnter}) + hl::Text("L") +
            hl::Text("MY TITLE") + hl::Keys({key::kEnter, key::kEnter, key::kEnter, key::kEnter}) +
            hl::Keys({key::kEnter}) + hl::Ext(kF7) + hl::Keys({key::kCtrlEnter}) + hl::Text("x") +
            hl::Keys({key::kEscape}) + hl::Text("y"));
  hl::OnDelay([&](int64_t, int ms) {
    if (ms == 1000) viewPauses.push_back(true);  // the pause before each view
  });
  const std::array<double, kSampleCount> samples{};
  ShowGraph(kDataGraph, 0, 0.0, samples, {});
  EXPECT_EQ(hl::KeysLeft(), 0u);
  EXPECT_EQ(viewPauses.size(), 2u) << "two views opened";
  EXPECT_FALSE(gfx::GraphActive());
  EXPECT_TRUE(graph.setup.terminate);
  EXPECT_EQ(graph.setup.files[1].plotColumn[1], 2) << "F7 did not reach the menu as A";
  // The second view still drew the title and the legend name.
  EXPECT_NE(Text(14, "MY TITLE"), nullptr);
  EXPECT_NE(Text(kFile1A, "curve"), nullptr);
  EXPECT_TRUE(graph.setup.files[1].series.empty());
  EXPECT_EQ(hl::Text(35, 5, 34), "Terminate Graphing Function? [Y/N]");
}

// A print whose PRINTER.CFG names a file of the graph as its FILE: the data
// graph of that file, and a result graph of the functions menu's input
// file, are viewed, the bottom row says why nothing was printed, and the
// file stays whole.
TEST_F(SetupGraph, APrintOntoTheGraphsOwnFileIsRefused) {
  const std::string data = "1 5\r\n2 6\r\n3 7\r\n";
  dir_.Put("a.dat", data);
  dir_.Put("DEFFONT.GLF", testsupport::ReadFile(std::string(ESTIMO_SOURCE_DIR) + "/share/DEFFONT.GLF"));
  dir_.Put("PRINTER.CFG", "PDF\nHIGH RESOLUTION\nLANDSCAPE\nFILE a.dat\n");
  SetPrinterFilesDirectory(dir_.Host());
  analysis::ax.inputFileName = "A.DAT";
  graph.input = analysis::GraphingInput();
  const auto refusedOnTheView = [] {
    for (const auto& t : gfx::TextItems())
      if (t.text.rfind("Page not printed to file ", 0) == 0 &&
          t.text.find("a.dat: it is a data file of this graph") != std::string::npos)
        return true;
    return false;
  };
  hl::Start(Reader() + hl::Text("a") + Answer("2") + hl::Keys({key::kEnter, key::kCtrlEnter}) + hl::Text("x") +
            hl::Keys({key::kEscape}) + hl::Text("y"));
  const std::array<double, kSampleCount> samples{1.0, 0.5};
  ShowGraph(kDataGraph, 0, 0.0, samples, {});
  EXPECT_EQ(hl::KeysLeft(), 0u);
  EXPECT_TRUE(refusedOnTheView());
  EXPECT_EQ(testsupport::ReadFile(dir_.Path("a.dat")), data);

  hl::Start(hl::Text("x"));
  graph.printer = true;
  ShowGraph(kDftGraph, 2, 1.0, samples, {{"A.DAT"}, ""});
  graph.printer = false;
  EXPECT_TRUE(refusedOnTheView());
  EXPECT_EQ(testsupport::ReadFile(dir_.Path("a.dat")), data);
  SetPrinterFilesDirectory("");
}

}  // namespace
}  // namespace graphing::testing_setup
