#include "graphing/legend.h"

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

// The sample line of a curve, its left end at x, for a legend name
// bottom-justified at y: on the screen three line characters in the curve's
// colour, on the page a line of the curve's pattern through the middle of
// the name's row (the page has no colours to tell the curves apart).
void DrawSampleLine(int x, int y, uint16_t pattern) {
  {
    OneTarget screen(true);
    DualMoveTo(x, y);
    DualOutText(kSampleLine);
  }
  OneTarget page(false);
  DualSetLinePattern(pattern);
  DualMoveTo(x, y - kSampleAbove);
  DualLineTo(x + kSampleWidth - 1, y - kSampleAbove);
  DualSetLinePattern(prn::kSolidPattern);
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
  for (int p = 1; p <= setup.openFiles && p <= kMaxGraphFiles; ++p) {
    const GraphFile& f = setup.files[p];
    if (!f.isOpen) continue;
    for (int j = 1; j <= kCurvesPerFile; ++j) {
      if (f.plotLabel[j].empty()) continue;
      DualSetColor(kCurveColour[p][j]);
      double rowOffset = 0.03 * ((j - 1) % 3);
      int y = RoundToInt((0.84 + rowOffset) * MY);
      const int nameX = RoundToInt(0.2 * (p - 1) * MX - 0.1 * MX);
      if (setup.plotFormat != kSymbols) DrawSampleLine(nameX - kSampleGap - kSampleWidth, y, kCurvePattern[p][j]);
      if (setup.plotFormat != kLines) {
        DualMoveTo(RoundToInt(0.2 * (p - 1) * MX - 0.12 * MX), y);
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
