// Tick steps and tick labels of a graph axis.
//
// ChooseTickStep finds, for an axis of width d, the tick unit u (a power of
// ten; a minor tick stands at every multiple of u) and the label step s (u,
// 2u or 5u) such that the axis is more than 3 and less than 8 label steps
// wide. ChooseLabelFormat gives the label form for a step: the exponent form
// when |log10 s| > 3, otherwise fixed with as many decimals as s has.
#pragma once

#include <string>
#include <vector>

namespace graphing {

struct TickStep {
  double unit = 1.0;  // u
  double step = 1.0;  // s
};

struct LabelFormat {
  bool exponentForm = false;
  int decimals = 0;  // fixed form: after the point; exponent form: of the mantissa, at least 1
};

// A width that is 0 or less or not finite has no step of its own: it gets
// u = s = 1 (the callers widen such an axis before they draw it). The search
// ends after a bounded number of rounds for every input.
TickStep ChooseTickStep(double d);
// The step for the axis from low to high, also when its width lies beyond
// the largest double (from -1.7E+308 to 1.7E+308): the width is then
// searched as its half, with the same result.
TickStep ChooseTickStepOfRange(double low, double high);
LabelFormat ChooseLabelFormat(double step);
// Fixed form: the value with `decimals` digits after the point, no leading
// blank ("5", "-10", "0.25"). Exponent form: a mantissa of one digit, the
// point and max(1, decimals) digits (two significant digits as the axis
// rules have it), "E", the exponent's sign and at least two digits, after a
// blank when the value is not negative (" 2.0E+03", "-5.0E-04"). Zero never
// shows a minus sign.
std::string FormatTickLabel(double value, bool exponentForm, int decimals);
// The format for the labels of one axis (values in their order): the given
// one, with as many more digits as it takes for no two neighbouring labels
// to read the same (a manual axis from 1E+06 to 1.3E+06 labelled every
// 5E+04 reads " 1.00E+06 1.05E+06 ..." rather than " 1.0E+06 1.0E+06 ...").
LabelFormat DistinctLabelFormat(LabelFormat format, const std::vector<double>& values);

}  // namespace graphing
