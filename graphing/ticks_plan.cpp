// The ticks and labels of one axis as data (ticks_plan.h).
#include "graphing/ticks_plan.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "graphing/rounding.h"
#include "graphing/ticks.h"

namespace graphing {

namespace {

constexpr int kMaxTicks = kMaxTicksPerAxis;
// Raising the label step this often goes from a tenth of an axis to beyond it.
constexpr int kMaxRaises = 12;
// Over at most this many decades a logarithmic axis has its minor ticks at
// 1..9 times each power of ten; over fewer than the second, its labels at 2
// and 5 times them too.
constexpr double kMinorDecades = 10.0;
constexpr double kFewDecades = 3.0;

// A label step m u (m 1, 2 or 5; u a power of ten) and the next larger one.
struct Step {
  int m = 1;
  double u = 1.0;
  double Value() const { return m * u; }
  Step Next() const { return m == 1 ? Step{2, u} : m == 2 ? Step{5, u} : Step{1, 10 * u}; }
};

Step StepOf(const TickStep& t) {
  const double m = t.step / t.unit;
  return {m > 3.5 ? 5 : m > 1.5 ? 2 : 1, t.unit};
}

bool Shown(const LabelRoom& room, double at) {
  const int px = RoundToInt(room.along(at));
  return px >= 0 && px <= room.length + room.overshoot;
}

// The multiples of step within low .. high (a value on the high end
// counted, with room for its rounding) that stand on the axis, ascending.
// Each is taken as the unit times a whole number, so that a labelled tick
// is the very value of its minor tick.
std::vector<double> Multiples(double low, double high, double step, double unit, const LabelRoom& room) {
  std::vector<double> out;
  const double k0 = std::round(low / step), k1 = std::round(high / step);
  const double units = std::round(step / unit);  // a step is this many units
  if (!std::isfinite(k0) || !std::isfinite(k1) || k1 < k0) return out;
  const int span = static_cast<int>(std::min(k1 - k0, static_cast<double>(kMaxTicks)));
  for (int i = 0; i <= span; ++i) {
    const double v = units == 1.0 ? step * (k0 + i) : unit * (units * (k0 + i));
    if (v <= high + 1.0E-9 * unit && Shown(room, v)) out.push_back(v);
  }
  return out;
}

// The shortest exponent form that reads back as v exactly ("-1E+07",
// "1.25E+06").
std::string ExactText(double v) {
  char buf[64];
  for (int digits = 0; digits <= 17; ++digits) {
    std::snprintf(buf, sizeof buf, "%.*E", digits, v);
    if (std::strtod(buf, nullptr) == v) break;
  }
  return buf;
}

enum Form { kAxisRules, kExponent, kFactor, kOffset, kOffsetAndFactor, kForms };

// The factor 1E+nn (nn a multiple of 3, not 0) for values up to largest in
// size, written "x1E+09"; false when there is none.
bool ChooseFactor(double largest, double& factor, std::string& text) {
  if (!std::isfinite(largest) || largest == 0.0) return false;
  const int e = 3 * static_cast<int>(std::floor(std::log10(largest) / 3.0));
  if (e == 0) return false;
  factor = std::pow(10.0, e);
  char buf[16];
  std::snprintf(buf, sizeof buf, "x1E%+03d", e);
  text = buf;
  return true;
}

// Fixed, with as many decimals as the step has in units of the factor.
LabelFormat FixedInFactor(double step, double factor) {
  if (!(step / factor > 0.0)) return {false, 0};
  return {false, std::max(0, static_cast<int>(std::ceil(-std::log10(step / factor) - 1.0E-9)))};
}

// The labels of values in one form; false when the form does not apply to
// them (no factor of a thousand or more, no offset from 0).
bool WriteLabels(Form form, const std::vector<double>& values, double step, double low, double high,
                 AxisTicks& plan) {
  plan.labels.clear();
  plan.common.clear();
  plan.factor = 1.0;
  plan.offset = 0.0;
  std::vector<double> shown = values;  // what the texts say
  LabelFormat format = ChooseLabelFormat(step);
  switch (form) {
    case kAxisRules: break;
    case kExponent: format = {true, 1}; break;
    case kFactor: {
      if (!ChooseFactor(std::max(std::fabs(low), std::fabs(high)), plan.factor, plan.common)) return false;
      format = FixedInFactor(step, plan.factor);
      for (double& v : shown) v /= plan.factor;
      break;
    }
    case kOffset:
    case kOffsetAndFactor: {
      const double p = std::pow(10.0, std::floor(std::log10(high - low)) + 1.0);
      const double base = std::round((low / 2 + high / 2) / p) * p;
      if (!std::isfinite(base) || base == 0.0) return false;
      plan.offset = base;
      double largest = 0.0;
      for (double& v : shown) {
        v -= base;
        largest = std::max(largest, std::fabs(v));
      }
      const std::string b = ExactText(base);
      const std::string offset = base < 0 ? "+(" + b + ")" : "+" + b;
      plan.common = offset;
      if (form == kOffsetAndFactor) {
        // The differences in a factor too: "x1E+05 +(-2E+09)".
        std::string factor;
        if (!ChooseFactor(largest, plan.factor, factor)) return false;
        format = FixedInFactor(step, plan.factor);
        for (double& v : shown) v /= plan.factor;
        plan.common = factor + " " + offset;
      }
      break;
    }
    case kForms: return false;
  }
  format = DistinctLabelFormat(format, shown);
  for (size_t i = 0; i < values.size(); ++i)
    plan.labels.push_back({values[i], values[i], FormatTickLabel(shown[i], format.exponentForm, format.decimals)});
  return true;
}

AxisTicks PlanLinear(double low, double high, const LabelRoom& room) {
  const TickStep ts = ChooseTickStepOfRange(low, high);
  AxisTicks plan;
  plan.minor = Multiples(low, high, ts.unit, ts.unit, room);
  AxisTicks last;
  bool any = false;
  // Three labels at least first, then two.
  for (const size_t fewest : {size_t{3}, size_t{2}}) {
    for (int form = kAxisRules; form < kForms; ++form) {
      Step s = StepOf(ts);
      for (int raise = 0; raise <= kMaxRaises; ++raise, s = s.Next()) {
        const std::vector<double> values = Multiples(low, high, s.Value(), ts.unit, room);
        if (raise > 0 && values.size() < fewest) break;
        AxisTicks candidate = plan;
        if (!WriteLabels(static_cast<Form>(form), values, s.Value(), low, high, candidate)) break;
        if (LabelsFit(candidate.labels, room)) return candidate;
        last = std::move(candidate);
        any = true;
      }
    }
  }
  if (!any) WriteLabels(kAxisRules, Multiples(low, high, ts.step, ts.unit, room), ts.step, low, high, plan);
  else plan = std::move(last);
  return plan;
}

std::string PowerText(int multiple, int decade) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%dE%+03d", multiple, decade);
  return buf;
}

// The labels of a logarithmic axis at the given multiples of the powers of
// ten whose exponent is a multiple of stride.
std::vector<AxisLabel> PowerLabels(double low, double high, const std::vector<int>& multiples, int stride,
                                   const LabelRoom& room) {
  std::vector<AxisLabel> out;
  const double first = std::floor(low), last = std::floor(high);
  if (!(last - first < kMaxTicks)) return out;
  for (double n = first; n <= last; ++n) {
    const int decade = static_cast<int>(n);
    if (decade % stride != 0) continue;
    for (int m : multiples) {
      const double at = n + std::log10(static_cast<double>(m));
      if (at < low - 1.0E-12 || at > high + 1.0E-12 || !Shown(room, at)) continue;
      out.push_back({at, m * std::pow(10.0, n), PowerText(m, decade)});
    }
  }
  return out;
}

AxisTicks PlanLogarithmic(double low, double high, const LabelRoom& room) {
  AxisTicks plan;
  const double span = high - low;
  if (!(span > 0.0) || !std::isfinite(span) || span > kMaxTicks) return plan;
  const double first = std::floor(low), last = std::floor(high);
  for (double n = first; n <= last; ++n)
    for (int m = 1; m <= (span <= kMinorDecades ? 9 : 1); ++m) {
      const double at = n + std::log10(static_cast<double>(m));
      if (at >= low - 1.0E-12 && at <= high + 1.0E-12 && Shown(room, at)) plan.minor.push_back(at);
    }

  std::vector<int> multiples = {1};
  if (span < kFewDecades) multiples = {1, 2, 5};
  plan.labels = PowerLabels(low, high, multiples, 1, room);
  if (plan.labels.size() < 2) plan.labels = PowerLabels(low, high, {1, 2, 3, 4, 5, 6, 7, 8, 9}, 1, room);
  if (plan.labels.size() < 2) {
    // Less than a decade between two such labels: a linear axis over the
    // values, each at its logarithm.
    LabelRoom linear = room;
    linear.along = [&room](double v) { return v > 0.0 ? room.along(std::log10(v)) : -1.0; };
    AxisTicks values = PlanLinear(std::pow(10.0, low), std::pow(10.0, high), linear);
    for (double& v : values.minor) v = std::log10(v);
    for (AxisLabel& l : values.labels) l.at = std::log10(l.value);
    return values;
  }
  // Decades left out while labels touch: every 2nd, 5th, 10th, ...
  Step stride{1, 1.0};
  for (int raise = 0; raise <= kMaxRaises && !LabelsFit(plan.labels, room); ++raise) {
    stride = stride.Next();
    std::vector<AxisLabel> fewer = PowerLabels(low, high, {1}, static_cast<int>(stride.Value()), room);
    if (fewer.size() < 2) break;
    plan.labels = std::move(fewer);
  }
  return plan;
}

}  // namespace

bool LabelsFit(const std::vector<AxisLabel>& labels, const LabelRoom& room) {
  int previous = 0;  // X: the last pixel of the previous box; Y: its position
  for (size_t i = 0; i < labels.size(); ++i) {
    const int px = RoundToInt(room.along(labels[i].at));
    const int w = room.width(labels[i].text);
    if (room.stacked) {
      if (w > room.last) return false;
      if (i > 0 && std::abs(px - previous) < room.height + room.gap) return false;
      previous = px;
    } else {
      const int left = px - w / 2, right = left + w - 1;
      if (left < room.first || right > room.last) return false;
      if (i > 0 && left - previous - 1 < room.gap) return false;
      previous = right;
    }
  }
  return true;
}

AxisTicks PlanAxis(AxisScale scale, double low, double high, const LabelRoom& room) {
  if (scale == AxisScale::kLogarithmic) return PlanLogarithmic(low, high, room);
  return PlanLinear(low, high, room);
}

}  // namespace graphing
