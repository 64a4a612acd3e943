// The ticks and labels of one graph axis as data: where the minor ticks
// stand, where the major (labelled) ticks stand with their texts, and the
// part common to every label written once beside the axis. Computed once
// per axis and then drawn, by the classic look (axes.h) or any other, each
// measuring its texts with its own font. Called on the program's one thread.
//
// Positions are in axis units: the values themselves on a linear axis, their
// common logarithm (decades) on a logarithmic one.
//
// A linear axis has its minor ticks at the multiples of the unit and its
// labels at the multiples of the step (ChooseTickStep), written in the form
// of the axis rules with as many digits as tell neighbours apart. When those
// texts do not all fit (a label longer than the room beside a Y axis, X
// labels that would touch, or a label beyond the picture), the first of
// these that fits is taken, each with every label first and then with fewer
// (the step raised along 1, 2, 5, 10, ... while three labels stay, then two):
//   1. the form of the axis rules;
//   2. the exponent form;
//   3. a common factor 1E+nn (nn a multiple of 3) written once as "x1E+09",
//      the labels fixed ("-1.9995" for -1.9995E+09);
//   4. a common offset written once as "+(-1E+07)" (or "+1E+07"), each label
//      the difference ("0.5" for -9999999.5);
//   5. both: the differences in a factor, "x1E+05 +(-2E+09)" ("-5" for
//      -2.0005E+09).
// When none fits, the last of them is taken (with the fewest labels).
//
// A logarithmic axis (positions in decades) has its labels at the powers of
// ten, written as such ("1E+03"); over less than three decades also at 2 and
// 5 times them, and at every multiple 1..9 when that still gives fewer than
// two labels; decades are left out (every 2nd, 5th, 10th, ...) while labels
// would touch. Its minor ticks stand at 1..9 times each power of ten that
// the axis holds (at the powers alone over more than ten decades). An axis
// of less than two such labels is labelled as a linear axis over its values,
// the positions their logarithms.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace graphing {

enum class AxisScale : int { kLinear = 0, kLogarithmic = 1 };

// At most this many ticks or labels per axis and kind, and decades on a
// logarithmic axis (an axis has fewer than 41 minor ticks; the bound only
// keeps a loop over extreme values short).
constexpr int kMaxTicksPerAxis = 1000;

struct AxisLabel {
  double at = 0.0;     // position, axis units
  double value = 0.0;  // the value the tick stands for
  std::string text;    // code page 437; a label reads offset + factor * text
};

struct AxisTicks {
  std::vector<double> minor;       // every tick position, the labelled ones included
  std::vector<AxisLabel> labels;   // the major ticks, ascending: where a grid stands
  std::string common;              // written once beside the axis; empty: none
  double factor = 1.0, offset = 0.0;
};

// How the labels of an axis must stand, in the pixels of the look that draws
// them. along(at) is a position's distance in pixels from the axis's low end
// (X: rightwards from the left edge; Y: upwards from the bottom edge);
// length is the axis's length in pixels; a tick stands where along is in
// 0 .. length + overshoot. width(text) is a text's extent in pixels.
//   X (stacked false): a label is centred on its tick (its box from
//     along - width / 2 on); every box lies in first .. last and neighbours
//     keep gap pixels between them.
//   Y (stacked true): a label is at most last pixels wide; neighbours are
//     at least height + gap pixels apart.
struct LabelRoom {
  std::function<double(double at)> along;
  std::function<int(const std::string& text)> width;
  int length = 0;
  int overshoot = 10;
  bool stacked = false;
  int first = 0, last = 0;
  int height = 8;
  int gap = 8;
};

// low < high (a sound range), in axis units.
AxisTicks PlanAxis(AxisScale scale, double low, double high, const LabelRoom& room);

// Whether the labels of a plan stand as the room asks (used by PlanAxis, and
// by the looks' tests).
bool LabelsFit(const std::vector<AxisLabel>& labels, const LabelRoom& room);

}  // namespace graphing
