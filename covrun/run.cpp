// The runs of the eight mode types: the passes over the model, the histories
// and the results of the menu.
#include "covrun/run.h"

#include <algorithm>
#include <string>
#include <vector>

#include "common/modes.h"
#include "covrun/estimate.h"
#include "covrun/forward.h"
#include "covrun/history.h"
#include "covrun/model.h"
#include "covrun/outputs.h"
#include "covrun/smoother.h"
#include "covrun/state.h"
#include "covrun/truth.h"
#include "platform/console.h"

namespace covrun {

namespace {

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

// What the first header line of a smoothing type's history adds when the
// backward pass did not reach every step: the steps before the first one
// smoothed carry what the filter gave.
std::string NotSmoothed(long first, const std::string& repeated) {
  if (first <= 0) return {};
  return "; steps 0 to " + std::to_string(first - 1) + " were not smoothed (the smoother stopped at step " +
         std::to_string(first) + "): their " + repeated;
}

History& Output(int slot) { return cv.outputs[static_cast<size_t>(slot)]; }

}  // namespace

long BlockBytes(long numbers) {
  constexpr long kBlockOverhead = 48;
  return static_cast<long>(sizeof(double)) * numbers + kBlockOverhead;
}

long LargestSteps() {
  const long n = cv.n;
  long perStep = 0;
  // The smoothers keep P+(k) and P-(k+1) of every step, and two vectors
  // (the diagonal of P+ and the room for Ps', or x+(k) and x-(k+1)).
  if (cv.mode == common::kCovSmooth || cv.mode == common::kMonteSmooth)
    perStep += 2 * BlockBytes(n * n) + 2 * BlockBytes(n);
  // The Monte Carlo types keep the estimate and its sigmas of every step.
  if (common::IsMonteCarloType(cv.mode))
    perStep += 2 * BlockBytes(n);
  // An input read as a sequence or by events holds one matrix per step at
  // most (and an event its step).
  for (int slot = 1; slot <= kSlots; ++slot) {
    const MatrixSource& s = cv.sources[static_cast<size_t>(slot)];
    if (!s.named || s.mode == kConstant) continue;
    perStep += BlockBytes(static_cast<long>(s.rows) * s.cols) + (s.mode == kEvents ? static_cast<long>(sizeof(long)) : 0);
  }
  if (perStep == 0) return kMaxSteps;
  return std::min(kMaxSteps, kRunBytes / perStep);
}

void RunCovarianceTypes() {
  History& h = Output(kSlotCovarianceHistory);
  HistoryText(h, {HistoryTitle(cv.mode) + ": diagonal of P- (first line of a step) and P+ (second line)", ColumnNames({"P"}, cv.n)});
  const PassEnd end = ForwardPass(
      ModelOfRun(), nullptr,
      [&h](const ForwardStep& s) {
        const Vec before = s.Pminus.diagonal(), after = s.Pplus.diagonal();
        HistoryLine(h, s.k, {&before});
        HistoryLine(h, s.k, {&after});
        cv.finalPminus = s.Pminus;
        cv.finalPplus = s.Pplus;
      },
      ShowStep);
  cv.completed = end.completed;
  cv.fault = end.fault;
}

void RunCovarianceSmoother() {
  const Model model = ModelOfRun();
  SmootherStore store;
  store.Reserve(model.steps);
  // The backward pass overwrites P+(k) by Ps(k), so the diagonal of P+(k)
  // is kept apart for the history.
  std::vector<Vec> plusDiagonal;
  plusDiagonal.reserve(static_cast<size_t>(model.steps));
  const PassEnd end = ForwardPass(
      model, nullptr,
      [&](const ForwardStep& s) {
        store.Keep(s);
        plusDiagonal.push_back(s.Pplus.diagonal());
        cv.finalPminus = s.Pminus;
        cv.finalPplus = s.Pplus;
      },
      ShowStep);
  cv.completed = end.completed;
  cv.fault = end.fault;
  const long first = SmoothBackward(model, store, cv.fault);
  cv.firstSmoothedStep = first;
  if (first < store.Steps()) cv.firstSmoothed = store.plus[static_cast<size_t>(first)];
  History& h = Output(kSlotCovarianceHistory);
  HistoryText(h, {HistoryTitle(cv.mode) + ": diagonal of P+ and of the smoothed Ps by step" + NotSmoothed(first, "Ps columns repeat P+"),
                  ColumnNames({"P+", "Ps"}, cv.n)});
  for (long k = 0; k < store.Steps() && h.Open(); ++k) {
    // The steps before the first one smoothed still hold their P+.
    const size_t i = static_cast<size_t>(k);
    const Vec smoothed = store.plus[i].diagonal();
    HistoryLine(h, k, {&plusDiagonal[i], &smoothed});
  }
}

void RunMonteCarloTypes() {
  const Model model = ModelOfRun();
  EstimateRun run = EstimateStates(model, cv.sources[kSlotMeasurements], ShowStep);
  const std::string smoothed = model.Smoothing() ? "smoothed " : "";
  WriteEstimateHistory(Output(kSlotStateHistory),
                       {HistoryTitle(cv.mode) + ": " + smoothed + "state estimate and its one-sigma by step" +
                            (model.Smoothing() ? NotSmoothed(run.firstSmoothed, "estimates are the filtered ones") : ""),
                        ColumnNames({"x", "sigma"}, cv.n)},
                       run.estimate, run.sigma);
  cv.completed = run.end.completed;
  cv.fault = run.end.fault;
  cv.finalPminus = std::move(run.lastPminus);
  cv.finalPplus = std::move(run.lastPplus);
  cv.finalState = std::move(run.lastEstimate);
  cv.firstSmoothedStep = run.firstSmoothed;
  cv.firstSmoothed = std::move(run.firstSmoothedCovariance);
  cv.firstSmoothedState = std::move(run.firstSmoothedEstimate);
  cv.estimates = std::move(run.estimate);
  cv.sigmas = std::move(run.sigma);
}

void RunProcessGeneration() {
  History& zFile = Output(kSlotMeasurements);
  History& xFile = Output(kSlotStateHistory);
  HistoryText(zFile, {MeasurementHeader(cv.m)});
  HistoryText(xFile, {HistoryTitle(cv.mode) + ": true state by step", ColumnNames({"x"}, cv.n)});
  const PassEnd end = SimulateTruth(
      ModelOfRun(), cv.seed,
      [&](long k, const Vec& x, const Vec& z) {
        for (const std::string& line : MeasurementLines(z, k)) WriteRaw(zFile, line);
        HistoryLine(xFile, k, {&x});
        cv.finalState = x;
      },
      ShowStep);
  cv.completed = end.completed;
  cv.fault = end.fault;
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
  CloseOutputs();
}

}  // namespace covrun
