#include "graphing/legend.h"

#include <string>

#include "graphing/curve_tables.h"
#include "graphing/layer.h"
#include "graphing/rounding.h"
#include "platform/graph.h"

namespace graphing {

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
      if (setup.plotFormat != kLines) {
        DualMoveTo(RoundToInt(0.2 * (p - 1) * MX - 0.12 * MX), y);
        DualOutText(std::string(1, kCurveSymbol[p][j]));
      }
      DualMoveTo(RoundToInt(0.2 * (p - 1) * MX - 0.1 * MX), y);
      DualOutText(f.plotLabel[j]);
    }
  }

  DualSetViewPort(a.x1, a.y1, a.x2, a.y2, true);
  DualSetColor(kDrawingColour);
}

}  // namespace graphing
