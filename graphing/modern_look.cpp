#include "graphing/modern_look.h"

#include <cairo-pdf.h>
#include <cairo-svg.h>
#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>

#include "graphing/rounding.h"
#include "platform/cp437.h"

#if defined(__SANITIZE_ADDRESS__)
// Fontconfig, pango and glib keep their configuration, font lists and type
// registry for the life of the process once pango has asked for a font; the
// leak checker of a sanitizer build is told that they are kept, not lost
// (and says nothing of them, so that standard error holds the program's own
// lines only). Every program that draws with pango links this file.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\nleak:libpango-1.0.so\nleak:libpangoft2-1.0.so\nleak:libpangocairo-1.0.so\n"
         "leak:libglib-2.0.so\nleak:libgobject-2.0.so\nleak:libharfbuzz.so\n";
}
extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }
#endif

namespace graphing {

const std::array<DashPattern, 12> kModernDashes = {{
    {0, {}},                               // solid
    {2, {6, 3}},                           // dashes
    {2, {1.5, 2.5}},                       // dots
    {4, {6, 2, 1.5, 2}},                   // dash and dot
    {2, {3, 3}},                           // short dashes
    {2, {9, 3}},                           // long dashes
    {6, {4, 1.5, 1.5, 1.5, 1.5, 1.5}},     // dash and two dots
    {2, {1, 1.5}},                         // fine dots
    {4, {2, 1.5, 2, 4}},                   // pairs of short dashes
    {2, {4, 1.5}},                         // dashes, short gaps
    {2, {1.5, 4.5}},                       // sparse dots
    {2, {10, 1.5}},                        // long dashes, short gaps
}};

namespace {

constexpr const char* kFontFamily = "DejaVu Sans, Sans";
// Sizes in units of the classic screen's pixels (ModernScale).
constexpr double kTickFont = 11.5, kLabelFont = 13.0, kTitleFont = 15.0, kSubtitleFont = 12.5;
constexpr double kLegendFont = 11.5, kStatusFont = 10.0;
constexpr double kCurveWidth = 1.6, kFrameWidth = 1.0, kGridWidth = 0.8, kStemWidth = 1.4;
constexpr double kMinorTick = 3.0, kMajorTick = 6.0, kLabelGap = 8.0;
constexpr double kMarkRadius = 3.2, kLegendPad = 6.0, kLegendInset = 6.0, kLegendGap = 5.0;
constexpr uint32_t kInk = 0x222222, kGridColour = 0xBBBBBB, kLegendBorder = 0x999999;
constexpr uint32_t kStatusColour = 0x444444;
constexpr size_t kStrokePiece = 16;  // segments of a line stroked at once

void SetColour(cairo_t* cr, uint32_t rgb, double alpha = 1.0) {
  cairo_set_source_rgba(cr, ((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0,
                        alpha);
}

std::string Utf8(std::string_view cp437Text) {
  std::string out;
  for (char c : cp437Text) cp437::AppendUtf8(out, cp437::ToUnicode(static_cast<uint8_t>(c)));
  return out;
}

// A text laid out by pango in the family at size units (its em height).
struct Text {
  PangoLayout* layout = nullptr;
  double width = 0, height = 0;
  Text(cairo_t* cr, std::string_view cp437Text, double size, bool bold = false) {
    layout = pango_cairo_create_layout(cr);
    PangoFontDescription* font = pango_font_description_from_string(kFontFamily);
    pango_font_description_set_absolute_size(font, std::max(1.0, size) * PANGO_SCALE);
    if (bold) pango_font_description_set_weight(font, PANGO_WEIGHT_BOLD);
    pango_layout_set_font_description(layout, font);
    pango_font_description_free(font);
    const std::string utf8 = Utf8(cp437Text);
    pango_layout_set_text(layout, utf8.data(), static_cast<int>(utf8.size()));
    PangoRectangle ink, logical;
    pango_layout_get_extents(layout, &ink, &logical);
    width = static_cast<double>(logical.width) / PANGO_SCALE;
    height = static_cast<double>(logical.height) / PANGO_SCALE;
  }
  ~Text() { g_object_unref(layout); }
  Text(const Text&) = delete;
  Text& operator=(const Text&) = delete;
  // Its box's point (ax, ay) in fractions of its width and height (0 left or
  // top, 0.5 the middle, 1 right or bottom) at (x, y), turned by angle.
  void Show(cairo_t* cr, double x, double y, double ax, double ay, double angle = 0.0) const {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, angle);
    cairo_move_to(cr, -ax * width, -ay * height);
    pango_cairo_show_layout(cr, layout);
    cairo_restore(cr);
  }
};

void Line(cairo_t* cr, double x0, double y0, double x1, double y1) {
  cairo_move_to(cr, x0, y0);
  cairo_line_to(cr, x1, y1);
  cairo_stroke(cr);
}

void SetDashes(cairo_t* cr, const DashPattern& d, double s, double offset = 0.0) {
  double lengths[kMaxDashes];
  for (int i = 0; i < d.count; ++i) lengths[i] = d.lengths[i] * s;
  cairo_set_dash(cr, lengths, d.count, offset);
}

// The mark of curve i: circle, square, triangle up, diamond, triangle down,
// cross; filled for the first six curves, open for the next six.
void Mark(cairo_t* cr, int i, double x, double y, double r) {
  const int shape = i % 6;
  const bool open = i >= 6;
  cairo_new_path(cr);
  switch (shape) {
    case 0: cairo_arc(cr, x, y, r, 0, 2 * M_PI); break;
    case 1: cairo_rectangle(cr, x - 0.85 * r, y - 0.85 * r, 1.7 * r, 1.7 * r); break;
    case 2:
      cairo_move_to(cr, x, y - 1.1 * r);
      cairo_line_to(cr, x + r, y + 0.75 * r);
      cairo_line_to(cr, x - r, y + 0.75 * r);
      cairo_close_path(cr);
      break;
    case 3:
      cairo_move_to(cr, x, y - 1.2 * r);
      cairo_line_to(cr, x + r, y);
      cairo_line_to(cr, x, y + 1.2 * r);
      cairo_line_to(cr, x - r, y);
      cairo_close_path(cr);
      break;
    case 4:
      cairo_move_to(cr, x, y + 1.1 * r);
      cairo_line_to(cr, x + r, y - 0.75 * r);
      cairo_line_to(cr, x - r, y - 0.75 * r);
      cairo_close_path(cr);
      break;
    default:
      cairo_move_to(cr, x - r, y - r);
      cairo_line_to(cr, x + r, y + r);
      cairo_move_to(cr, x + r, y - r);
      cairo_line_to(cr, x - r, y + r);
      cairo_stroke(cr);
      return;
  }
  if (open) cairo_stroke(cr);
  else cairo_fill(cr);
}

void ClipToArea(cairo_t* cr, const PlotArea& a) {
  cairo_rectangle(cr, a.x1, a.y1, a.x2 - a.x1, a.y2 - a.y1);
  cairo_clip(cr);
}

// Holds a picture coordinate far outside the picture at a bound that cairo
// takes, keeping its side.
double Held(double v) { return std::clamp(std::isnan(v) ? 0.0 : v, -1.0E6, 1.0E6); }

// A point of the picture.
struct Pt {
  double x = 0, y = 0;
};

// The scene's curves in the picture, thinned to what it can show: within a
// column `column` units wide, consecutive points of a line keep only the
// first, the lowest, the highest and the last, in their order (a line of
// 100,000 points across a picture of 1,000 columns draws as the same
// strokes); a mark whose cell (column x column) holds a mark of its curve
// already is left out, under it.
struct PictureCurve {
  int index = 0;  // ModernCurveIndex
  std::vector<std::vector<Pt>> runs;
  std::vector<Pt> marks;
};

std::vector<Pt> Thinned(const std::vector<ScenePoint>& run, const ScenePlacement& p, double column) {
  std::vector<Pt> out;
  auto at = [&](size_t i) { return Pt{Held(p.X(run[i].x)), Held(p.Y(run[i].y))}; };
  size_t i = 0;
  while (i < run.size()) {
    const Pt first = at(i);
    const double cell = std::floor(first.x / column);
    size_t j = i, lo = i, hi = i;
    Pt low = first, high = first, last = first;
    while (j + 1 < run.size()) {
      const Pt q = at(j + 1);
      if (std::floor(q.x / column) != cell) break;
      ++j;
      if (q.y < low.y) low = q, lo = j;
      if (q.y > high.y) high = q, hi = j;
      last = q;
    }
    out.push_back(first);
    const bool lowFirst = lo < hi;
    const size_t a = lowFirst ? lo : hi, b = lowFirst ? hi : lo;
    const Pt pa = lowFirst ? low : high, pb = lowFirst ? high : low;
    if (a != i && a != j) out.push_back(pa);
    if (b != i && b != j && b != a) out.push_back(pb);
    if (j != i) out.push_back(last);
    i = j + 1;
  }
  return out;
}

std::vector<PictureCurve> PictureCurves(const PlotScene& scene, const ScenePlacement& p, double column) {
  std::vector<PictureCurve> out;
  const PlotArea& a = p.area;
  const int across = std::max(1, static_cast<int>((a.x2 - a.x1) / column) + 2);
  const int down = std::max(1, static_cast<int>((a.y2 - a.y1) / column) + 2);
  std::vector<bool> taken;
  for (const SceneCurve& c : scene.curves) {
    PictureCurve pc;
    pc.index = ModernCurveIndex(c.file, c.curve);
    for (const auto& run : c.runs) pc.runs.push_back(Thinned(run, p, column));
    taken.assign(static_cast<size_t>(across) * down, false);
    for (const ScenePoint& m : c.marks) {
      const Pt q{Held(p.X(m.x)), Held(p.Y(m.y))};
      const double cx = std::floor((q.x - a.x1) / column), cy = std::floor((q.y - a.y1) / column);
      if (cx >= 0 && cy >= 0 && cx < across && cy < down) {
        const size_t k = static_cast<size_t>(cy) * across + static_cast<size_t>(cx);
        if (taken[k]) continue;
        taken[k] = true;
      }
      pc.marks.push_back(q);
    }
    out.push_back(std::move(pc));
  }
  return out;
}

// Calls f(x, y) for the points of the curves in the picture: their lines
// followed in steps of `step`, their marks, and the tops of the scene's stems.
template <typename F>
void ForEachCoveredPoint(const std::vector<PictureCurve>& curves, const PlotScene& scene,
                         const ScenePlacement& p, double step, F f) {
  for (const PictureCurve& c : curves) {
    for (const auto& run : c.runs) {
      for (size_t i = 0; i < run.size(); ++i) {
        f(run[i].x, run[i].y);
        if (i == 0) continue;
        const Pt a = run[i - 1], b = run[i];
        const double length = std::hypot(b.x - a.x, b.y - a.y);
        const int n = static_cast<int>(std::min(length / step, 4096.0));
        for (int k = 1; k < n; ++k) f(a.x + (b.x - a.x) * k / n, a.y + (b.y - a.y) * k / n);
      }
    }
    for (const Pt& m : c.marks) f(m.x, m.y);
  }
  for (const ScenePoint& s : scene.stems) f(Held(p.X(s.x)), Held(p.Y(s.y)));
}

// The column of the thinning: a pixel of an image; a quarter of a point on
// a page, which a printer resolves finer.
double ThinningColumn(cairo_t* cr) {
  const cairo_surface_type_t type = cairo_surface_get_type(cairo_get_target(cr));
  return type == CAIRO_SURFACE_TYPE_IMAGE ? 1.0 : 0.25;
}

struct LegendMetrics {
  double rowHeight = 0, width = 0, height = 0;
};

LegendMetrics MeasureLegend(cairo_t* cr, const PlotScene& scene, double s) {
  LegendMetrics m;
  double names = 0;
  for (const SceneLegendEntry& e : scene.legend) {
    Text t(cr, e.name, kLegendFont * s);
    names = std::max(names, t.width);
    m.rowHeight = std::max(m.rowHeight, t.height);
  }
  m.width = 2 * kLegendPad * s + kLegendSampleLength * s + kLegendGap * s + names;
  m.height = 2 * kLegendPad * s + m.rowHeight * static_cast<double>(scene.legend.size());
  return m;
}

void DrawFrameAndAxes(cairo_t* cr, const PlotScene& scene, const ScenePlacement& p, double s) {
  const PlotArea& a = p.area;
  if (scene.grid) {
    cairo_save(cr);
    ClipToArea(cr, a);
    SetColour(cr, kGridColour);
    cairo_set_line_width(cr, kGridWidth * s);
    const double dots[2] = {1.0 * s, 2.5 * s};
    cairo_set_dash(cr, dots, 2, 0.0);
    for (const SceneLabel& l : scene.x.labels) Line(cr, p.X(l.value), a.y1, p.X(l.value), a.y2);
    for (const SceneLabel& l : scene.y.labels) Line(cr, a.x1, p.Y(l.value), a.x2, p.Y(l.value));
    cairo_restore(cr);
  }
  SetColour(cr, kInk);
  cairo_set_line_width(cr, kFrameWidth * s);
  cairo_rectangle(cr, a.x1, a.y1, a.x2 - a.x1, a.y2 - a.y1);
  cairo_stroke(cr);
  auto labelled = [](const SceneAxis& axis, double v) {
    for (const SceneLabel& l : axis.labels)
      if (l.value == v) return true;
    return false;
  };
  for (double v : scene.x.ticks) {
    const double len = (labelled(scene.x, v) ? kMajorTick : kMinorTick) * s;
    Line(cr, p.X(v), a.y2, p.X(v), a.y2 + len);
  }
  for (double v : scene.y.ticks) {
    const double len = (labelled(scene.y, v) ? kMajorTick : kMinorTick) * s;
    Line(cr, a.x1, p.Y(v), a.x1 - len, p.Y(v));
  }
}

void DrawCurves(cairo_t* cr, const PlotScene& scene, const std::vector<PictureCurve>& curves,
                const ScenePlacement& p, double s) {
  cairo_save(cr);
  ClipToArea(cr, p.area);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  for (const PictureCurve& c : curves) {
    const int i = c.index;
    SetColour(cr, kModernPalette[i]);
    cairo_set_line_width(cr, kCurveWidth * s);
    SetDashes(cr, kModernDashes[i], s);
    // A long line is stroked in pieces, each going on with the dashes where
    // the one before left them: cairo's stroke of one path that crosses
    // itself thousands of times costs far more than its pieces.
    const DashPattern& d = kModernDashes[i];
    double period = 0;
    for (int k = 0; k < d.count; ++k) period += d.lengths[k] * s;
    for (const auto& run : c.runs) {
      if (run.empty()) continue;
      double along = 0;  // the length drawn so far
      for (size_t from = 0; from + 1 < run.size() || from == 0; from += kStrokePiece) {
        const size_t to = std::min(run.size() - 1, from + kStrokePiece);
        if (d.count > 0) SetDashes(cr, d, s, period > 0 ? std::fmod(along, period) : 0.0);
        cairo_new_path(cr);
        cairo_move_to(cr, run[from].x, run[from].y);
        for (size_t k = from + 1; k <= to; ++k) {
          cairo_line_to(cr, run[k].x, run[k].y);
          along += std::hypot(run[k].x - run[k - 1].x, run[k].y - run[k - 1].y);
        }
        cairo_stroke(cr);
        if (to + 1 >= run.size()) break;
      }
    }
    cairo_set_dash(cr, nullptr, 0, 0.0);
    cairo_set_line_width(cr, 0.9 * s);
    for (const Pt& m : c.marks) Mark(cr, i, m.x, m.y, kMarkRadius * s);
    // A lone point of a line would be no line at all: it gets its mark.
    for (const auto& run : c.runs)
      if (run.size() == 1 && c.marks.empty()) Mark(cr, i, run[0].x, run[0].y, kMarkRadius * s);
  }
  if (scene.stemGraph) {
    SetColour(cr, kInk);
    cairo_set_line_width(cr, kFrameWidth * s);
    if (scene.zeroLine) Line(cr, Held(p.X(scene.zeroTo)), Held(p.Y(0.0)), Held(p.X(scene.zeroFrom)), Held(p.Y(0.0)));
    SetColour(cr, kModernPalette[0]);
    cairo_set_line_width(cr, kStemWidth * s);
    for (const ScenePoint& st : scene.stems) {
      Line(cr, Held(p.X(st.x)), Held(p.Y(scene.stemBase)), Held(p.X(st.x)), Held(p.Y(st.y)));
      cairo_new_path(cr);
      cairo_arc(cr, Held(p.X(st.x)), Held(p.Y(st.y)), 0.8 * kMarkRadius * s, 0, 2 * M_PI);
      cairo_fill(cr);
    }
  }
  cairo_restore(cr);
}

// The tick labels, the axis labels and the titles.
void DrawTexts(cairo_t* cr, const PlotScene& scene, const ScenePlacement& p, double s) {
  const PlotArea& a = p.area;
  SetColour(cr, kInk);
  double tickHeight = 0, widest = 0;
  for (const SceneLabel& l : scene.x.labels) {
    Text t(cr, l.text, kTickFont * s);
    t.Show(cr, p.X(l.value), a.y2 + kLabelGap * s, 0.5, 0.0);
    tickHeight = std::max(tickHeight, t.height);
  }
  for (const SceneLabel& l : scene.y.labels) {
    Text t(cr, l.text, kTickFont * s);
    t.Show(cr, a.x1 - kLabelGap * s, p.Y(l.value), 1.0, 0.5);
    widest = std::max(widest, t.width);
  }
  // The parts common to every label: the X axis's right-justified under its
  // labels, the Y axis's over the frame's top left corner.
  double below = a.y2 + 2 * kLabelGap * s + tickHeight;
  if (!scene.x.common.empty()) {
    Text t(cr, scene.x.common, kTickFont * s);
    t.Show(cr, a.x2, a.y2 + 1.5 * kLabelGap * s + tickHeight, 1.0, 0.0);
    below += t.height;
  }
  if (!scene.y.common.empty()) Text(cr, scene.y.common, kTickFont * s).Show(cr, 4.0 * s, a.y1 - 2.0 * s, 0.0, 1.0);
  if (!scene.xLabel.empty()) {
    Text t(cr, scene.xLabel, kLabelFont * s);
    t.Show(cr, (a.x1 + a.x2) / 2.0, below, 0.5, 0.0);
  }
  if (!scene.yLabel.empty()) {
    Text t(cr, scene.yLabel, kLabelFont * s);
    // Turned a quarter anticlockwise, its bottom towards the tick labels,
    // never beyond the picture's left edge.
    const double right = a.x1 - 2 * kLabelGap * s - widest;
    const double x = std::max(right - t.height, 2.0 * s);
    t.Show(cr, x, (a.y1 + a.y2) / 2.0, 0.5, 0.0, -M_PI / 2);
  }
  // Both title lines above the plot, made smaller when the margin above it
  // cannot hold them at their size.
  const bool one = !scene.title1.empty(), two = !scene.title2.empty();
  if (!one && !two) return;
  const double room = a.y1 - 3.0 * s;
  double shrink = 1.0;
  for (int round = 0; round < 8; ++round) {
    double h = 0;
    if (one) h += Text(cr, scene.title1, kTitleFont * s * shrink, true).height;
    if (two) h += Text(cr, scene.title2, kSubtitleFont * s * shrink).height;
    if (h <= room || shrink < 0.6) break;
    shrink *= std::max(0.6, room / h);
  }
  double bottom = a.y1 - 2.0 * s;
  if (two) {
    Text t(cr, scene.title2, kSubtitleFont * s * shrink);
    t.Show(cr, (a.x1 + a.x2) / 2.0, bottom, 0.5, 1.0);
    bottom -= t.height;
  }
  if (one) Text(cr, scene.title1, kTitleFont * s * shrink, true).Show(cr, (a.x1 + a.x2) / 2.0, bottom, 0.5, 1.0);
}

LegendBox PlaceLegendAmong(cairo_t* cr, const PlotScene& scene, const std::vector<PictureCurve>& curves,
                           const ScenePlacement& p, double s);

void DrawLegend(cairo_t* cr, const PlotScene& scene, const LegendBox& box, double s) {
  const LegendMetrics m = MeasureLegend(cr, scene, s);
  SetColour(cr, 0xFFFFFF, 0.9);
  cairo_rectangle(cr, box.left, box.top, box.right - box.left, box.bottom - box.top);
  cairo_fill_preserve(cr);
  SetColour(cr, kLegendBorder);
  cairo_set_line_width(cr, 0.8 * s);
  cairo_stroke(cr);
  double y = box.top + kLegendPad * s;
  const double sampleLeft = box.left + kLegendPad * s, sampleRight = sampleLeft + kLegendSampleLength * s;
  for (const SceneLegendEntry& e : scene.legend) {
    const int i = ModernCurveIndex(e.file, e.curve);
    const double mid = y + m.rowHeight / 2;
    SetColour(cr, kModernPalette[i]);
    if (scene.format != kSymbols) {
      cairo_set_line_width(cr, kCurveWidth * s);
      SetDashes(cr, kModernDashes[i], s);
      Line(cr, sampleLeft, mid, sampleRight, mid);
      cairo_set_dash(cr, nullptr, 0, 0.0);
    }
    cairo_set_line_width(cr, 0.9 * s);
    if (scene.format != kLines) Mark(cr, i, (sampleLeft + sampleRight) / 2, mid, kMarkRadius * s);
    SetColour(cr, kInk);
    Text(cr, e.name, kLegendFont * s).Show(cr, sampleRight + kLegendGap * s, mid, 0.0, 0.5);
    y += m.rowHeight;
  }
}

// The document's title: the title lines, a blank between them.
std::string DocumentTitle(const PlotScene& scene) {
  std::string title = scene.title1;
  if (!title.empty() && !scene.title2.empty()) title += ' ';
  return Utf8(title + scene.title2);
}

std::string XmlEscaped(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

// Cairo sets an SVG's texts as glyph outlines: the document names its graph
// in a title element (and its axes in a description), so that a reader or a
// search finds them.
void NameSvg(std::string& svg, const PlotScene& scene) {
  const size_t root = svg.find("<svg");
  const size_t end = root == std::string::npos ? root : svg.find('>', root);
  if (end == std::string::npos) return;
  std::string names;
  if (const std::string title = DocumentTitle(scene); !title.empty())
    names += "\n<title>" + XmlEscaped(title) + "</title>";
  std::string axes = Utf8(scene.xLabel);
  if (!axes.empty() && !scene.yLabel.empty()) axes += " / ";
  axes += Utf8(scene.yLabel);
  if (!axes.empty()) names += "\n<desc>" + XmlEscaped(axes) + "</desc>";
  svg.insert(end + 1, names);
}

cairo_status_t AppendBytes(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

}  // namespace

int ModernCurveIndex(int file, int curve) {
  return std::clamp(3 * (file - 1) + (curve - 1), 0, static_cast<int>(kModernPalette.size()) - 1);
}

double ModernScale(double width, double height) { return std::min(width / 640.0, height / 480.0); }

// The classic axes let a tick stand 10 of its pixels beyond the right or
// top edge: with the modern area a little larger, this many scale units.
constexpr double kOvershootRoom = 14.0;

PlotArea ModernPlotArea(const PlotScene& scene, double width, double height) {
  const double s = ModernScale(width, height);
  auto line = [s](double size) { return kLineHeightPerSize * size * s; };
  auto widest = [s](const std::vector<SceneLabel>& labels) {
    size_t n = 0;
    for (const SceneLabel& l : labels) n = std::max(n, l.text.size());
    return kCharWidthPerSize * kTickFont * s * static_cast<double>(n);
  };
  // Above: the title lines, or at least the room of a top label that stands
  // beyond the edge (the Y axis's common part fits there too).
  double top = 4.0 * s;
  if (!scene.title1.empty()) top += line(kTitleFont);
  if (!scene.title2.empty()) top += line(kSubtitleFont);
  top = std::max(top, kOvershootRoom * s + 0.5 * line(kTickFont));
  // Below, as DrawTexts sets them: the tick labels a gap under the frame,
  // the common part, the X label a further gap down, then the bottom row.
  double bottom = 2 * kLabelGap * s + line(kTickFont);
  if (!scene.x.common.empty()) bottom += line(kTickFont);
  if (!scene.xLabel.empty()) bottom += line(kLabelFont);
  bottom += line(kStatusFont) + 4.0 * s;
  // Left: the turned Y label, two gaps and the widest tick label.
  double left = kLabelGap * s + widest(scene.y.labels) + 2.0 * s;
  if (!scene.yLabel.empty()) left += kLabelGap * s + line(kLabelFont);
  left = std::max(left, 4.0 * kLabelGap * s);
  // Right: half the widest X label of a tick beyond the edge, and a margin.
  const double right = kOvershootRoom * s + 0.5 * widest(scene.x.labels) + 2.0 * s;
  PlotArea a;
  a.x1 = RoundToInt(left);
  a.y1 = RoundToInt(top);
  a.x2 = std::max(a.x1 + 1, RoundToInt(width - 1 - right));
  a.y2 = std::max(a.y1 + 1, RoundToInt(height - 1 - bottom));
  a.W = a.x2 - a.x1;
  a.H = a.y2 - a.y1;
  return a;
}

namespace {

LegendBox PlaceLegendAmong(cairo_t* cr, const PlotScene& scene, const std::vector<PictureCurve>& curves,
                           const ScenePlacement& p, double s) {
  LegendBox best;
  if (scene.legend.empty()) return best;
  const PlotArea& a = p.area;
  const LegendMetrics m = MeasureLegend(cr, scene, s);
  const double in = kLegendInset * s;
  const double left = a.x1 + in, right = a.x2 - in - m.width;
  const double top = a.y1 + in, bottom = a.y2 - in - m.height;
  const double midX = (a.x1 + a.x2 - m.width) / 2, midY = (a.y1 + a.y2 - m.height) / 2;
  const double corners[8][2] = {{right, top},    {left, top},     {left, bottom}, {right, bottom},
                                {midX, top},     {midX, bottom},  {right, midY},  {left, midY}};
  constexpr int kPlaces = 8;
  LegendBox boxes[kPlaces];
  for (int i = 0; i < kPlaces; ++i) {
    const double x = std::max(corners[i][0], left), y = std::max(corners[i][1], top);
    boxes[i] = {x, y, x + m.width, y + m.height};
  }
  // One pass over the curves counts the points under every place.
  long covered[kPlaces] = {};
  ForEachCoveredPoint(curves, scene, p, s, [&](double x, double y) {
    for (int i = 0; i < kPlaces; ++i)
      covered[i] += x >= boxes[i].left && x <= boxes[i].right && y >= boxes[i].top && y <= boxes[i].bottom;
  });
  int chosen = 0;
  for (int i = 1; i < kPlaces; ++i)
    if (covered[i] < covered[chosen]) chosen = i;
  best = boxes[chosen];
  return best;
}

}  // namespace

LegendBox PlaceLegend(cairo_t* cr, const PlotScene& scene, double width, double height) {
  const ScenePlacement p = PlaceScene(scene, width, height);
  return PlaceLegendAmong(cr, scene, PictureCurves(scene, p, ThinningColumn(cr)), p,
                          ModernScale(width, height));
}

void DrawModern(cairo_t* cr, const PlotScene& scene, double width, double height, std::string_view statusLine) {
  const double s = ModernScale(width, height);
  cairo_save(cr);
  SetColour(cr, 0xFFFFFF);
  cairo_paint(cr);
  const ScenePlacement p = PlaceScene(scene, width, height);
  DrawFrameAndAxes(cr, scene, p, s);
  const std::vector<PictureCurve> curves = PictureCurves(scene, p, ThinningColumn(cr));
  DrawCurves(cr, scene, curves, p, s);
  DrawTexts(cr, scene, p, s);
  if (!scene.legend.empty()) DrawLegend(cr, scene, PlaceLegendAmong(cr, scene, curves, p, s), s);
  if (!statusLine.empty()) {
    SetColour(cr, kStatusColour);
    Text(cr, statusLine, kStatusFont * s).Show(cr, 4.0 * s, height - 2.0 * s, 0.0, 1.0);
  }
  cairo_restore(cr);
}

std::vector<uint8_t> RenderModernRgba(const PlotScene& scene, int width, int height, std::string_view statusLine) {
  width = std::max(width, 1);
  height = std::max(height, 1);
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
  cairo_t* cr = cairo_create(surface);
  DrawModern(cr, scene, width, height, statusLine);
  cairo_destroy(cr);
  cairo_surface_flush(surface);
  std::vector<uint8_t> rgba(static_cast<size_t>(width) * height * 4, 0xFF);
  if (cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS) {
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < height; ++y) {
      const auto* row = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride);
      for (int x = 0; x < width; ++x) {
        const uint32_t v = row[x];
        uint8_t* out = &rgba[(static_cast<size_t>(y) * width + x) * 4];
        out[0] = static_cast<uint8_t>(v >> 16);
        out[1] = static_cast<uint8_t>(v >> 8);
        out[2] = static_cast<uint8_t>(v);
        out[3] = 0xFF;
      }
    }
  }
  cairo_surface_destroy(surface);
  return rgba;
}

std::string RenderModern(const PlotScene& scene, PictureFormat format, double width, double height) {
  std::string bytes;
  cairo_surface_t* surface = nullptr;
  switch (format) {
    case PictureFormat::kPng:
      surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, std::max(1, static_cast<int>(std::lround(width))),
                                           std::max(1, static_cast<int>(std::lround(height))));
      break;
    case PictureFormat::kPdf:
      surface = cairo_pdf_surface_create_for_stream(AppendBytes, &bytes, width, height);
      if (const std::string title = DocumentTitle(scene); !title.empty())
        cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_TITLE, title.c_str());
      break;
    case PictureFormat::kSvg: surface = cairo_svg_surface_create_for_stream(AppendBytes, &bytes, width, height); break;
  }
  cairo_t* cr = cairo_create(surface);
  DrawModern(cr, scene, width, height);
  const bool drawn = cairo_status(cr) == CAIRO_STATUS_SUCCESS;
  cairo_destroy(cr);
  if (format == PictureFormat::kPng && drawn) cairo_surface_write_to_png_stream(surface, AppendBytes, &bytes);
  cairo_surface_finish(surface);
  const bool ok = drawn && cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(surface);
  if (!ok) bytes.clear();
  if (ok && format == PictureFormat::kSvg) NameSvg(bytes, scene);
  return bytes;
}

}  // namespace graphing
