// The runs of the eight mode types.
#include "covrun/run.h"

#include <algorithm>
#include <string>
#include <vector>

#include "covrun/filter.h"
#include "covrun/history.h"
#include "covrun/simulate.h"
#include "covrun/state.h"
#include "common/modes.h"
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
  std::string t(common::ParametersTitle(cv.mode));
  t.erase(0, t.find_first_not_of(' '));
  t.erase(t.find_last_not_of(' ') + 1);
  return t;
}

// The gain of step k for the covariance and Monte Carlo types; false (with
// the fault set) when the innovation covariance is singular.
bool StepGain(long k, const Mat& P, Mat& K) {
  if (cv.mode == common::kSuboptimal) {
    K = cv.sources[kSlotFive].At(k);
    return true;
  }
  if (!OptimalGain(P, H(k), R(k), K)) {
    Fault("Innovation covariance HPH'+R is not positive definite", k);
    return false;
  }
  if (cv.mode == common::kCovSchmidt || cv.mode == common::kMonteSchmidt) ConsiderStates(K, cv.r);
  return true;
}

bool Finite(const Mat& P, long k) {
  if (AllFinite(P)) return true;
  Fault("The error covariance is no longer a finite number", k);
  return false;
}

// One forward step of the covariance types: the gain of step k, P+(k) in
// Joseph's form, the step's results kept in cv, then P-(k+1) into P. False,
// with the fault set, when the step cannot be completed.
bool CovarianceStep(long k, Mat& P, Mat& Pplus) {
  Mat K;
  if (!Finite(P, k) || !StepGain(k, P, K)) return false;
  Pplus = JosephUpdate(P, K, H(k), R(k));
  if (!Finite(Pplus, k)) return false;
  cv.finalPminus = P;
  cv.finalPplus = Pplus;
  cv.completed = k + 1;
  P = Predict(Phi(k), Pplus, Q(k));
  return true;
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

// The fixed-interval backward pass over the steps completed, in place:
// plus[k] becomes Ps(k) and, when the estimates are given, xplus[k] becomes
// xs(k). Ps(N-1) = P+(N-1). A P-(k+1) that is singular stops the pass with
// the fault set; the result is the first step smoothed (cv.completed when
// nothing was). Ps and xs of that step are left in cv for the menu.
long SmoothBackward(std::vector<Mat>& plus, const std::vector<Mat>& minusNext, std::vector<Vec>* xplus,
                    const std::vector<Vec>* xminusNext) {
  const long last = cv.completed - 1;
  if (last < 0) return cv.completed;
  long first = last;
  Mat A;
  // The interval smoothed is that of the steps completed, also when the
  // forward pass stopped early; a fault of the forward pass keeps its message.
  const auto stop = [](const std::string& what, long k) {
    if (cv.fault.empty()) Fault(what, k);
  };
  for (long k = last - 1; k >= 0; --k) {
    const size_t i = static_cast<size_t>(k);
    if (!SmootherGain(plus[i], Phi(k), minusNext[i], A)) {
      stop("The predicted covariance P- is singular in the smoother", k + 1);
      break;
    }
    plus[i] = SmoothedCovariance(plus[i], A, plus[i + 1], minusNext[i]);
    if (xplus != nullptr) (*xplus)[i] += A * ((*xplus)[i + 1] - (*xminusNext)[i]);
    if (!AllFinite(plus[i]) || (xplus != nullptr && !(*xplus)[i].allFinite())) {
      stop("The smoothed covariance is no longer a finite number", k);
      break;
    }
    first = k;
  }
  cv.firstSmoothed = plus[static_cast<size_t>(first)];
  if (xplus != nullptr) cv.firstSmoothedState = (*xplus)[static_cast<size_t>(first)];
  return first;
}

}  // namespace

long LargestSteps() {
  if (cv.mode != common::kCovSmooth && cv.mode != common::kMonteSmooth) return kMaxSteps;
  // P+(k) and P-(k+1) of every step, and the diagonal of P+(k) (COV_SMOOTH)
  // or the estimates x+(k) and x-(k+1) (MONTE_SMOOTH), with what the heap
  // spends on each block besides its numbers.
  constexpr long kBlockOverhead = 48;
  const long perStep =
      static_cast<long>(sizeof(double)) * (2L * cv.n * cv.n + 2L * cv.n) + 4 * kBlockOverhead;
  return std::min(kMaxSteps, kSmootherBytes / perStep);
}

void RunCovarianceTypes() {
  History h;
  OpenHistory(h, cv.names[kSlotSeven],
              {Title() + ": diagonal of P- (first line of a step) and P+ (second line)",
               ColumnNames({"P"}, cv.n)});
  Mat P = cv.sources[kSlotP0].At(0), Pplus;
  for (long k = 0; k < cv.steps; ++k) {
    ShowStep(k + 1);
    const Vec before = Diagonal(P);
    if (!CovarianceStep(k, P, Pplus)) break;
    const Vec after = Diagonal(Pplus);
    HistoryLine(h, k, {&before});
    HistoryLine(h, k, {&after});
  }
  CloseHistory(h);
}

void RunCovarianceSmoother() {
  // P+(k) and P-(k+1) of every step; the backward pass overwrites P+(k) by
  // Ps(k), so the diagonal of P+(k) is kept apart for the history.
  std::vector<Mat> plus, minusNext;
  std::vector<Vec> plusDiagonal;
  plus.reserve(static_cast<size_t>(cv.steps));
  minusNext.reserve(static_cast<size_t>(cv.steps));
  plusDiagonal.reserve(static_cast<size_t>(cv.steps));
  Mat P = cv.sources[kSlotP0].At(0), Pplus;
  for (long k = 0; k < cv.steps; ++k) {
    ShowStep(k + 1);
    if (!CovarianceStep(k, P, Pplus)) break;
    plus.push_back(Pplus);
    plusDiagonal.push_back(Pplus.diagonal());
    minusNext.push_back(P);
  }
  const long first = SmoothBackward(plus, minusNext, nullptr, nullptr);
  History h;
  OpenHistory(h, cv.names[kSlotSeven],
              {Title() + ": diagonal of P+ and of the smoothed Ps by step",
               ColumnNames({"P+", "Ps"}, cv.n)});
  for (long k = first; k < cv.completed; ++k) {
    const Vec smoothed = Diagonal(plus[static_cast<size_t>(k)]);
    HistoryLine(h, k, {&plusDiagonal[static_cast<size_t>(k)], &smoothed});
  }
  CloseHistory(h);
}

void RunMonteCarloTypes() {
  const bool smoothing = cv.mode == common::kMonteSmooth;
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
    if (!Finite(P, k) || !x.allFinite()) {
      if (cv.fault.empty()) Fault("The estimate is no longer a finite number", k);
      break;
    }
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
  const long first = SmoothBackward(plus, minusNext, &xplus, &xminusNext);
  OpenHistory(h, cv.names[kSlotSix],
              {Title() + ": smoothed state estimate and its one-sigma by step",
               ColumnNames({"x", "sigma"}, cv.n)});
  for (long k = first; k < cv.completed; ++k) {
    const Vec s = Sigmas(plus[static_cast<size_t>(k)]);
    HistoryLine(h, k, {&xplus[static_cast<size_t>(k)], &s});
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
    for (const std::string& line : MeasurementLines(z, k)) WriteRaw(zFile, line);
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
    case common::kCovSmooth: RunCovarianceSmoother(); break;
    case common::kMonteCarlo:
    case common::kMonteSmooth:
    case common::kMonteSchmidt: RunMonteCarloTypes(); break;
    case common::kRdmProcGen: RunProcessGeneration(); break;
    default: RunCovarianceTypes(); break;
  }
}

}  // namespace covrun
