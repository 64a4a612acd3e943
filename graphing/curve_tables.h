// The colour and the symbol of each curve, by file (1..4) and curve (1..3
// for A, B, C), and the other fixed colours and characters of the graphs.
// Symbols are code page 437 characters drawn with the 8 x 8 font.
#pragma once

#include <cstdint>

namespace graphing {

constexpr int kCurveColour[5][4] = {
    {0, 0, 0, 0},
    {0, 7, 12, 14},   // file 1: light grey, light red, yellow
    {0, 13, 6, 11},   // file 2: light magenta, dark yellow, light cyan
    {0, 10, 4, 15},   // file 3: light green, red, white
    {0, 9, 5, 8},     // file 4: light blue, magenta, dark grey
};

constexpr char kCurveSymbol[5][4] = {
    {0, 0, 0, 0},
    {0, '\x1F', '\x16', 'x'},  // down triangle, thick bar, x
    {0, '\x1E', '\x04', '+'},  // up triangle, diamond, +
    {0, '\x10', '\x0F', '*'},  // right triangle, sun, *
    {0, '\x11', '\x09', '#'},  // left triangle, ring, #
};

// The line pattern of each curve on the printed page, where every curve is
// black: 16 bits, the first the most significant, each a sixtieth of an
// inch along the line (a pattern is 0.27 inch long). File 1 has a solid,
// a dashed and a dotted line; every curve of the four files its own.
constexpr uint16_t kCurvePattern[5][4] = {
    {0, 0, 0, 0},
    {0, 0xFFFF, 0xFF00, 0xCCCC},  // solid; long dashes; dots
    {0, 0xFFF0, 0xF0F0, 0xFC30},  // long dashes, short gaps; short dashes; dash and dot
    {0, 0xFFCC, 0xE0E0, 0xAAAA},  // long dash and dot; short dash, long gap; fine dots
    {0, 0xFE38, 0xFCCC, 0xF888},  // dash and short dash; dash and two dots; dash and three dots
};
// The sample line before a legend name: three line characters on the
// screen, a line of the curve's pattern on the page.
constexpr char kSampleLine[] = "\xC4\xC4\xC4";

constexpr int kGraphBackground = 1;   // blue
constexpr int kDrawingColour = 15;    // white: frame, ticks, labels, zero line
constexpr int kTitleColour = 14;      // yellow: titles, axis labels
constexpr int kStemColour = 12;       // light red
constexpr char kStemMarker = '\x1F';  // down triangle on top of each stem

}  // namespace graphing
