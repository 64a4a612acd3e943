#include "stmq/process_noise.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "platform/console.h"
#include "platform/numtext.h"
#include "stmq/noise_check.h"
#include "stmq/noise_exact.h"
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

// The raw results of the last finite pass, the P of the extrapolation.
using PassResult = double[common::kMaxDimension][common::kMaxDimension];

// One pass of `steps` sub-steps: its number at column 7 of row 4, the
// percentage while it runs, both erased at its end. A coarse pass is cut
// short when its diagonal leaves the range of a double.
void RunNoisePass(NoisePassWork& w, int r, double dt, int32_t steps, int pass, bool coarse,
                  const Matrix& F, const Matrix& G, NoiseProgress progress, void* context) {
  con::GotoXY(7, 4);
  con::Write(num::IntText(pass - 1));
  // A pass may run for seconds with no key wait to bring the screen out:
  // the pass number, the percentage and the ratio lines are sent at once.
  con::Flush();
  PrepareNoisePass(w, r, dt, steps, F, G);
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
}

// The relative change of the lower triangle from the previous pass.
double PassChange(const NoisePassWork& w, const PassResult& previous) {
  long double change = 0.0L, total = 0.0L;
  for (int i = 0; i < w.n; ++i) {
    for (int j = 0; j <= i; ++j) {
      const long double d = static_cast<long double>(w.M[i][j]) - previous[i][j];
      change += d * d;
      total += static_cast<long double>(w.M[i][j]) * w.M[i][j];
    }
  }
  return static_cast<double>(std::sqrt(change / total));
}

// Two lines further down: 1000 * ratio, " times above   ", "error threshold".
void WriteRatioLine(double ratio) {
  con::GotoXY(1, con::WhereY() + 2);
  con::Write(num::Fixed(1000.0L * ratio, 5, 2));
  con::Write(" times above   ");
  // A ratio far above the threshold is written whole and wider than 5
  // columns; the rest of the line is blanked so that a narrower ratio of a
  // later pass leaves nothing of it standing.
  con::ClrEol();
  con::WriteLn();
  con::Write("error threshold");
  con::Flush();
}

// Q := 2 * C - P over the lower triangle, or C itself when there is no P
// (after the first finite pass); then P := C.
void Extrapolate(const NoisePassWork& w, bool havePrevious, PassResult& previous, Matrix& q) {
  for (int i = 0; i < w.n; ++i) {
    for (int j = 0; j <= i; ++j) {
      q.a[i + 1][j + 1] =
          !havePrevious ? w.M[i][j]
                        : static_cast<double>(2.0L * w.M[i][j] -
                                              static_cast<long double>(previous[i][j]));
      previous[i][j] = w.M[i][j];
    }
  }
}

// The multiply-adds of the passes still needed after a pass of `steps`
// sub-steps: as many passes as halve the ratio down to the threshold (one
// when there is no ratio or it is below the threshold already), no more than
// the pass bound leaves, each twice as long as the one before.
double RemainingWork(int n, int32_t steps, double ratio, int pass, int maxPasses) {
  int needed = 1;
  if (ratio > kNoiseThreshold) {
    needed = static_cast<int>(
        std::min(std::ceil(std::log2(ratio / kNoiseThreshold)), double{kMaxNoisePasses}));
  }
  needed = std::clamp(needed, 1, std::max(1, maxPasses - pass));
  return PassCost(n, steps) * (std::ldexp(1.0, needed + 1) - 2.0);
}

// The passes are given up: the exact Q is the result. When it is finite the
// work window says why, with the key wait of the series warning, on its last
// three lines (8 to 10) below the ratio lines, so that the window does not
// scroll; otherwise the caller reports it as an overflow.
void UseExactNoise(NoiseEnd end, const Matrix& exact, bool exactFinite, int n, Matrix& q,
                   NoiseOutcome& out) {
  for (int i = 1; i <= n; ++i)
    for (int j = 1; j <= i; ++j) q.a[i][j] = exact.a[i][j];
  out.exact = true;
  if (!exactFinite) {
    out.end = NoiseEnd::kNotFinite;
    return;
  }
  out.end = end;
  con::GotoXY(1, 8);
  con::WriteLn("WARNING:");
  con::WriteLn(NoiseEndText(end, out.passes));
  con::Write("< Hit any key to continue >");
  WaitForKey();
}

// A pass that left the range of a double and is not tried again: the
// recursion diverged when the exact Q is finite (which is then the result);
// otherwise Q itself is beyond a double and keeps this pass's values.
void EndOnNotFinitePass(const NoisePassWork& w, const Matrix& exact, bool exactFinite, Matrix& q,
                        NoiseOutcome& out) {
  if (exactFinite) {
    UseExactNoise(NoiseEnd::kDiverged, exact, exactFinite, w.n, q, out);
    return;
  }
  for (int i = 0; i < w.n; ++i)
    for (int j = 0; j <= i; ++j) q.a[i + 1][j + 1] = w.M[i][j];
  out.end = NoiseEnd::kNotFinite;
}

// The extrapolation of a pass whose ratio is below the threshold is the
// result when it agrees with the exact Q element by element and is
// semidefinite; without a finite exact Q to hold it against, the ratio alone
// decides.
bool PassAccepted(int n, double dt, const Matrix& q, const Matrix& exact, bool exactFinite) {
  if (!exactFinite) return true;
  return NoiseAgrees(n, q, exact, kNoiseThreshold) && NoiseSemidefinite(n, dt, q);
}

}  // namespace

std::string NoiseEndText(NoiseEnd end, int passes) {
  switch (end) {
    case NoiseEnd::kPassLimit:
      return "No convergence after " + std::to_string(passes) +
             " passes; block exponential Q is used";
    case NoiseEnd::kTooLong:
      return "Passes too long to converge; block exponential Q is used";
    case NoiseEnd::kDiverged:
      return "Recursion diverged; block exponential Q is used";
    default:
      return "";
  }
}

NoiseOutcome ComputeProcessNoise(int n, int r, double dt, const Matrix& F, const Matrix& G,
                                 Matrix& q, int maxPasses, NoiseProgress progress,
                                 void* context) {
  n = std::clamp(n, 1, common::kMaxDimension);
  r = std::clamp(r, 1, common::kMaxDimension);
  maxPasses = std::clamp(maxPasses, 1, kMaxNoisePasses);
  NoiseOutcome out;
  Matrix exact;
  const bool exactFinite = ComputeExactNoise(n, r, dt, F, G, exact).finite;

  con::WriteLn();
  con::WriteLn("RUNNING...");
  con::WriteLn();
  con::Write("Pass #");

  NoisePassWork w;
  PassResult previous = {};
  w.n = n;
  int32_t steps = kFirstSubSteps;
  bool havePrevious = false;  // previous holds a finite pass to compare with
  for (int pass = 1;; ++pass, steps *= 2) {
    // A coarse step may make the recursion diverge; such a pass is of no use
    // once it has left the range of a double, so it is cut short there.
    const bool coarse = StepNorm(n, F, dt / steps) > kCoarseStepNorm;
    RunNoisePass(w, r, dt, steps, pass, coarse, F, G, progress, context);
    out.passes = pass;
    out.lastSubSteps = steps;

    if (!LowerFinite(w)) {
      // The recursion diverged on a step too coarse for the model: try again
      // with half the step, with nothing to compare the next pass with.
      if (coarse && pass < maxPasses &&
          RemainingWork(n, steps, 0.0, pass, maxPasses) <= kNoisePassWorkLimit) {
        havePrevious = false;
        continue;
      }
      EndOnNotFinitePass(w, exact, exactFinite, q, out);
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
    double ratio = 0.0;
    bool settled = false;
    if (havePrevious) {
      ratio = PassChange(w, previous);
      out.ratio[pass] = ratio;
      WriteRatioLine(ratio);
      settled = ratio < kNoiseThreshold;
    }
    Extrapolate(w, havePrevious, previous, q);
    havePrevious = true;
    if (settled && PassAccepted(n, dt, q, exact, exactFinite)) {
      out.end = NoiseEnd::kConverged;
      break;
    }
    if (pass == maxPasses) {
      UseExactNoise(NoiseEnd::kPassLimit, exact, exactFinite, n, q, out);
      break;
    }
    if (RemainingWork(n, steps, ratio, pass, maxPasses) > kNoisePassWorkLimit) {
      UseExactNoise(NoiseEnd::kTooLong, exact, exactFinite, n, q, out);
      break;
    }
  }
  con::ClrScr();
  return out;
}

}  // namespace stmq
