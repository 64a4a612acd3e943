#include "graphing/ticks.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "graphing/rounding.h"

namespace graphing {

namespace {

// t runs over powers of ten; 10^±400 lies beyond every finite double width,
// so the search for a finite width ends well inside this many rounds.
constexpr int kMaxSearchRounds = 1000;

// More digits than a double holds tell no two labels apart.
constexpr int kMaxLabelDecimals = 17;

// t = 10^n, taken as a power rather than by repeated multiplication so that
// u and s are the nearest doubles to their powers of ten.
double PowerOfTen(int n) { return std::pow(10.0, n); }

}  // namespace

namespace {

// The search of ChooseTickStep with a := t d / divA and b := t d / divB; a
// width that overflows is searched as its half with the divisors halved.
TickStep SearchTickStep(double d, double divA, double divB) {
  TickStep r;
  if (!(d > 0.0) || !std::isfinite(d)) return r;
  int n = 0;  // t = 10^n
  for (int round = 0; round < kMaxSearchRounds; ++round) {
    double t = PowerOfTen(n);
    double a = t * d / divA;
    double b = t * d / divB;
    int m = 0;
    if (a < 1.0 && 1.0 < b) m = 1;
    else if (a < 2.0 && 2.0 < b) m = 2;
    else if (a < 5.0 && 5.0 < b) m = 5;
    if (m != 0) {
      r.unit = PowerOfTen(-n);
      r.step = m * PowerOfTen(-n);
      return r;
    }
    if (b <= 1.0) ++n;  // t := 10 t
    else --n;           // a >= 5: t := 0.1 t
  }
  return r;
}

}  // namespace

TickStep ChooseTickStep(double d) { return SearchTickStep(d, 8.0, 3.0); }

TickStep ChooseTickStepOfRange(double low, double high) {
  const double d = high - low;
  if (std::isfinite(d) || !std::isfinite(low) || !std::isfinite(high)) return ChooseTickStep(d);
  return SearchTickStep(high / 2 - low / 2, 4.0, 1.5);
}

LabelFormat ChooseLabelFormat(double step) {
  LabelFormat f;
  double e = std::log10(step);
  if (!std::isfinite(e) || std::fabs(e) > 3.0) {
    f.exponentForm = true;
    return f;
  }
  f.decimals = e < 0.0 ? RoundToInt(std::fabs(e - 0.5 + 1.0E-8)) : 0;
  return f;
}

std::string FormatTickLabel(double value, bool exponentForm, int decimals) {
  char buf[400];  // a fixed form of the largest double has 309 digits
  if (exponentForm) {
    const int mantissa = std::clamp(decimals, 1, kMaxLabelDecimals);
    // Rounding to the shown digits decides the sign: -0.00 shows as 0.
    std::snprintf(buf, sizeof buf, "%.*E", mantissa, value);
    if (buf[0] == '-' && std::strtod(buf, nullptr) == 0.0) std::snprintf(buf, sizeof buf, "%.*E", mantissa, 0.0);
    std::string text = buf;
    return text[0] == '-' ? text : " " + text;
  }
  decimals = std::clamp(decimals, 0, kMaxLabelDecimals);
  std::snprintf(buf, sizeof buf, "%.*f", decimals, value);
  std::string text = buf;
  if (text[0] == '-' && std::strtod(buf, nullptr) == 0.0) {
    std::snprintf(buf, sizeof buf, "%.*f", decimals, 0.0);
    text = buf;
  }
  return text;
}

LabelFormat DistinctLabelFormat(LabelFormat format, const std::vector<double>& values) {
  if (format.exponentForm) format.decimals = std::max(format.decimals, 1);
  for (; format.decimals < kMaxLabelDecimals; ++format.decimals) {
    bool alike = false;
    for (size_t i = 1; i < values.size() && !alike; ++i)
      alike = FormatTickLabel(values[i - 1], format.exponentForm, format.decimals) ==
              FormatTickLabel(values[i], format.exponentForm, format.decimals);
    if (!alike) break;
  }
  return format;
}

}  // namespace graphing
