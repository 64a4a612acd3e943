// The modern look of a graph, drawn from its scene (plot_scene.h) with cairo
// and pango: a white background, anti-aliased lines whose width grows with
// the picture, a sans-serif font (fontconfig's default, DejaVu Sans where
// installed) at a size that grows with it too, the titles above the plot,
// the axis labels beside their axes (the Y label turned a quarter), a legend
// inside the plot where it covers fewest points of the curves, and each of
// the twelve curves in a colour of its own (kModernPalette, every one at
// least 4.5:1 against white) with a dash pattern and a mark of its own.
//
// The ticks, their labels and the data positions are the scene's numbers
// placed by PlaceScene: the classic look's, mapped onto the modern plot
// area, which takes the whole picture but the room of its texts (the
// legend stands inside the plot, so no room is kept for it below).
//
// A picture is drawn in units of its surface: pixels for an image, points
// (1/72 inch) for a PDF or SVG page, whose texts stay texts and lines stay
// paths. A curve of more points than the picture resolves is thinned first,
// keeping in each column (a pixel, or a quarter point on a page) the first,
// lowest, highest and last of its consecutive points, and its marks one per
// cell of that size: a graph of 12 curves of 100,000 points is drawn in
// about 0.25 s. Called on the program's one thread.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "graphing/plot_scene.h"

typedef struct _cairo cairo_t;

namespace graphing {

// 0xRRGGBB, curve i = 3 (file - 1) + (curve - 1).
constexpr std::array<uint32_t, 12> kModernPalette = {
    0x1F5FB4, 0xC0392B, 0x1E7B34, 0x8E44AD, 0xB35900, 0x00797F,
    0xA3286E, 0x595959, 0x7A6200, 0x3F3FBF, 0xA0522D, 0x8B1A1A};
// The dash pattern of each curve, on and off lengths in units of the
// picture's scale (ModernScale); an empty one is solid. No period is longer
// than kLongestDashPeriod, so that the legend's sample shows three of each.
constexpr int kMaxDashes = 6;
struct DashPattern {
  int count = 0;
  double lengths[kMaxDashes] = {};
};
extern const std::array<DashPattern, 12> kModernDashes;
constexpr double kLongestDashPeriod = 12.0;
constexpr double kLegendSampleLength = 3 * kLongestDashPeriod;

// The index 0..11 of a curve's colour, dashes and mark.
int ModernCurveIndex(int file, int curve);
// How many units of the picture stand for one pixel of the classic 640 x 480
// screen: min(width / 640, height / 480).
double ModernScale(double width, double height);

// The plot area of a picture of that size: the picture less the room its
// texts take at the scene's sizes (ModernScale units): the title lines (or
// the Y axis's common part) above, the X tick labels, the X axis's common
// part, the X label and the view's bottom row below, the Y label and the
// widest Y tick label left, half the widest X tick label right. The texts
// are measured as this many widths and heights of their font's size: a
// character at most kCharWidthPerSize, a line kLineHeightPerSize.
constexpr double kCharWidthPerSize = 0.66, kLineHeightPerSize = 1.2;
PlotArea ModernPlotArea(const PlotScene& scene, double width, double height);

// The rectangle the legend takes in a picture of that size (left, top,
// right, bottom), inside the plot area: of its candidate places (the four
// corners, then the middles of the top, bottom, right and left edges) the
// first that covers the fewest points of the curves (their lines followed
// in steps of one scale unit, their marks and stems). Empty (all 0) when
// the scene has no legend entries.
struct LegendBox {
  double left = 0, top = 0, right = 0, bottom = 0;
};
LegendBox PlaceLegend(cairo_t* cr, const PlotScene& scene, double width, double height);

// Draws the scene on cr, over its whole width x height; statusLine (the
// view's bottom row, code page 437) in small letters at the bottom left.
void DrawModern(cairo_t* cr, const PlotScene& scene, double width, double height,
                std::string_view statusLine = {});

// The picture as RGBA bytes (8 bits each, not premultiplied), row by row.
std::vector<uint8_t> RenderModernRgba(const PlotScene& scene, int width, int height,
                                      std::string_view statusLine = {});

// The picture as the bytes of a file: a PNG of width x height pixels, or a
// one-page PDF or SVG of width x height points. Empty when cairo fails.
enum class PictureFormat { kPng, kPdf, kSvg };
std::string RenderModern(const PlotScene& scene, PictureFormat format, double width, double height);

}  // namespace graphing
