// The runs of the eight mode types.
#include "covrun/run.h"

#include <algorithm>
#include <string>
#include <vector>

#include "covrun/filter.h"
#include "covrun/history.h"
#include "covrun/simulate.h"
#include "covrun/state.h"
#include "frontend/modes.h"
#include "platform/console.h"
#include "platform/numtext.h"

namespace covrun {

namespace {

const Mat& Phi(long k) { return cv.sources[kSlotPhi].At(k); }
const Mat& Q(long k) { return cv.sources[kSlotQ].At(k); }
const Mat& H(long k) { return cv.sources[kSlotH].At(k); }
const Mat& R(long k) { return cv.sources[kSlotR].At(k); }

// "STEP k / N" at the top of the current window, a few hundred times a run
// at most, sent to the terminal at once.
void ShowStep(long k) {
  const long stride = std::max(1L, cv.steps / 200);
  if (k % stride != 0 && k != cv.steps) return;
  con::GotoXY(1, 1);
  con::Write("STEP " + std::to_string(k) + " / " + std::to_string(cv.steps));
  con::ClrEol();
  con::Flush();
}

void Fault(const std::string& what, long k) { cv.fault = what + " at step " + std::to_string(k); }

Vec Diagonal(const Mat& P) { return P.diagonal(); }
Vec Sigmas(const Mat& P) { return P.diagonal().cwiseMax(0.0).cwiseSqrt(); }

std::string Title() {
  std::string t(frontend::ParametersTitle(cv.mode));
  t.erase(0, t.find_first_not_of(' '));
  t.erase(t.find_last_not_of(' ') + 1);
  return t;
}

// The gain of step k for the covariance and Monte Carlo types; false (with
// the fault set) when the innovation covariance is singular.
bool StepGain(long k, const Mat& P, Mat& K) {
  if (cv.mode == frontend::kSuboptimal) {
    K = cv.sources[kSlotFive].At(k);
    return true;
  }
  if (!OptimalGain(P, H(k), R(k), K)) {
    Fault("Innovation covariance HPH'+R is not positive definite", k);
    return false;
  }
  if (cv.mode == frontend::kCovSchmidt || cv.mode == frontend::kMonteSchmidt) ConsiderStates(K, cv.r);
  return true;
}

bool Finite(const Mat& P, long k) {
  if (AllFinite(P)) return true;
  Fault("The error covariance is no longer a finite number", k);
  return false;
}

// A noise factor, computed again only when the matrix of the step changes.
struct FactorCache {
  const Mat* of = nullptr;
  Mat factor;
  bool Get(const Mat& m, const Mat*& out) {
    if (of != &m) {
      if (!NoiseFactor(m, factor)) return false;
      of = &m;
    }
    out = &factor;
    return true;
  }
};

}  // namespace

long LargestSteps() {
  if (cv.mode != frontend::kCovSmooth && cv.mode != frontend::kMonteSmooth) return kMaxSteps;
  // P+(k) and P-(k+1) of every step, and for the estimates x+(k) and x-(k+1).
  const long perStep = static_cast<long>(sizeof(double)) * (2L * cv.n * cv.n + 2L * cv.n);
  return std::min(kMaxSteps, kSmootherBytes / perStep);
}

void RunCovarianceTypes() {
  History h;
  OpenHistory(h, cv.names[kSlotSeven],
              {Title() + ": diagonal of P- (first line of a step) and P+ (second line)",
               ColumnNames({"P"}, cv.n)});
  Mat P = cv.sources[kSlotP0].At(0);
  Mat K;
  for (long k = 0; k < cv.steps; ++k) {
    ShowStep(k + 1);
    if (!StepGain(k, P, K)) break;
    const Mat Pplus = JosephUpdate(P, K, H(k), R(k));
    if (!Finite(Pplus, k)) break;
    const Vec before = Diagonal(P), after = Diagonal(Pplus);
    HistoryLine(h, k, {&before});
    HistoryLine(h, k, {&after});
    cv.finalPminus = P;
    cv.finalPplus = Pplus;
    cv.completed = k + 1;
    P = Predict(Phi(k), Pplus, Q(k));
  }
  CloseHistory(h);
}

void RunCovarianceSmoother() {
  std::vector<Mat> plus, minusNext;  // P+(k), P-(k+1)
  plus.reserve(static_cast<size_t>(cv.steps));
  minusNext.reserve(static_cast<size_t>(cv.steps));
  Mat P = cv.sources[kSlotP0].At(0);
  Mat K;
  for (long k = 0; k < cv.steps; ++k) {
    ShowStep(k + 1);
    if (!StepGain(k, P, K)) break;
    const Mat Pplus = JosephUpdate(P, K, H(k), R(k));
    if (!Finite(Pplus, k)) break;
    cv.finalPminus = P;
    cv.finalPplus = Pplus;
    cv.completed = k + 1;
    P = Predict(Phi(k), Pplus, Q(k));
    plus.push_back(Pplus);
    minusNext.push_back(P);
  }
  // Backward from the last step completed; Ps of its steps, last first.
  const long last = cv.completed - 1;
  std::vector<Mat> smoothed(static_cast<size_t>(std::max(cv.completed, 0L)));
  long first = last;
  if (last >= 0) {
    smoothed[last] = plus[last];
    Mat A;
    for (long k = last - 1; k >= 0 && cv.fault.empty(); --k) {
      if (!SmootherGain(plus[k], Phi(k), minusNext[k], A)) {
        Fault("The predicted covariance P- is singular in the smoother", k + 1);
        break;
      }
      smoothed[k] = SmoothedCovariance(plus[k], A, smoothed[k + 1], minusNext[k]);
      first = k;
    }
    cv.firstSmoothed = smoothed[first];
  }
  History h;
  OpenHistory(h, cv.names[kSlotSeven],
              {Title() + ": diagonal of P+ and of the smoothed Ps by step",
               ColumnNames({"P+", "Ps"}, cv.n)});
  for (long k = std::max(first, 0L); k <= last; ++k) {
    const Vec a = Diagonal(plus[k]), b = Diagonal(smoothed[k]);
    HistoryLine(h, k, {&a, &b});
  }
  CloseHistory(h);
}

void RunMonteCarloTypes() {
  const bool smoothing = cv.mode == frontend::kMonteSmooth;
  std::vector<Mat> plus, minusNext;
  std::vector<Vec> xplus, xminusNext;
  if (smoothing) {
    plus.reserve(static_cast<size_t>(cv.steps));
    minusNext.reserve(static_cast<size_t>(cv.steps));
    xplus.reserve(static_cast<size_t>(cv.steps));
    xminusNext.reserve(static_cast<size_t>(cv.steps));
  }
  History h;
  if (!smoothing)
    OpenHistory(h, cv.names[kSlotSix],
                {Title() + ": state estimate and its one-sigma by step",
                 ColumnNames({"x", "sigma"}, cv.n)});
  Mat P = cv.sources[kSlotP0].At(0);
  Vec x = cv.sources[kSlotSeven].At(0).col(0);
  Mat K;
  for (long k = 0; k < cv.steps; ++k) {
    ShowStep(k + 1);
    const Mat* z = cv.sources[kSlotFive].MeasurementAt(k);
    Mat Pplus = P;
    Vec xp = x;
    if (z != nullptr) {
      if (!StepGain(k, P, K)) break;
      xp = x + K * (z->col(0) - H(k) * x);
      Pplus = JosephUpdate(P, K, H(k), R(k));
    }
    if (!Finite(Pplus, k) || !xp.allFinite()) {
      if (cv.fault.empty()) Fault("The estimate is no longer a finite number", k);
      break;
    }
    if (!smoothing) {
      const Vec s = Sigmas(Pplus);
      HistoryLine(h, k, {&xp, &s});
    }
    cv.finalPminus = P;
    cv.finalPplus = Pplus;
    cv.finalState = xp;
    cv.completed = k + 1;
    x = Phi(k) * xp;
    P = Predict(Phi(k), Pplus, Q(k));
    if (smoothing) {
      plus.push_back(Pplus);
      minusNext.push_back(P);
      xplus.push_back(xp);
      xminusNext.push_back(x);
    }
  }
  if (!smoothing) {
    CloseHistory(h);
    return;
  }
  const long last = cv.completed - 1;
  std::vector<Mat> Ps(static_cast<size_t>(std::max(cv.completed, 0L)));
  std::vector<Vec> xs(Ps.size());
  long first = last;
  if (last >= 0) {
    Ps[last] = plus[last];
    xs[last] = xplus[last];
    Mat A;
    for (long k = last - 1; k >= 0 && cv.fault.empty(); --k) {
      if (!SmootherGain(plus[k], Phi(k), minusNext[k], A)) {
        Fault("The predicted covariance P- is singular in the smoother", k + 1);
        break;
      }
      Ps[k] = SmoothedCovariance(plus[k], A, Ps[k + 1], minusNext[k]);
      xs[k] = xplus[k] + A * (xs[k + 1] - xminusNext[k]);
      first = k;
    }
    cv.firstSmoothed = Ps[first];
    cv.firstSmoothedState = xs[first];
  }
  OpenHistory(h, cv.names[kSlotSix],
              {Title() + ": smoothed state estimate and its one-sigma by step",
               ColumnNames({"x", "sigma"}, cv.n)});
  for (long k = std::max(first, 0L); k <= last; ++k) {
    const Vec s = Sigmas(Ps[k]);
    HistoryLine(h, k, {&xs[k], &s});
  }
  CloseHistory(h);
}

void RunProcessGeneration() {
  NormalSource normal(cv.seed);
  Vec x = Vec::Zero(cv.n);
  if (cv.sources[kSlotSeven].named) x = cv.sources[kSlotSeven].At(0).col(0);
  if (cv.sources[kSlotP0].named) {
    Mat F;
    if (!NoiseFactor(cv.sources[kSlotP0].At(0), F)) {
      cv.fault = "The initial covariance P0 is not positive semidefinite";
      return;
    }
    x += Draw(F, normal);
  }
  History zFile, xFile;
  OpenHistory(zFile, cv.names[kSlotFive], {MeasurementHeader(cv.m)});
  OpenHistory(xFile, cv.names[kSlotSix], {Title() + ": true state by step", ColumnNames({"x"}, cv.n)});
  FactorCache rFactor, qFactor;
  for (long k = 0; k < cv.steps; ++k) {
    ShowStep(k + 1);
    const Mat *fr = nullptr, *fq = nullptr;
    if (!rFactor.Get(R(k), fr)) {
      Fault("The measurement noise covariance R is not positive semidefinite", k);
      break;
    }
    if (!qFactor.Get(Q(k), fq)) {
      Fault("The process noise covariance Q is not positive semidefinite", k);
      break;
    }
    const Vec z = H(k) * x + Draw(*fr, normal);
    if (!z.allFinite() || !x.allFinite()) {
      Fault("The state is no longer a finite number", k);
      break;
    }
    WriteRaw(zFile, MeasurementLine(z, k));
    HistoryLine(xFile, k, {&x});
    cv.finalState = x;
    cv.completed = k + 1;
    x = Phi(k) * x + Draw(*fq, normal);
  }
  CloseHistory(zFile);
  CloseHistory(xFile);
}

void RunAnalysis() {
  cv.completed = 0;
  cv.fault.clear();
  switch (cv.mode) {
    case frontend::kCovSmooth: RunCovarianceSmoother(); break;
    case frontend::kMonteCarlo:
    case frontend::kMonteSmooth:
    case frontend::kMonteSchmidt: RunMonteCarloTypes(); break;
    case frontend::kRdmProcGen: RunProcessGeneration(); break;
    default: RunCovarianceTypes(); break;
  }
}

}  // namespace covrun
