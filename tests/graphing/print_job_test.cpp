// The print job on the headless console: the font check and the reading of
// PRINTER.CFG in OpenGraphics with their messages and pauses, the page of the
// configured size with the scale factors of the drawing layer, the width fit
// on the page, and PrintAndClosePage with the line that says what became of
// the page.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "graphing/graphics.h"
#include "graphing/layer.h"
#include "graphing/show_graph.h"
#include "graphing/state.h"
#include "platform/console.h"
#include "platform/graph.h"
#include "platform/headless.h"
#include "platform/key_codes.h"
#include "platform/printkit.h"
#include "support/temp_dir.h"

namespace graphing {
namespace {

namespace hl = con::headless;
const std::string kFont = std::string(ESTIMO_SOURCE_DIR) + "/share/DEFFONT.GLF";

class PrintJob : public testing::Test {
 protected:
  void SetUp() override {
    ResetDrawingLayer();
    SetPrinterFilesDirectory(dir.Host());
    hl::Start(hl::Keys({con::key::kEnter}));
    con::Window(41, 5, 80, 20);  // a panel as the setup screen leaves it
    hl::OnDelay([this](int64_t, int ms) { pauses.push_back(ms); });
  }
  void TearDown() override {
    CloseGraphics();
    SetPrinterFilesDirectory("");
    graph.printer = false;
  }
  void PutFont() { dir.Put("DEFFONT.GLF", testsupport::ReadFile(kFont)); }
  // The panel's rows from its third line on, as far as they hold text.
  std::vector<std::string> PanelLines() {
    std::vector<std::string> out;
    for (int y = 7; y <= 20; ++y) {
      std::string row = hl::Text(41, y, 40);
      row.erase(row.find_last_not_of(' ') + 1);
      if (row.empty()) break;
      out.push_back(row);
    }
    return out;
  }
  std::string LastText() {
    const auto& items = gfx::TextItems();
    return items.empty() ? "" : items.back().text;
  }
  testsupport::TempDir dir;
  std::vector<int> pauses;
};

TEST_F(PrintJob, AMissingFontFileIsSaidAndTheGraphIsShownOnly) {
  dir.Put("PRINTER.CFG", "PDF\nHIGH RESOLUTION\nLANDSCAPE\n");
  bool print = true;
  OpenGraphics(print);
  EXPECT_FALSE(print);
  EXPECT_FALSE(layer.printerOn);
  EXPECT_FALSE(prn::PageIsOpen());
  // The 40 columns of the panel break the first line between words.
  EXPECT_EQ(PanelLines(), (std::vector<std::string>{"     Printer font file DEFFONT.GLF is",
                                                    "     not", "     in directory containing ANALYX"}));
  EXPECT_EQ(pauses, (std::vector<int>{3000, 1000}));
}

TEST_F(PrintJob, NoPrintRequestTouchesNeitherFileButStillPauses) {
  bool print = false;
  OpenGraphics(print);
  EXPECT_TRUE(PanelLines().empty());
  EXPECT_EQ(pauses, std::vector<int>{1000});
  EXPECT_FALSE(prn::PageIsOpen());
}

TEST_F(PrintJob, AMissingConfigurationPrintsWithTheDefaultsAndScalesThePage) {
  PutFont();
  bool print = true;
  OpenGraphics(print);
  ASSERT_TRUE(print);
  EXPECT_EQ(PanelLines(), (std::vector<std::string>{
                              "     PRINTER.CFG file not found in", "     program directory -",
                              "     Default parameters will be used:", "       EpsonFX",
                              "       Medium Resolution", "       Portrait"}));
  EXPECT_EQ(pauses, std::vector<int>{1000});
  // EpsonFX, medium resolution, portrait: 7 x 6 inches at 120 x 72.
  EXPECT_TRUE(layer.printerOn);
  EXPECT_EQ(prn::PageMaxX(), 839);
  EXPECT_EQ(prn::PageMaxY(), 431);
  EXPECT_DOUBLE_EQ(layer.xScale, 839.0 / 639.0);
  EXPECT_DOUBLE_EQ(layer.yScale, 431.0 / 479.0);
  DualSetViewPort(0, 0, 639, 479, true);
  DualSetColor(15);
  DualMoveTo(320, 240);
  DualLineTo(639, 479);
  EXPECT_TRUE(prn::Page().Dot(420, 216));
  EXPECT_TRUE(prn::Page().Dot(839, 431));
  PrintAndClosePage();
  EXPECT_FALSE(layer.printerOn);
  EXPECT_FALSE(prn::PageIsOpen());
  EXPECT_EQ(dir.Get("PRINTER.PRN").substr(0, 2), "\x1b@");  // ESC/P in the current directory
  EXPECT_EQ(LastText(), "Page printed to file " + dir.Host() + "/PRINTER.PRN");
  EXPECT_TRUE(gfx::GraphActive());  // the graph stays on the screen
}

TEST_F(PrintJob, PageTextCoversTheShareOfTheWidthItCoversOnTheScreen) {
  PutFont();
  dir.Put("PRINTER.CFG", "HPLASERJET\nHIGH RESOLUTION\nLANDSCAPE\nFILE out.pcl\n");
  bool print = true;
  OpenGraphics(print);
  ASSERT_TRUE(layer.printerOn);
  EXPECT_EQ(prn::PageMaxX(), 2699);
  DualSetViewPort(0, 0, 639, 479, true);
  DualSetColor(14);
  DualSetTextJustify(gfx::kLeftText, gfx::kTopText);
  DualSetTextStyle(0, gfx::kHorizDir, 1);
  DualOutTextXY(100, 100, "MMMMMMMMMM");  // 80 pixels on the screen
  int left = 1 << 30, right = -1;
  for (int y = 0; y <= prn::PageMaxY(); ++y)
    for (int x = 0; x <= prn::PageMaxX(); ++x)
      if (prn::Page().Dot(x, y)) {
        left = std::min(left, x);
        right = std::max(right, x);
      }
  // From 100 to 180 screen pixels: 422 to 760 dots, less the cell's margins.
  const double scale = 2699.0 / 639.0;
  EXPECT_NEAR(left, 100 * scale, 0.1 * 80 * scale);
  EXPECT_NEAR(right, 180 * scale, 0.1 * 80 * scale);
  EXPECT_GT(right - left, 0.8 * 80 * scale);
}

TEST_F(PrintJob, TextWithoutAStyleIsPrintedAtTheScreensSizeScaled) {
  PutFont();
  dir.Put("PRINTER.CFG", "HPLASERJET\nHIGH RESOLUTION\nLANDSCAPE\n");
  bool print = true;
  OpenGraphics(print);
  ASSERT_TRUE(layer.printerOn);
  DualOutTextXY(10, 10, "H");  // as the result graphs write their labels
  int top = 1 << 30, bottom = -1;
  for (int y = 0; y <= prn::PageMaxY(); ++y)
    for (int x = 0; x <= prn::PageMaxX(); ++x)
      if (prn::Page().Dot(x, y)) {
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
  // The 8-pixel cell of size 1 is 8 x 2099 / 479 = 35 dots on the page; a
  // capital covers the upper two thirds of the stroke font's cell.
  const double cell = 8.0 * 2099 / 479;
  EXPECT_NEAR(bottom - top, cell * 6 / 9, 3);
}

TEST_F(PrintJob, TextStylesAndTheWidthRatioReachThePage) {
  PutFont();
  dir.Put("PRINTER.CFG", "HPLASERJET\nHIGH RESOLUTION\nLANDSCAPE\n");
  bool print = true;
  OpenGraphics(print);
  ASSERT_TRUE(layer.printerOn);
  const double xScale = 2699.0 / 639.0, yScale = 2099.0 / 479.0;
  // The stroke font's cell is 6 units wide and 9 high: a text of n letters
  // at size s is n * 6 * s / 9 dots long at ratio 1:1.
  auto oneToOneWidth = [](int n, int size) { return static_cast<int>(std::lround(n * 6.0 * size / 9)); };
  struct Case { int font, direction, size; double height; };
  const Case cases[] = {
      {0, gfx::kHorizDir, 1, 8 * yScale},  {0, gfx::kVertDir, 2, 16 * xScale},
      {0, gfx::kHorizDir, 0, 8 * yScale},  {1, gfx::kHorizDir, 4, 28 * 1.259 * yScale},
      {3, gfx::kVertDir, 12, 112 * 1.259 * xScale},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.font << "/" << c.direction << "/" << c.size);
    DualSetTextStyle(c.font, c.direction, c.size);
    prn::PageSetUserCharSize(1, 1, 1, 1);
    EXPECT_EQ(prn::PageTextWidth("ABC"), oneToOneWidth(3, static_cast<int>(std::lround(c.height))));
  }
  // The width ratio: the screen's 8 x 8 letters at size 1 against the page's.
  DualSetTextStyle(0, gfx::kHorizDir, 1);
  DualOutTextXY(10, 10, "Frequency");
  const int kw = oneToOneWidth(9, static_cast<int>(std::lround(8 * yScale)));
  int xMul = 0, xDiv = 0, yMul = 0, yDiv = 0;
  prn::PageGetUserCharSize(xMul, xDiv, yMul, yDiv);
  EXPECT_EQ(xMul, static_cast<int>(std::lround(15 * 72 * xScale / kw)));
  EXPECT_EQ(xDiv, 15);
  EXPECT_EQ(yMul, 1);
  EXPECT_EQ(yDiv, 1);
}

TEST_F(PrintJob, AResultGraphPrintsToTheConfiguredFileAndSaysSo) {
  PutFont();
  dir.Put("PRINTER.CFG", "pdf\nhigh resolution\nlandscape\nFILE graph.pdf\n");
  std::array<double, kSampleCount> samples{};
  for (int i = 0; i < 8; ++i) samples[i] = 0.25 * i;
  graph.printer = true;
  ShowGraph(kDftGraph, 8, 2.1, samples, {});
  EXPECT_EQ(dir.Get("graph.pdf").substr(0, 5), "%PDF-");
  EXPECT_EQ(LastText(), "Page printed to file " + dir.Host() + "/graph.pdf");
}

TEST_F(PrintJob, AFailedPrintIsSaidOnTheView) {
  PutFont();
  struct Case { std::string destination, line; };
  const Case cases[] = {
      {"COMMAND false", "Page not printed through false: false ended with exit code 1"},
      {"DEVICE " + dir.Path("lp0"), "Page not printed to device " + dir.Path("lp0") +
                                        ": No such file or directory"},
      {"FILE " + dir.Host(), "Page not printed to file " + dir.Host() + ": access denied"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.destination);
    dir.Put("PRINTER.CFG", "EPSONLQ\nHIGH RESOLUTION\nPORTRAIT\n" + c.destination + "\n");
    bool print = true;
    OpenGraphics(print);
    ASSERT_TRUE(layer.printerOn);
    PrintAndClosePage();
    prn::PrintReport r = prn::PageLastPrint();
    EXPECT_FALSE(r.printed);
    EXPECT_EQ("Page not printed " + r.where + ": " + r.reason, c.line);
    EXPECT_EQ(LastText(), PrintResultLine(r));
    // The line stands on the bottom row of the view.
    EXPECT_EQ(gfx::TextItems().back().bottom, gfx::GetMaxY());
    EXPECT_EQ(gfx::TextItems().back().left, 0);
    CloseGraphics();
  }
  EXPECT_FALSE(std::filesystem::exists(dir.Path("lp0")));
}

// A FILE destination that is one of the graph's data files (however the
// data file's name was typed, a link to it too) is refused before a page
// opens: the data file stays whole and the view says why. Another file prints.
TEST_F(PrintJob, APageNeverReplacesADataFileOfItsGraph) {
  PutFont();
  const std::string data = "0 1\r\n1 2\r\n";
  dir.Put("SINE.DAT", data);
  ASSERT_EQ(::symlink("SINE.DAT", dir.Path("link.dat").c_str()), 0);
  struct Case { std::string target; std::vector<std::string> files; bool refused; };
  const Case cases[] = {
      {"SINE.DAT", {"SINE.DAT"}, true},
      {"SINE.DAT", {"OTHER.DAT", "sine.dat"}, true},
      {"link.dat", {"SINE.DAT"}, true},
      {"graph.pdf", {"SINE.DAT"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.target);
    dir.Put("PRINTER.CFG", "PDF\nHIGH RESOLUTION\nLANDSCAPE\nFILE " + c.target + "\n");
    bool print = true;
    OpenGraphics(print, {c.files, ""});
    if (!c.refused) {
      EXPECT_TRUE(print);
      EXPECT_TRUE(prn::PageIsOpen());
    } else {
      EXPECT_FALSE(print);
      EXPECT_FALSE(layer.printerOn);
      EXPECT_FALSE(prn::PageIsOpen());
      ASSERT_FALSE(gfx::TextItems().empty());
      const std::string said = gfx::TextItems().back().text;
      EXPECT_EQ(said.rfind("Page not printed to file ", 0), 0u) << said;
      const std::string why = c.target + ": it is a data file of this graph";
      ASSERT_GE(said.size(), why.size());
      EXPECT_EQ(said.substr(said.size() - why.size()), why);
    }
    CloseGraphics();
    EXPECT_EQ(testsupport::ReadFile(dir.Path("SINE.DAT")), data);
  }
}

// A print that cannot be made says why on the bottom row of the view, and
// nothing is written: a mode the kit refuses, and a font file that is empty,
// no font, cut short, or far larger than a font can be.
TEST_F(PrintJob, APageThatCannotBeMadeIsSaidOnTheView) {
  const std::string font = testsupport::ReadFile(kFont);
  std::string noise(2000, '\0');
  for (size_t i = 0; i < noise.size(); ++i) noise[i] = static_cast<char>((i * 131 + 7) % 256);
  struct Case { std::string printer, font; size_t sparse; std::string line; };
  const Case cases[] = {
      {"EPSONMX\nHIGH RESOLUTION\nLANDSCAPE", font, 0,
       "Page not printed: EPSONMX does not print at HIGH RESOLUTION"},
      {"PDF\nHIGH RESOLUTION\nLANDSCAPE", "", 0, "Page not printed: DEFFONT.GLF is damaged (empty)"},
      {"PDF\nHIGH RESOLUTION\nLANDSCAPE", noise, 0,
       "Page not printed: DEFFONT.GLF is damaged (line 1: not a GLF1 font)"},
      {"HPLASERJET\nLOW RESOLUTION\nPORTRAIT", font.substr(0, font.rfind('\n', font.size() / 2) + 1), 0,
       "Page not printed: DEFFONT.GLF is damaged (cut short: no end line)"},
      {"PNG\nLOW RESOLUTION\nPORTRAIT", "", size_t{1} << 30,
       "Page not printed: DEFFONT.GLF is larger than 256 KB"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    dir.Put("PRINTER.CFG", c.printer + "\nFILE out.prn\n");
    dir.Put("DEFFONT.GLF", c.font);
    if (c.sparse != 0) {
      ASSERT_EQ(::truncate(dir.Path("DEFFONT.GLF").c_str(), static_cast<off_t>(c.sparse)), 0);
    }
    bool print = true;
    OpenGraphics(print);
    EXPECT_FALSE(print);
    EXPECT_FALSE(layer.printerOn);
    ASSERT_FALSE(gfx::TextItems().empty());
    const gfx::TextItem& said = gfx::TextItems().back();
    EXPECT_EQ(said.text, c.line);
    EXPECT_EQ(said.bottom, gfx::GetMaxY());
    EXPECT_EQ(said.left, 0);
    CloseGraphics();
    EXPECT_FALSE(std::filesystem::exists(dir.Path("out.prn")));
  }
}

TEST(PrintResultLine, LongDestinationsLoseTheirMiddle) {
  struct Case { bool printed; std::string where, reason, line; std::string shortWhere = "", shortReason = ""; };
  const std::string longPath = "to file /home/anna/courses/kalman/week7/results/spectra/GRAPH.PDF";
  const Case cases[] = {
      {true, "to file /tmp/GRAPH.PDF", "", "Page printed to file /tmp/GRAPH.PDF"},
      {false, "through lp -d laser", "lp ended with exit code 1",
       "Page not printed through lp -d laser: lp ended with exit code 1"},
      {true, longPath, "", "Page printed " + longPath},  // 78 characters: all of it
      {false, longPath, "access denied",
       "Page not printed to file /home/anna/cou...sults/spectra/GRAPH.PDF: access denied"},
      // A reason too long for the row loses its end; a short destination stays.
      {false, "through badlp", "badlp ended with exit code 4: badlp: printer office is not ready",
       "Page not printed through badlp: badlp ended with exit code 4: badlp: printer ..."},
      // A command that failed with a long reason: its program alone, and the
      // reason without the name it repeats.
      {false, "through lp -d laser -o raw", "lp ended with exit code 1: lp: The printer or class does not exist.",
       "Page not printed through lp: exit code 1: The printer or class does not exist.", "through lp",
       "exit code 1: The printer or class does not exist."},
      {false, "through lp -d laser", "lp ended with exit code 1", "Page not printed through lp -d laser: lp ended with exit code 1",
       "through lp", "exit code 1"},  // it fits: the whole line
      // A page that never opened names no destination.
      {false, "", "EPSONMX does not print at HIGH RESOLUTION",
       "Page not printed: EPSONMX does not print at HIGH RESOLUTION"},
  };
  for (const Case& c : cases) {
    prn::PrintReport r;
    r.printed = c.printed;
    r.where = c.where;
    r.reason = c.reason;
    r.shortWhere = c.shortWhere;
    r.shortReason = c.shortReason;
    const std::string line = PrintResultLine(r);
    EXPECT_EQ(line, c.line);
    EXPECT_LE(line.size(), 80u);  // the whole line stays in sight, across the view
  }
}

}  // namespace
}  // namespace graphing
