#include "stmq/process_noise.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "platform/console.h"
#include "platform/numtext.h"
#include "stmq/warning.h"

namespace stmq {

void PrepareNoisePass(NoisePassWork& w, int r, double dt, int32_t steps, const Matrix& F,
                      const Matrix& G) {
  const int n = w.n;
  const double h = dt / steps;
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) {
      w.M[i][j] = 0.0;
      w.A[i][j] = F.a[i + 1][j + 1] * h + (i == j ? 1.0 : 0.0);
      long double sum = static_cast<long double>(G.a[i + 1][1]) * G.a[j + 1][1];
      for (int l = 2; l <= r; ++l) sum += static_cast<long double>(G.a[i + 1][l]) * G.a[j + 1][l];
      w.B[i][j] = static_cast<double>(sum * h);
    }
  }
}

void NoiseSubStep(NoisePassWork& w) {
  const int n = w.n;
  // W = M * A', kept transposed: WT[j][i] = W[i][j] = sum over l of M[i][l] * A[j][l].
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) {
      long double sum = 0.0L;
      for (int l = 0; l < n; ++l) sum += static_cast<long double>(w.M[i][l]) * w.A[j][l];
      w.WT[j][i] = static_cast<double>(sum);
    }
  }
  // M = B + A * W in row order; a lower element is averaged with the upper
  // element of its mirror position, which this sub-step has already computed.
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) {
      long double sum = w.B[i][j];
      for (int l = 0; l < n; ++l) sum += static_cast<long double>(w.A[i][l]) * w.WT[j][l];
      double v = static_cast<double>(sum);
      if (i > j) v = static_cast<double>((static_cast<long double>(v) + w.M[j][i]) / 2.0L);
      w.M[i][j] = v;
    }
  }
}

namespace {

void WritePercent(int percent) {
  char text[16];
  std::snprintf(text, sizeof text, "%3d%%", percent);
  con::GotoXY(11, con::WhereY());
  con::Write(text);
  con::Flush();
}

bool LowerFinite(const NoisePassWork& w) {
  for (int i = 0; i < w.n; ++i)
    for (int j = 0; j <= i; ++j)
      if (!std::isfinite(w.M[i][j])) return false;
  return true;
}

bool DiagonalFinite(const NoisePassWork& w) {
  for (int i = 0; i < w.n; ++i)
    if (!std::isfinite(w.M[i][i])) return false;
  return true;
}

// The largest absolute row sum of F*h.
double StepNorm(int n, const Matrix& F, double h) {
  double norm = 0.0;
  for (int i = 1; i <= n; ++i) {
    double sum = 0.0;
    for (int j = 1; j <= n; ++j) sum += std::fabs(F.a[i][j] * h);
    norm = std::max(norm, sum);
  }
  return norm;
}

bool LowerZero(const NoisePassWork& w) {
  for (int i = 0; i < w.n; ++i)
    for (int j = 0; j <= i; ++j)
      if (w.M[i][j] != 0.0) return false;
  return true;
}

// The warning of the pass bound, in the manner of the series warning but on
// the last three lines of the window (8 to 10), below the ratio lines, so
// that the window does not scroll: "WARNING:", the text, the key prompt.
void WritePassBoundWarning(int passes) {
  con::GotoXY(1, 8);
  con::WriteLn("WARNING:");
  con::WriteLn("No convergence after " + std::to_string(passes) + " passes");
  con::Write("< Hit any key to continue >");
  WaitForKey();
}

}  // namespace

NoiseOutcome ComputeProcessNoise(int n, int r, double dt, const Matrix& F, const Matrix& G,
                                 Matrix& q, int maxPasses, NoiseProgress progress,
                                 void* context) {
  n = std::clamp(n, 1, kMaxOrder);
  r = std::clamp(r, 1, kMaxOrder);
  maxPasses = std::clamp(maxPasses, 1, kMaxNoisePasses);
  NoiseOutcome out;

  con::WriteLn();
  con::WriteLn("RUNNING...");
  con::WriteLn();
  con::Write("Pass #");

  static NoisePassWork w;  // about 13 KB: kept off the stack
  double previous[kMaxOrder][kMaxOrder] = {};
  w.n = n;
  int32_t steps = kFirstSubSteps;
  int pass = 1;
  bool done = false;
  bool havePrevious = false;  // previous holds a finite pass to compare with
  while (!done) {
    con::GotoXY(7, 4);
    con::Write(num::IntText(pass - 1));
    // A pass may run for seconds with no key wait to bring the screen out:
    // the pass number, the percentage and the ratio lines are sent at once.
    con::Flush();
    PrepareNoisePass(w, r, dt, steps, F, G);
    // A coarse step may make the recursion diverge; such a pass is of no use
    // once it has left the range of a double, so it is cut short there.
    const bool coarse = StepNorm(n, F, dt / steps) > kCoarseStepNorm;
    const int64_t step = std::lround(0.1 * steps);
    int64_t nextMark = step;
    int marks = 1;
    for (int32_t t = 1; t <= steps; ++t) {
      NoiseSubStep(w);
      if (coarse && !DiagonalFinite(w)) break;
      if (t > nextMark) {
        ++marks;
        nextMark = marks * step;
        WritePercent((marks - 1) * 10);
        if (progress != nullptr) progress(context, pass - 1, (marks - 1) * 10);
      }
    }
    con::GotoXY(7, con::WhereY());
    con::Write("             ");
    out.passes = pass;
    out.lastSubSteps = steps;

    const bool finite = LowerFinite(w);
    if (!finite && coarse && pass < maxPasses) {
      // The recursion diverged on a step too coarse for the model: try again
      // with half the step, with nothing to compare the next pass with.
      havePrevious = false;
      steps *= 2;
      ++pass;
      continue;
    }
    if (!finite) {
      // The ratio would not be a number: keep this pass's values and stop.
      for (int i = 0; i < n; ++i)
        for (int j = 0; j <= i; ++j) q.a[i + 1][j + 1] = w.M[i][j];
      out.end = NoiseEnd::kNotFinite;
      break;
    }
    if (LowerZero(w)) {
      // No noise enters (G = 0 or dt = 0): Q = 0, and further passes would
      // only divide 0 by 0.
      for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= i; ++j) q.a[i][j] = 0.0;
      out.end = NoiseEnd::kZero;
      break;
    }
    if (havePrevious) {
      long double change = 0.0L, total = 0.0L;
      for (int i = 0; i < n; ++i) {
        for (int j = 0; j <= i; ++j) {
          const long double d = static_cast<long double>(w.M[i][j]) - previous[i][j];
          change += d * d;
          total += static_cast<long double>(w.M[i][j]) * w.M[i][j];
        }
      }
      const double ratio = static_cast<double>(std::sqrt(change / total));
      out.ratio[pass] = ratio;
      con::GotoXY(1, con::WhereY() + 2);
      con::Write(num::Fixed(1000.0L * ratio, 5, 2));
      con::Write(" times above   ");
      // A ratio far above the threshold is written whole and wider than 5
      // columns; the rest of the line is blanked so that a narrower ratio of
      // a later pass leaves nothing of it standing.
      con::ClrEol();
      con::WriteLn();
      con::Write("error threshold");
      con::Flush();
      done = ratio < kNoiseThreshold;
    }
    // Extrapolate; after the first finite pass there is nothing to
    // extrapolate from, and Q holds the raw result (it only stays if the bound
    // allows no further pass).
    for (int i = 0; i < n; ++i) {
      for (int j = 0; j <= i; ++j) {
        q.a[i + 1][j + 1] =
            !havePrevious ? w.M[i][j]
                      : static_cast<double>(2.0L * w.M[i][j] -
                                            static_cast<long double>(previous[i][j]));
        previous[i][j] = w.M[i][j];
      }
    }
    havePrevious = true;
    if (done) break;
    if (pass == maxPasses) {
      out.end = NoiseEnd::kPassLimit;
      WritePassBoundWarning(pass);
      break;
    }
    steps *= 2;
    ++pass;
  }
  con::ClrScr();
  return out;
}

}  // namespace stmq
