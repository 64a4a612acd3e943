// Viewports, the current position, pixels, lines and rectangles, colours.
//
// Lines follow the line rule of both drawing targets (graph_draw_line.h). Clipping never
// changes which pixels a line has: the part of the line outside the clip
// rectangle (the viewport when clipping is on, the frame always) is skipped
// by working out, from the line's own step rule, the first and last step
// that fall inside, so a line from far outside costs no more than its
// visible pixels.
#include <algorithm>
#include <cstdint>

#include "platform/graph_draw_line.h"
#include "platform/graph_state.h"

namespace gfx {

using detail::graph;

namespace {

struct Rect {
  int64_t x1, y1, x2, y2;
};

// Where drawing may set pixels, absolute and inclusive.
Rect ClipRect() {
  if (!graph.clip) return {0, 0, kWidth - 1, kHeight - 1};
  return {std::max(graph.vx1, 0), std::max(graph.vy1, 0), std::min(graph.vx2, kWidth - 1),
          std::min(graph.vy2, kHeight - 1)};
}

inline void Plot(int64_t x, int64_t y, uint8_t c) {
  const size_t i = static_cast<size_t>(y) * kWidth + static_cast<size_t>(x);
  graph.frame[i] = c;
  graph.picture[i] = c;
}

// Products of two coordinate spans need more than 64 bits when a line's end
// points lie far outside the frame.
__extension__ typedef __int128 Wide;

Wide FloorDiv(Wide a, Wide b) {  // b > 0
  Wide q = a / b;
  if ((a % b != 0) && (a < 0)) --q;
  return q;
}

// Rounded up, and held within the 64-bit range (the step counts it bounds
// never leave it).
int64_t CeilDiv(Wide a, Wide b) {
  constexpr Wide kLimit = Wide{1} << 62;
  return static_cast<int64_t>(std::clamp(-FloorDiv(-a, b), -kLimit, kLimit));
}

// The steps of a line that fall inside the clip rectangle, for a line that
// may leave it: along the major axis from m0 in direction sm over n steps,
// the minor axis from n0 in direction sn over a. Gives the first and last
// step inside and, at the first, the minor offset q and the error term rem;
// false when no step is inside.
bool VisibleSteps(int64_t m0, int64_t n0, int64_t sm, int64_t sn, int64_t n, int64_t a,
                  int64_t mLo, int64_t mHi, int64_t nLo, int64_t nHi, int64_t& iFirst,
                  int64_t& iLast, int64_t& q, int64_t& rem) {
  // Steps whose major coordinate m0 + sm * i lies in [mLo, mHi].
  iFirst = std::max<int64_t>(sm > 0 ? mLo - m0 : m0 - mHi, 0);
  iLast = std::min<int64_t>(sm > 0 ? mHi - m0 : m0 - mLo, n);
  if (iFirst > iLast) return false;
  // Steps whose minor offset q(i) lies in [qLo, qHi].
  const int64_t qLo = sn > 0 ? nLo - n0 : n0 - nHi;
  const int64_t qHi = sn > 0 ? nHi - n0 : n0 - nLo;
  if (a == 0) {
    if (qLo > 0 || qHi < 0) return false;
  } else {
    // q(i) >= t  <=>  i >= (2nt - n) / 2a;  q(i) <= t  <=>  i < (2n(t+1) - n) / 2a.
    iFirst = std::max(iFirst, CeilDiv(Wide{2} * n * qLo - n, Wide{2} * a));
    iLast = std::min(iLast, CeilDiv(Wide{2} * n * (qHi + 1) - n, Wide{2} * a) - 1);
    if (iFirst > iLast) return false;
  }
  q = 0;
  rem = n;
  if (n > 0) {
    const Wide num = Wide{2} * a * iFirst + n;
    q = static_cast<int64_t>(num / (Wide{2} * n));
    rem = static_cast<int64_t>(num - Wide{q} * 2 * n);
  }
  return true;
}

// The line from (x0, y0) to (x1, y1), absolute coordinates. Along the major
// axis step i = 0..n moves one pixel; the minor axis has moved
// q(i) = floor((2 i a + n) / 2n) pixels, a being the minor length: the
// pixels of the classic integer line with its error term starting at n.
void DrawLine(int64_t x0, int64_t y0, int64_t x1, int64_t y1, uint8_t c) {
  const Rect r = ClipRect();
  if (r.x1 > r.x2 || r.y1 > r.y2) return;
  // Major and minor axes: start, direction, length (the rule of both targets).
  const line::Rule rule = line::RuleOf(x0, y0, x1, y1);
  const bool xMajor = rule.xMajor;
  const int64_t m0 = rule.m0, n0 = rule.n0, sm = rule.sm, sn = rule.sn, n = rule.n, a = rule.a;
  int64_t iFirst = 0, iLast = n, q = 0, rem = line::StartTerm(rule);
  // Most lines lie inside: they need no search for their visible steps.
  const bool inside = x0 >= r.x1 && x0 <= r.x2 && x1 >= r.x1 && x1 <= r.x2 && y0 >= r.y1 &&
                      y0 <= r.y2 && y1 >= r.y1 && y1 <= r.y2;
  if (!inside) {
    const int64_t mLo = xMajor ? r.x1 : r.y1, mHi = xMajor ? r.x2 : r.y2;
    const int64_t nLo = xMajor ? r.y1 : r.x1, nHi = xMajor ? r.y2 : r.x2;
    if (!VisibleSteps(m0, n0, sm, sn, n, a, mLo, mHi, nLo, nHi, iFirst, iLast, q, rem)) return;
  }
  // Step through the frame by index: one pixel along the major axis, one
  // row or column more when the error term carries.
  const int64_t stepMajor = xMajor ? sm : sm * kWidth, stepMinor = xMajor ? sn * kWidth : sn;
  const int64_t first = xMajor ? (n0 + sn * q) * kWidth + (m0 + sm * iFirst)
                               : (m0 + sm * iFirst) * kWidth + (n0 + sn * q);
  uint8_t* frame = graph.frame.data();
  uint8_t* picture = graph.picture.data();
  int64_t at = first;
  for (int64_t i = iFirst; i <= iLast; ++i) {
    frame[at] = c;
    picture[at] = c;
    at += stepMajor;
    if (line::Step(rule, rem)) at += stepMinor;
  }
}

void DrawRelativeLine(int x1, int y1, int x2, int y2) {
  DrawLine(int64_t{graph.vx1} + x1, int64_t{graph.vy1} + y1, int64_t{graph.vx1} + x2,
           int64_t{graph.vy1} + y2, static_cast<uint8_t>(graph.colour));
  ++graph.generation;
}

}  // namespace

void SetViewPort(int x1, int y1, int x2, int y2, bool clip) {
  if (x1 < 0 || y1 < 0 || x2 > kWidth - 1 || y2 > kHeight - 1 || x1 > x2 || y1 > y2) {
    graph.result = grError;
    return;
  }
  graph.vx1 = x1;
  graph.vy1 = y1;
  graph.vx2 = x2;
  graph.vy2 = y2;
  graph.clip = clip;
  graph.cpx = 0;
  graph.cpy = 0;
}

void MoveTo(int x, int y) {
  graph.cpx = x;
  graph.cpy = y;
}

void LineTo(int x, int y) {
  DrawRelativeLine(graph.cpx, graph.cpy, x, y);
  graph.cpx = x;
  graph.cpy = y;
}

void Line(int x1, int y1, int x2, int y2) { DrawRelativeLine(x1, y1, x2, y2); }

void Rectangle(int x1, int y1, int x2, int y2) {
  DrawRelativeLine(x1, y1, x2, y1);
  DrawRelativeLine(x2, y1, x2, y2);
  DrawRelativeLine(x2, y2, x1, y2);
  DrawRelativeLine(x1, y2, x1, y1);
}

void PutPixel(int x, int y, int colour) {
  const Rect r = ClipRect();
  const int64_t ax = int64_t{graph.vx1} + x, ay = int64_t{graph.vy1} + y;
  if (ax < r.x1 || ax > r.x2 || ay < r.y1 || ay > r.y2) return;
  Plot(ax, ay, static_cast<uint8_t>(colour & 0x0F));
  ++graph.generation;
}

int GetX() { return graph.cpx; }
int GetY() { return graph.cpy; }

void SetColor(int colour) { graph.colour = colour & 0x0F; }
int GetColor() { return graph.colour; }

void SetBkColor(int colour) {
  graph.bk = colour & 0x0F;
  ++graph.generation;
}
int GetBkColor() { return graph.bk; }

void ClearViewPort() {
  for (int y = graph.vy1; y <= graph.vy2; ++y) {
    const size_t row = static_cast<size_t>(y) * kWidth;
    std::fill(graph.frame.begin() + static_cast<std::ptrdiff_t>(row + graph.vx1),
              graph.frame.begin() + static_cast<std::ptrdiff_t>(row + graph.vx2 + 1), uint8_t{0});
    std::fill(graph.picture.begin() + static_cast<std::ptrdiff_t>(row + graph.vx1),
              graph.picture.begin() + static_cast<std::ptrdiff_t>(row + graph.vx2 + 1),
              uint8_t{0});
  }
  // Texts wholly inside the cleared area are gone with their pixels.
  std::erase_if(graph.items, [](const TextItem& t) {
    return t.left >= graph.vx1 && t.right <= graph.vx2 && t.top >= graph.vy1 &&
           t.bottom <= graph.vy2;
  });
  graph.cpx = 0;
  graph.cpy = 0;
  ++graph.generation;
}

}  // namespace gfx
