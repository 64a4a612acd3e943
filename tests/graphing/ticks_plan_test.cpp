// The axis plans for any look: over a table of ranges (long negative
// values, large and tiny magnitudes, wide and narrow axes) and fonts of
// several widths, every plan's labels fit the room they were planned for,
// at least two of them, equally spaced within the range, and each text read
// with the common part gives back its tick's value.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "graphing/ticks_plan.h"

namespace graphing {
namespace {

// An axis of `pixels` from low to high, its labels in a font of charWidth.
LabelRoom Room(double low, double high, int pixels, int charWidth, bool stacked) {
  LabelRoom r;
  r.along = [=](double at) { return (at - low) / (high - low) * pixels; };
  r.width = [=](const std::string& t) { return charWidth * static_cast<int>(t.size()); };
  r.length = pixels;
  r.stacked = stacked;
  r.first = stacked ? 0 : -90;
  r.last = stacked ? 80 : pixels + 45;
  r.height = 8;
  r.gap = stacked ? 2 : charWidth;
  return r;
}

double ValueOf(const AxisTicks& plan, const std::string& text) {
  char* end = nullptr;
  const double v = std::strtod(text.c_str(), &end);
  EXPECT_EQ(*end, '\0') << text;
  return plan.offset + plan.factor * v;
}

TEST(PlanAxis, LabelsFitTheirRoomAndReadBackAsTheirTicks) {
  struct Range {
    double low, high;
  };
  const Range ranges[] = {{-10000000.025, -9999999.475}, {-2.0005e9, -1.9995e9}, {-1.0e9, -0.9985e9},
                          {0, 10},   {1e-4, 1.00003e-4}, {-1.3e6, -1e6},  {123456789.1, 123456789.6},
                          {-5e-7, 5e-7}, {-1e300, 1e300}, {0.5, 0.5000001}};
  for (const Range& r : ranges) {
    for (int charWidth : {6, 8, 12}) {
      for (bool stacked : {false, true}) {
        SCOPED_TRACE(testing::Message() << r.low << " .. " << r.high << " font " << charWidth
                                        << (stacked ? " Y" : " X"));
        const LabelRoom room = Room(r.low, r.high, stacked ? 309 : 504, charWidth, stacked);
        const AxisTicks plan = PlanAxis(AxisScale::kLinear, r.low, r.high, room);
        ASSERT_GE(plan.labels.size(), 2u);
        EXPECT_TRUE(LabelsFit(plan.labels, room));
        const double step = plan.labels[1].value - plan.labels[0].value;
        // Differences of values this large carry their rounding.
        const double tol = 1e-9 * std::fabs(step) + 8e-16 * std::max(std::fabs(r.low), std::fabs(r.high));
        for (size_t i = 0; i < plan.labels.size(); ++i) {
          const AxisLabel& l = plan.labels[i];
          EXPECT_GE(l.value, r.low - tol);
          EXPECT_LE(l.value, r.high + tol);
          EXPECT_NEAR(ValueOf(plan, l.text), l.value, 1e-6 * std::fabs(step) + tol) << l.text << " " << plan.common;
          if (i > 0) {
            EXPECT_NEAR(l.value - plan.labels[i - 1].value, step, tol);
          }
        }
        // Every labelled tick is a tick.
        for (const AxisLabel& l : plan.labels) {
          bool found = false;
          for (double m : plan.minor) found = found || std::fabs(m - l.at) <= tol;
          EXPECT_TRUE(found) << l.text;
        }
      }
    }
  }
}

}  // namespace
}  // namespace graphing
