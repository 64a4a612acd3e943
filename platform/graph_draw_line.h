// The one line rule of the drawing targets, the graphics library's frame
// (graph_draw.cpp) and the printer page (printkit_page.cpp): a line from
// (x0, y0) to (x1, y1) has both end points and, at each step along its
// longer (major) axis, the pixel nearest the exact line, a tie going towards
// the end. After step i of the n steps along the major axis the minor axis
// has moved q(i) = floor((2 i a + n) / 2n) pixels, a being the minor length:
// the classic integer line with its error term starting at n. Pure
// arithmetic, any thread.
#pragma once

#include <cstdint>

namespace gfx::line {

struct Rule {
  bool xMajor = true;
  int64_t m0 = 0, n0 = 0;  // start on the major and the minor axis
  int64_t sm = 1, sn = 1;  // directions
  int64_t n = 0, a = 0;    // major and minor lengths
  int64_t X(int64_t m, int64_t minor) const { return xMajor ? m : minor; }
  int64_t Y(int64_t m, int64_t minor) const { return xMajor ? minor : m; }
};

inline Rule RuleOf(int64_t x0, int64_t y0, int64_t x1, int64_t y1) {
  const int64_t dx = x1 - x0, dy = y1 - y0;
  Rule r;
  r.xMajor = (dx < 0 ? -dx : dx) >= (dy < 0 ? -dy : dy);
  r.m0 = r.xMajor ? x0 : y0;
  r.n0 = r.xMajor ? y0 : x0;
  const int64_t dm = r.xMajor ? dx : dy, dn = r.xMajor ? dy : dx;
  r.sm = dm < 0 ? -1 : 1;
  r.sn = dn < 0 ? -1 : 1;
  r.n = dm < 0 ? -dm : dm;
  r.a = dn < 0 ? -dn : dn;
  return r;
}

// The error term at the start: n (q(0) = 0).
inline int64_t StartTerm(const Rule& r) { return r.n; }

// One step along the major axis: the error term moves on by 2a, and when it
// reaches 2n the minor axis moves too (true: a diagonal step).
inline bool Step(const Rule& r, int64_t& term) {
  term += 2 * r.a;
  if (term < 2 * r.n) return false;
  term -= 2 * r.n;
  return true;
}

// Calls f(x, y, diagonal) for every point of the line from its start to its
// end; diagonal tells whether the step to that point moved both axes (false
// for the first point).
template <typename F>
void ForEachPoint(int64_t x0, int64_t y0, int64_t x1, int64_t y1, F f) {
  const Rule r = RuleOf(x0, y0, x1, y1);
  int64_t m = r.m0, minor = r.n0, term = StartTerm(r);
  f(r.X(m, minor), r.Y(m, minor), false);
  for (int64_t i = 1; i <= r.n; ++i) {
    m += r.sm;
    const bool diagonal = Step(r, term);
    if (diagonal) minor += r.sn;
    f(r.X(m, minor), r.Y(m, minor), diagonal);
  }
}

}  // namespace gfx::line
