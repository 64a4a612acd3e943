// Tick labels drawn whole and apart, read back from the PNG of the frame:
// long negative values, values near -2E+09, time marks near -1E+09. Every
// label's box lies inside the picture with glyph pixels in its first and
// last character cell, neighbours leave blank pixels between them, and the
// texts (with the part written once beside the axis) parse back to the
// values of the ticks they stand at.
#include <cmath>
#include <cstdlib>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "frame_fixture.h"
#include "platform/graph_png.h"
#include "platform/printkit.h"
#include "support/png_image.h"

namespace graphing {
namespace {

using namespace testing_frame;

constexpr uint32_t kWhite = 0xFFFFFF;

struct Axis {
  std::vector<gfx::TextItem> labels;
  std::string common;
};

// The white texts of the axes: X labels on the row under the frame, Y
// labels left of it, the common parts elsewhere.
void ReadAxes(const Layout& L, Axis& x, Axis& y) {
  for (const gfx::TextItem& t : TextsIn(15)) {
    if (t.clipped) continue;
    if (t.top == L.y2 + 10) x.labels.push_back(t);
    else if (t.top > L.y2) x.common = t.text;
    else if (t.bottom < L.y1 - 14) y.common = t.text;
    else y.labels.push_back(t);
  }
}

// What a common part says: "x1E+09" a factor, "+(-1E+07)" or "+1E+07" an
// offset, "x1E+05 +(-2E+09)" both.
void ParseCommon(const std::string& text, double& factor, double& offset) {
  factor = 1.0;
  offset = 0.0;
  size_t at = 0;
  if (at < text.size() && text[at] == 'x') {
    char* end = nullptr;
    factor = std::strtod(text.c_str() + 1, &end);
    at = static_cast<size_t>(end - text.c_str());
    while (at < text.size() && text[at] == ' ') ++at;
  }
  if (at < text.size()) {
    ASSERT_EQ(text[at], '+') << text;
    offset = std::strtod(text.c_str() + at + (text[at + 1] == '(' ? 2 : 1), nullptr);
  }
  ASSERT_TRUE(factor > 0.0) << text;
}

bool HasWhite(const testsupport::Image& image, int left, int right, int top, int bottom) {
  for (int y = top; y <= bottom; ++y)
    for (int x = left; x <= right; ++x)
      if (image.At(x, y) == kWhite) return true;
  return false;
}

// Every label inside the picture and shown there whole: its first and last
// characters that are not blank have pixels in their cells.
void ExpectWholeLabels(const testsupport::Image& image, const std::vector<gfx::TextItem>& labels) {
  for (const gfx::TextItem& t : labels) {
    SCOPED_TRACE(t.text);
    ASSERT_GE(t.left, 0);
    ASSERT_LE(t.right, image.width - 1);
    ASSERT_GE(t.top, 0);
    ASSERT_LE(t.bottom, image.height - 1);
    const size_t first = t.text.find_first_not_of(' '), last = t.text.find_last_not_of(' ');
    const int c0 = t.left + 8 * static_cast<int>(first), c1 = t.left + 8 * static_cast<int>(last);
    EXPECT_TRUE(HasWhite(image, c0, c0 + 7, t.top, t.bottom));
    EXPECT_TRUE(HasWhite(image, c1, c1 + 7, t.top, t.bottom));
  }
}

// The tick values read back from the texts, checked against where they
// stand: each label centred (X) or centred on the row (Y) of its value.
std::vector<double> ExpectValuesAtTheirTicks(const Mapping& m, const Axis& axis, bool xAxis) {
  double factor = 1.0, offset = 0.0;
  ParseCommon(axis.common, factor, offset);
  std::vector<double> values;
  for (const gfx::TextItem& t : axis.labels) {
    SCOPED_TRACE(t.text + " " + axis.common);
    char* end = nullptr;
    const double v = offset + factor * std::strtod(t.text.c_str(), &end);
    EXPECT_EQ(*end, '\0');
    if (xAxis) EXPECT_NEAR(AnchorX(t, gfx::kCenterText), m.X(v), 1);
    else EXPECT_NEAR(AnchorY(t, gfx::kCenterText), m.Y(v), 1);
    values.push_back(v);
  }
  return values;
}

// Neighbours apart: between two X labels blank columns, between two Y
// labels a blank row, on the picture as read back.
void ExpectApart(const testsupport::Image& image, const std::vector<gfx::TextItem>& labels, bool xAxis) {
  for (size_t i = 1; i < labels.size(); ++i) {
    const gfx::TextItem &a = labels[i - 1], &b = labels[i];
    SCOPED_TRACE(a.text + " | " + b.text);
    if (xAxis) {
      ASSERT_LT(a.right, b.left);
      EXPECT_FALSE(HasWhite(image, a.right + 1, b.left - 1, a.top, a.bottom));
    } else {
      const gfx::TextItem &upper = a.top < b.top ? a : b, &lower = a.top < b.top ? b : a;
      ASSERT_LT(upper.bottom, lower.top);
    }
  }
}

struct Data {
  const char* what;
  std::vector<double> x, y;
};

Data DataSet(const char* what, double x0, double dx, double y0, double dy) {
  Data d{what, {}, {}};
  for (int k = 0; k <= 10; ++k) {
    d.x.push_back(x0 + dx * k);
    d.y.push_back(y0 + dy * k);
  }
  return d;
}

// One file whose column 2 is drawn against its time mark, column 1, the
// ranges automatic.
void DrawOneCurve(GraphSetup& s, const Data& d) {
  OpenFile(s, 1, 2);
  Column(s, 1, 1, d.x);
  Column(s, 1, 2, d.y);
  s.files[1].timeMarkColumn = 1;
  s.files[1].plotColumn[1] = 2;
  ComputeAxisRanges(s);
  DrawDataGraph(s);
}

class AxisLabels : public GraphFrame {
 protected:
  testsupport::TempDir dir;
};

TEST_F(AxisLabels, LongValuesAreDrawnWholeAndApartAndReadBackAsTheirTicks) {
  const Data cases[] = {
      DataSet("values near -1E+07 in steps of 0.05", 0, 1, -10000000, 0.05),
      DataSet("values near -2E+09", 0, 1, -2.0e9, 1.0e5),
      DataSet("time marks near -1E+09", -1.0e9, 1.4e5, 0, 1),
      DataSet("both long", -1.0e9, 1.4e5, -2.0e9, 1.0e5),
      DataSet("plain", 0, 1, 0, 1),
  };
  for (const Data& d : cases) {
    SCOPED_TRACE(d.what);
    ClearFrame(L);
    GraphSetup s;
    DrawOneCurve(s, d);
    ASSERT_TRUE(gfx::png::WritePng(dir.Path("axes.png"), gfx::Frame(), gfx::GetBkColor()));
    const testsupport::Image image = testsupport::ReadPng(dir.Path("axes.png"));
    ASSERT_EQ(image.width, gfx::kWidth);

    Axis x, y;
    ReadAxes(L, x, y);
    ASSERT_GE(x.labels.size(), 2u);
    ASSERT_GE(y.labels.size(), 2u);
    ExpectWholeLabels(image, x.labels);
    ExpectWholeLabels(image, y.labels);
    ExpectApart(image, x.labels, true);
    ExpectApart(image, y.labels, false);

    const Mapping m{L, s.plotRange.xLow, s.plotRange.xHigh, s.plotRange.yLow, s.plotRange.yHigh};
    for (const auto& [axis, isX, low, high] :
         {std::tuple{&x, true, s.plotRange.xLow, s.plotRange.xHigh},
          std::tuple{&y, false, s.plotRange.yLow, s.plotRange.yHigh}}) {
      const std::vector<double> v = ExpectValuesAtTheirTicks(m, *axis, isX);
      // The ticks are equally spaced values within the range, the sign
      // read back with them.
      for (size_t i = 0; i < v.size(); ++i) {
        EXPECT_GE(v[i], low - 1e-9 * std::fabs(low));
        EXPECT_LE(v[i], high + 1e-9 * std::fabs(high));
        if (i >= 2) {
          EXPECT_NEAR(v[i] - v[i - 1], v[1] - v[0], 1e-6 * std::fabs(v[1] - v[0]));
        }
      }
    }
  }
}


// On the printed page every Y label of the long negative values shows its
// first character (the minus sign) and its last: the page has dots in both
// character cells, scaled from the screen.
class PrintedAxisLabels : public PrinterFolder {
 protected:
  PrintedAxisLabels() : PrinterFolder("PNG\nMEDIUM RESOLUTION\nPORTRAIT\nFILE page.out\n") {}
};

TEST_F(PrintedAxisLabels, LongNegativeLabelsPrintWhole) {
  bool print = true;
  OpenGraphics(print);
  ASSERT_TRUE(print);
  const Data d = DataSet("values near -1E+07", 0, 1, -10000000, 0.05);
  GraphSetup s;
  DrawOneCurve(s, d);
  Axis x, y;
  ReadAxes(L, x, y);
  ASSERT_GE(y.labels.size(), 2u);
  const prn::PageImage& page = prn::Page();
  const double xs = (page.width - 1) / 639.0, ys = (page.height - 1) / 479.0;
  auto dotsIn = [&](int left, int right, int top, int bottom) {
    int n = 0;
    for (int py = static_cast<int>(top * ys); py <= static_cast<int>((bottom + 1) * ys); ++py)
      for (int px = static_cast<int>(left * xs); px <= static_cast<int>((right + 1) * xs); ++px)
        n += page.Dot(px, py);
    return n;
  };
  for (const gfx::TextItem& t : y.labels) {
    SCOPED_TRACE(t.text);
    ASSERT_GE(t.left, 0);
    const size_t last = t.text.find_last_not_of(' ');
    EXPECT_GT(dotsIn(t.left, t.left + 7, t.top, t.bottom), 0);
    EXPECT_GT(dotsIn(t.left + 8 * static_cast<int>(last), t.left + 8 * static_cast<int>(last) + 7, t.top, t.bottom), 0);
  }
  PrintAndClosePage();
}

}  // namespace
}  // namespace graphing
