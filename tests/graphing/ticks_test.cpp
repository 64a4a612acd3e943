// Tick steps, label forms and label texts of the graph axes.
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "graphing/ticks.h"
#include "graphing/transform.h"

namespace graphing {
namespace {

// The rule in its second wording: start from u = 1, divide u by ten while
// d / u <= 3, multiply by ten while d / u >= 40; then s = u below 8 units,
// 2u below 16, else 5u.
TickStep ReferenceStep(double d) {
  double u = 1.0;
  while (d / u <= 3.0) u /= 10.0;
  while (d / u >= 40.0) u *= 10.0;
  double n = d / u;
  return {u, n < 8.0 ? u : n < 16.0 ? 2.0 * u : 5.0 * u};
}

struct StepCase {
  double width;
  double unit, step;
  bool exponentForm;
  int decimals;
};

// The worked examples of the axis rules.
constexpr StepCase kStepCases[] = {
    {10.0, 1.0, 2.0, false, 0},      {0.35, 0.1, 0.1, false, 1},
    {35.0, 1.0, 5.0, false, 0},      {40.0, 10.0, 10.0, false, 0},
    {10000.0, 1000.0, 2000.0, true, 0}, {5000.0, 1000.0, 1000.0, false, 0},
    // Widths that are exactly 3 or 8 (or 16, or 40) units: each sits on one
    // of the strict bounds of the search (a = 1, 2 or 5; b = 1), so a bound
    // taken as "or equal" picks another step and leaves the axis 3 or 8
    // label steps wide.
    {8.0, 1.0, 2.0, false, 0},       {80.0, 10.0, 20.0, false, 0},
    {0.8, 0.1, 0.2, false, 1},       {16.0, 1.0, 5.0, false, 0},
    {160.0, 10.0, 50.0, false, 0},   {3.0, 0.1, 0.5, false, 1},
    {0.3, 0.01, 0.05, false, 2},     {300.0, 10.0, 50.0, false, 0},
    {400.0, 100.0, 100.0, false, 0},
};

TEST(ChooseTickStep, WorkedExamples) {
  for (const StepCase& c : kStepCases) {
    SCOPED_TRACE(c.width);
    TickStep t = ChooseTickStep(c.width);
    EXPECT_DOUBLE_EQ(t.unit, c.unit);
    EXPECT_DOUBLE_EQ(t.step, c.step);
    LabelFormat f = ChooseLabelFormat(t.step);
    EXPECT_EQ(f.exponentForm, c.exponentForm);
    if (!c.exponentForm) {
      EXPECT_EQ(f.decimals, c.decimals);
    }
    // The table agrees with the unit rule, and the axis is more than 3 and
    // less than 8 label steps wide.
    const TickStep want = ReferenceStep(c.width);
    EXPECT_NEAR(t.step / want.step, 1.0, 1e-9);
    EXPECT_GT(c.width / t.step, 3.0 + 1e-9);
    EXPECT_LT(c.width / t.step, 8.0 - 1e-9);
  }
}

TEST(ChooseTickStep, AgreesWithTheUnitRuleOverManyWidths) {
  const double mantissas[] = {1.1, 1.7, 2.3, 2.9, 3.7, 4.9, 6.1, 7.3, 9.1};
  for (int e = -12; e <= 12; ++e)
    for (double m : mantissas) {
      double d = m * std::pow(10.0, e);
      SCOPED_TRACE(d);
      TickStep got = ChooseTickStep(d), want = ReferenceStep(d);
      EXPECT_NEAR(got.unit / want.unit, 1.0, 1e-9);
      EXPECT_NEAR(got.step / want.step, 1.0, 1e-9);
      // The axis is more than 3 and less than 8 label steps wide.
      EXPECT_GT(d / got.step, 3.0);
      EXPECT_LT(d / got.step, 8.0);
    }
}

TEST(ChooseTickStep, WidthsWithoutAStepEndWithAUsableOne) {
  const double widths[] = {0.0, -5.0, -1e-300, std::numeric_limits<double>::quiet_NaN(),
                           std::numeric_limits<double>::infinity(),
                           -std::numeric_limits<double>::infinity(), 1e-320,
                           std::numeric_limits<double>::max()};
  for (double d : widths) {
    SCOPED_TRACE(d);
    TickStep t = ChooseTickStep(d);
    EXPECT_TRUE(std::isfinite(t.unit) && t.unit > 0.0);
    EXPECT_TRUE(std::isfinite(t.step) && t.step > 0.0);
  }
}

// An axis wider than the largest double gets the step its width calls for
// (worked out in long double here); a finite width the step of ChooseTickStep.
TEST(ChooseTickStep, AxesWiderThanTheLargestDouble) {
  constexpr double kMax = std::numeric_limits<double>::max();
  struct Case { double low, high; };
  const Case cases[] = {{-1.7e308, 1.7e308}, {-kMax, kMax}, {-kMax, 1.0}, {-1e308, 9e307}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.low << " " << c.high);
    const TickStep t = ChooseTickStepOfRange(c.low, c.high);
    ASSERT_TRUE(std::isfinite(t.step) && t.step > 0);
    const long double width = static_cast<long double>(c.high) - c.low;
    EXPECT_GT(width / t.step, 3.0L);
    EXPECT_LT(width / t.step, 8.0L);
    EXPECT_NEAR(t.step / t.unit, std::round(t.step / t.unit), 1e-9);
  }
  for (double d : {0.35, 8.0, 10000.0, 1e300}) {
    EXPECT_EQ(ChooseTickStepOfRange(-d / 2, d / 2).step, ChooseTickStep(d).step) << d;
  }
}

TEST(ChooseLabelFormat, DecimalsFollowTheStep) {
  struct Case {
    double step;
    bool exponentForm;
    int decimals;
  };
  const Case cases[] = {{1.0, false, 0},  {5.0, false, 0},   {1000.0, false, 0},
                        {0.1, false, 1},  {0.2, false, 1},   {0.5, false, 1},
                        {0.05, false, 2}, {0.001, false, 3}, {0.0005, true, 0},
                        {2000.0, true, 0}, {1.0E5, true, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.step);
    LabelFormat f = ChooseLabelFormat(c.step);
    EXPECT_EQ(f.exponentForm, c.exponentForm);
    if (!c.exponentForm) {
      EXPECT_EQ(f.decimals, c.decimals);
    }
  }
}

TEST(FormatTickLabel, Texts) {
  struct Case {
    double value;
    bool exponentForm;
    int decimals;
    const char* text;
  };
  const Case cases[] = {
      {5.0, false, 0, "5"},           {-10.0, false, 0, "-10"},
      {0.5, false, 1, "0.5"},         {0.25, false, 2, "0.25"},
      {0.1 * 3, false, 1, "0.3"},     {0.003, false, 3, "0.003"},
      {2000.0, true, 0, " 2.0E+03"},  {-0.0005, true, 0, "-5.0E-04"},
      {0.0005, true, 0, " 5.0E-04"},  {4000.0, true, 0, " 4.0E+03"},
      {0.0, true, 0, " 0.0E+00"},     {-0.0, true, 0, " 0.0E+00"},
      {-0.0, false, 0, "0"},          {-1e-12, false, 2, "0.00"},
      {1.0E12, true, 0, " 1.0E+12"},  {-2.0E-7, true, 0, "-2.0E-07"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(FormatTickLabel(c.value, c.exponentForm, c.decimals), c.text);
  }
}

TEST(SoundAxis, DegenerateAndReversedRanges) {
  struct Case {
    double low, high;
    double wantLow, wantHigh;
  };
  const Case cases[] = {
      {5.0, 5.0, 4.5, 5.5},        // one distinct value: 10 % each way
      {-20.0, -20.0, -22.0, -18.0},
      {0.0, 0.0, -1.0, 1.0},       // zero: 1 each way
      {10.0, 2.0, 2.0, 10.0},      // reversed: swapped
      {3.0, -3.0, -3.0, 3.0},
      {-1.0, 8.0, -1.0, 8.0},      // a sound range stays as it is
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.low << " " << c.high);
    double lo = c.low, hi = c.high;
    SoundAxis(lo, hi);
    EXPECT_DOUBLE_EQ(lo, c.wantLow);
    EXPECT_DOUBLE_EQ(hi, c.wantHigh);
    TickStep t = ChooseTickStep(hi - lo);
    EXPECT_GT((hi - lo) / t.step, 3.0);
    EXPECT_LT((hi - lo) / t.step, 8.0);
  }
  double lo = 5e-324, hi = 5e-324;  // 10 % of the smallest value is nothing
  SoundAxis(lo, hi);
  EXPECT_GT(hi - lo, 0.0);
  // Ends beyond the largest double are held there; a range at it is widened
  // inside it.
  constexpr double kMax = std::numeric_limits<double>::max();
  constexpr double kInf = std::numeric_limits<double>::infinity();
  lo = -kInf;
  hi = kInf;
  SoundAxis(lo, hi);
  EXPECT_EQ(lo, -kMax);
  EXPECT_EQ(hi, kMax);
  lo = hi = kMax;
  SoundAxis(lo, hi);
  EXPECT_LT(lo, hi);
  EXPECT_EQ(hi, kMax);
}

}  // namespace
}  // namespace graphing
