#include "graphing/legend.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "graphing/curve_tables.h"
#include "graphing/layer.h"
#include "graphing/rounding.h"
#include "platform/graph.h"
#include "platform/printkit.h"

namespace graphing {

namespace {

// The sample line: as wide as its three line characters on the screen, it
// ends this far before the legend name.
constexpr int kSampleWidth = 3 * 8;
constexpr int kSampleGap = 2;
// The middle row of a text of size 1 justified to its bottom at y.
constexpr int kSampleAbove = 4;
// On the page a sample shows at least this many periods of its pattern, so
// that patterns alike in their first period (solid and long dashes) are
// told apart.
constexpr int kSamplePeriods = 3;
constexpr int kPatternBits = 16;
// Between one file's longest name and the next file's sample or symbol.
constexpr int kColumnSpace = 8;
constexpr int kCharWidth = 8;

// The sample line of a curve, for a legend name bottom-justified at y whose
// left end is nameX: on the screen three line characters in the curve's
// colour just before the name, on the page a line of the curve's pattern
// pageWidth pixels long through the middle of the name's row (the page has
// no colours to tell the curves apart).
void DrawSampleLine(int nameX, int y, int pageWidth, uint16_t pattern) {
  {
    OneTarget screen(true);
    DualMoveTo(nameX - kSampleGap - kSampleWidth, y);
    DualOutText(kSampleLine);
  }
  OneTarget page(false);
  DualSetLinePattern(pattern);
  DualMoveTo(nameX - kSampleGap - pageWidth, y - kSampleAbove);
  DualLineTo(nameX - kSampleGap - 1, y - kSampleAbove);
  DualSetLinePattern(prn::kSolidPattern);
}

// The legend's columns: where each file's names begin, relative to the
// plot area's corner, and how long the page's sample lines are.
struct LegendColumns {
  std::array<int, kMaxGraphFiles + 1> nameX{};
  int pageSample = kSampleWidth;
};

// The screen pixels of kSamplePeriods periods of a pattern on the open
// page; the screen's sample width when no page is drawn.
int PageSampleWidth() {
  if (!layer.printerOn || prn::Page().dpiX <= 0 || !(layer.xScale > 0.0)) return kSampleWidth;
  const double dots = kSamplePeriods * kPatternBits * static_cast<double>(prn::Page().dpiX) / prn::kPatternUnitsPerInch;
  return std::max(kSampleWidth, static_cast<int>(std::ceil(dots / layer.xScale)) + 1);
}

// Each file's column at 0.2 MX from the last (file 1's names at -0.1 MX),
// unless the one before it is wider: then it begins a blank after that
// one's longest name, its sample or symbol first, so that no legend line
// crosses a name. The page's samples are as long as the picture's width
// allows (kSamplePeriods periods when it can), the first never left of the
// picture.
LegendColumns LayOutColumns(const GraphSetup& setup, double MX) {
  const PlotArea& a = graph.area;
  const int leftEdge = -a.x1, rightEdge = gfx::GetMaxX() - a.x1;
  std::array<int, kMaxGraphFiles + 1> longest{};
  for (int p = 1; p <= setup.openFiles && p <= kMaxGraphFiles; ++p) {
    if (!setup.files[p].isOpen) continue;
    for (int j = 1; j <= kCurvesPerFile; ++j)
      longest[p] = std::max(longest[p], static_cast<int>(setup.files[p].plotLabel[j].size()));
  }
  LegendColumns c;
  for (int sample = PageSampleWidth(); sample >= kSampleWidth; --sample) {
    // What stands before a name: its symbol (0.02 MX before it), or its sample.
    const int lead = setup.plotFormat == kSymbols ? RoundToInt(0.02 * MX) : sample + kSampleGap;
    int end = leftEdge - kColumnSpace - 1;  // the last pixel of the previous column
    for (int p = 1; p <= kMaxGraphFiles; ++p) {
      const int classic = RoundToInt(0.2 * (p - 1) * MX - 0.1 * MX);
      c.nameX[p] = std::max(classic, end + 1 + kColumnSpace + lead);
      if (longest[p] > 0) end = c.nameX[p] + kCharWidth * longest[p] - 1;
    }
    c.pageSample = setup.plotFormat == kSymbols ? 0 : sample;
    if (end <= rightEdge) break;
  }
  return c;
}

}  // namespace

void DrawTitlesAndLegend(const GraphSetup& setup) {
  const PlotArea& a = graph.area;
  const double MX = gfx::GetMaxX(), MY = gfx::GetMaxY();

  DualSetColor(kTitleColour);
  DualSetViewPort(a.x1, a.y1, a.x2, a.y2, false);

  DualSetTextJustify(gfx::kLeftText, gfx::kCenterText);
  DualSetTextStyle(gfx::kDefaultFont, gfx::kVertDir, 1);
  DualMoveTo(-RoundToInt(0.1 * MX), RoundToInt(0.36 * MY));
  DualOutText(setup.yAxisLabel);

  DualSetTextJustify(gfx::kRightText, gfx::kBottomText);
  DualSetTextStyle(gfx::kDefaultFont, gfx::kHorizDir, 1);
  DualMoveTo(RoundToInt(0.8 * MX), RoundToInt(0.73 * MY));
  DualOutText(setup.xAxisLabel);

  DualSetTextJustify(gfx::kCenterText, gfx::kBottomText);
  DualMoveTo(RoundToInt(0.3 * MX), RoundToInt(0.77 * MY));
  DualOutText(setup.titleLine1);
  DualMoveTo(RoundToInt(0.3 * MX), RoundToInt(0.8 * MY));
  DualOutText(setup.titleLine2);

  DualSetTextJustify(gfx::kLeftText, gfx::kBottomText);
  const LegendColumns columns = LayOutColumns(setup, MX);
  for (int p = 1; p <= setup.openFiles && p <= kMaxGraphFiles; ++p) {
    const GraphFile& f = setup.files[p];
    if (!f.isOpen) continue;
    const int nameX = columns.nameX[p];
    // The symbol stands where the classic column has it, before the name.
    const int symbolX = nameX - (RoundToInt(0.2 * (p - 1) * MX - 0.1 * MX) - RoundToInt(0.2 * (p - 1) * MX - 0.12 * MX));
    for (int j = 1; j <= kCurvesPerFile; ++j) {
      if (f.plotLabel[j].empty()) continue;
      DualSetColor(kCurveColour[p][j]);
      double rowOffset = 0.03 * ((j - 1) % 3);
      int y = RoundToInt((0.84 + rowOffset) * MY);
      if (setup.plotFormat != kSymbols) DrawSampleLine(nameX, y, columns.pageSample, kCurvePattern[p][j]);
      if (setup.plotFormat != kLines) {
        DualMoveTo(symbolX, y);
        DualOutText(std::string(1, kCurveSymbol[p][j]));
      }
      DualMoveTo(nameX, y);
      DualOutText(f.plotLabel[j]);
    }
  }

  DualSetViewPort(a.x1, a.y1, a.x2, a.y2, true);
  DualSetColor(kDrawingColour);
}

}  // namespace graphing
