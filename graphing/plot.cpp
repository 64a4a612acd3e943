#include "graphing/plot.h"

#include <algorithm>
#include <string>

#include "graphing/axes.h"
#include "graphing/curve_tables.h"
#include "graphing/curves.h"
#include "graphing/layer.h"
#include "graphing/legend.h"
#include "graphing/transform.h"
#include "platform/graph.h"

namespace graphing {

void DrawDataGraph(const GraphSetup& setup) {
  if (!setup.anyCurve) return;
  DrawTitlesAndLegend(setup);
  SetPlotTransform(setup.plotRange);
  DrawAxes(setup.plotRange, setup.axes);
  DualSetTextJustify(gfx::kCenterText, gfx::kCenterText);
  DrawCurves(setup);
}

void DrawResultGraph(int kind, int count, double yTop, const Samples& samples) {
  count = std::clamp(count, 0, kSampleCount);
  PlotRange r;
  if (kind == kAutocorrelationGraph) {
    r = {0.0, count + 1.0, -1.0, 1.0};
  } else {
    r = {-1.0, static_cast<double>(count), 0.0, yTop};
  }
  r = SoundRange(r);
  SetPlotTransform(r);
  DrawAxes(r);
  DualSetTextJustify(gfx::kCenterText, gfx::kCenterText);
  DrawStemPlot(count, samples);
}

void DrawStemPlot(int count, const Samples& samples) {
  count = std::clamp(count, 0, kSampleCount);
  MoveToData(count + 1.0, 0.0);
  LineToData(0.0, 0.0);
  DualSetColor(kStemColour);
  const std::string marker(1, kStemMarker);
  for (int i = 0; i < count; ++i) {
    MoveToData(i, 0.0);
    LineToData(i, samples[i]);
    DualOutText(marker);
  }
}

}  // namespace graphing
