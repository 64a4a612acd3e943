// The ensemble: the shared covariance pass, one run, the sums and their
// merge, and the runs spread over threads.
#include "covrun/ensemble.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

#include "common/threads.h"
#include "covrun/definite.h"
#include "covrun/estimate.h"
#include "covrun/filter.h"
#include "covrun/run.h"
#include "covrun/smoother.h"
#include "covrun/truth.h"

namespace covrun {

namespace {

// The most threads an ensemble starts, whatever it is told.
constexpr int kMostThreads = 256;
// How long the calling thread waits for a chunk before it reports progress.
constexpr std::chrono::milliseconds kProgressWait{40};

// The part of a covariance the NEES counts: the estimated states.
Mat Estimated(const Mat& P, int r) { return P.topLeftCorner(r, r); }

}  // namespace

bool SeedRangeFits(uint64_t first, long runs) {
  return runs >= 1 && static_cast<uint64_t>(runs - 1) <= std::numeric_limits<uint64_t>::max() - first;
}

std::string SeedRangeFault(long runs) {
  const uint64_t most = std::numeric_limits<uint64_t>::max();
  return "For " + std::to_string(runs) + " runs the first seed is at most " +
         std::to_string(most - static_cast<uint64_t>(std::max(runs - 1, 0L)));
}

// Returns W with |W e|^2 = e' P^-1 e over the states that have a usable variance, so a caller gets
// the NEES from one product. The number of rows is the degrees of freedom. With P = diag(4, 0)
// only the first state is kept and W = [0.5 0]; an error of 2 there gives 1 over one degree of
// freedom.
Mat WhiteningOf(const Mat& P) {
  const Eigen::Index n = P.rows();
  std::vector<Eigen::Index> kept;
  for (Eigen::Index i = 0; i < n; ++i)
    if (P(i, i) > 0 && std::isfinite(P(i, i))) kept.push_back(i);
  const Eigen::Index d = static_cast<Eigen::Index>(kept.size());
  // Zero rows, not an empty matrix: the product with an n-vector still fits, and its squared norm
  // is 0 with 0 degrees of freedom.
  if (d == 0) return Mat::Zero(0, n);
  // The correlation form of the states that have a variance.
  Vec scale(d);
  for (Eigen::Index a = 0; a < d; ++a) scale(a) = 1 / std::sqrt(P(kept[a], kept[a]));
  Mat C(d, d);
  for (Eigen::Index a = 0; a < d; ++a)
    for (Eigen::Index b = 0; b < d; ++b) C(a, b) = P(kept[a], kept[b]) * scale(a) * scale(b);
  Mat Wc;
  Eigen::LLT<Mat> llt;
  if (PositiveDefiniteToRounding(C, llt)) {
    // With C = L L', L^-1 whitens it, since the transpose of L^-1 times L^-1 is C^-1.
    Wc = llt.matrixL().solve(Mat::Identity(d, d));
  } else {
    // A singular correlation form: the directions it holds, each scaled by
    // its own variance.
    Eigen::SelfAdjointEigenSolver<Mat> eig(C);
    std::vector<Eigen::Index> held;
    for (Eigen::Index j = 0; j < d; ++j)
      if (eig.eigenvalues()(j) > DefiniteBound(d)) held.push_back(j);
    // Directions within rounding of zero are dropped, so the degrees of freedom fall with the
    // rank. For two fully correlated states the eigenvalues are 2 and 0, and the single row left
    // is (0.5, 0.5).
    Wc = Mat(static_cast<Eigen::Index>(held.size()), d);
    for (size_t row = 0; row < held.size(); ++row)
      Wc.row(static_cast<Eigen::Index>(row)) =
          eig.eigenvectors().col(held[row]).transpose() / std::sqrt(eig.eigenvalues()(held[row]));
  }
  // Columns of the states left out stay zero, so an error in them does not count. Multiplying by
  // scale undoes the correlation form, and W applies to errors in the states' own units.
  Mat W = Mat::Zero(Wc.rows(), n);
  for (Eigen::Index a = 0; a < d; ++a) W.col(kept[a]) = Wc.col(a) * scale(a);
  return W;
}

Eigen::Map<const Mat> EnsemblePlan::Gain(long k) const {
  return Eigen::Map<const Mat>(gain.data() + static_cast<size_t>(k) * static_cast<size_t>(n * m), n, m);
}

Eigen::Map<const Mat> EnsemblePlan::Whitening(long k) const {
  const size_t rr = static_cast<size_t>(estimated) * static_cast<size_t>(estimated);
  return Eigen::Map<const Mat>(whitening.data() + static_cast<size_t>(k) * rr, estimated, estimated);
}

namespace {

// The sigmas of step k from the covariance P that judges it, and the block
// of its estimated states kept in the step's whitening block, which
// WhitenSteps makes into the whitening.
void PlanStep(EnsemblePlan& plan, long k, const Mat& P) {
  const Eigen::Index r = plan.estimated;
  const size_t at = static_cast<size_t>(k);
  Eigen::Map<Mat>(plan.whitening.data() + at * static_cast<size_t>(r * r), r, r) = Estimated(P, plan.estimated);
  Eigen::Map<Vec>(plan.sigma.data() + at * static_cast<size_t>(plan.n), plan.n) = Sigmas(P);
}

// The whitening and the degrees of freedom of the steps first .. last - 1
// from the covariance blocks PlanStep kept.
void WhitenSteps(EnsemblePlan& plan, long first, long last) {
  const Eigen::Index r = plan.estimated;
  Mat P(r, r);
  for (long k = first; k < last; ++k) {
    const size_t at = static_cast<size_t>(k);
    Eigen::Map<Mat> block(plan.whitening.data() + at * static_cast<size_t>(r * r), r, r);
    P = block;
    const Mat W = WhiteningOf(P);
    block.setZero();
    block.topRows(W.rows()) = W;
    plan.dof[at] = static_cast<int>(W.rows());
  }
}

// The steps fewer than which the whitening stays on the calling thread.
constexpr long kStepsToWhitenApart = 256;

// The whitening of every step, the steps shared out in consecutive ranges
// over at most threads threads: each step's whitening is made of its own
// covariance alone, so the numbers do not depend on how many.
void WhitenPlan(EnsemblePlan& plan, int threads) {
  const long steps = plan.steps;
  const long parts = std::clamp(std::min(static_cast<long>(threads), steps / kStepsToWhitenApart), 1L, 64L);
  const long per = (steps + parts - 1) / parts;
  std::vector<std::thread> helpers;
  for (long t = 1; t < parts; ++t)
    helpers.emplace_back(WhitenSteps, std::ref(plan), t * per, std::min(steps, (t + 1) * per));
  WhitenSteps(plan, 0, std::min(steps, per));
  for (std::thread& helper : helpers) helper.join();
}

// The arrays cut to the steps done; resize keeps the storage, so no copy
// is made.
void CutPlan(EnsemblePlan& plan) {
  const size_t steps = static_cast<size_t>(plan.steps), n = static_cast<size_t>(plan.n);
  const size_t r = static_cast<size_t>(plan.estimated);
  plan.gain.resize(steps * n * static_cast<size_t>(plan.m));
  plan.whitening.resize(steps * r * r);
  plan.dof.resize(steps);
  plan.sigma.resize(steps * n);
}

}  // namespace

EnsemblePlan PlanEnsemble(const Model& filter, int threads) {
  EnsemblePlan plan;
  plan.n = filter.n;
  plan.m = filter.m;
  plan.estimated = filter.Schmidt() ? filter.r : filter.n;
  plan.x0 = filter.source[kSlotInitialState]->At(0).col(0);
  const bool smoothing = filter.Smoothing();
  const size_t steps = static_cast<size_t>(std::max(filter.steps, 0L));
  const size_t n = static_cast<size_t>(plan.n), r = static_cast<size_t>(plan.estimated);
  plan.gain.assign(steps * n * static_cast<size_t>(plan.m), 0.0);
  plan.whitening.assign(steps * r * r, 0.0);
  plan.dof.assign(steps, 0);
  plan.sigma.assign(steps * n, 0.0);
  SmootherStore store;
  store.keepGains = true;
  if (smoothing) store.Reserve(filter.steps);
  const PassEnd end = ForwardPass(filter, nullptr, [&](const ForwardStep& s) {
    Eigen::Map<Mat>(plan.gain.data() + static_cast<size_t>(s.k) * n * static_cast<size_t>(plan.m), plan.n, plan.m) = *s.gain;
    if (smoothing)
      store.Keep(s);
    else
      PlanStep(plan, s.k, s.Pplus);
  });
  plan.steps = end.completed;
  plan.fault = end.fault;
  plan.firstSmoothed = plan.steps;
  if (smoothing) {
    plan.firstSmoothed = SmoothBackward(filter, store, plan.fault);
    // The steps the backward pass did not reach keep the filter's P+.
    for (size_t k = 0; k < store.plus.size(); ++k) {
      PlanStep(plan, static_cast<long>(k), store.plus[k]);
      store.plus[k] = Mat();
      store.minusNext[k] = Mat();
    }
    plan.smootherGain = std::move(store.gains);
  }
  WhitenPlan(plan, threads);
  CutPlan(plan);
  return plan;
}

PassEnd EnsembleRun(const EnsemblePlan& plan, const Model& filter, const Model& truth, uint64_t seed,
                    RunScratch& scratch, const RunStepSink& sink) {
  Model drawn = truth;
  drawn.steps = plan.steps;
  const bool smoothing = filter.Smoothing();
  const Eigen::Index n = plan.n, m = plan.m, r = plan.estimated;
  const auto nees = [&](long k, const Vec& error) { return (plan.Whitening(k) * error.head(r)).squaredNorm(); };
  // A smoothing run's steps: x(k), z(k), x+(k), x-(k+1) one after another.
  const Eigen::Index stride = 3 * n + m;
  if (smoothing) scratch.steps.resize(static_cast<size_t>(plan.steps * stride));
  const auto slot = [&](long k, Eigen::Index offset, Eigen::Index size) {
    return Eigen::Map<Vec>(scratch.steps.data() + k * stride + offset, size);
  };
  PassEnd end;
  // The run's vectors, made once a run (the scratch keeps them from run to
  // run): no allocation in the step loop. Each product and sum is the one
  // UpdatedEstimate and PredictedEstimate compute, to the last bit.
  Vec& x = scratch.estimate;
  x = plan.x0;
  scratch.plus.resize(n);
  scratch.innovation.resize(m);
  scratch.error.resize(n);
  scratch.white.resize(r);
  TruthSteps truthSteps(drawn, seed, &scratch.factors);
  if (!truthSteps.Start(end.fault)) return end;
  for (long k = 0; k < drawn.steps; ++k) {
    if (!truthSteps.Measure(k, end.fault)) break;
    const Vec &xt = truthSteps.State(), &z = truthSteps.Measurement();
    Vec& plus = scratch.plus;
    bool finite = x.allFinite();
    if (finite) {
      // x+ = x- + K (z - H x-)
      scratch.innovation.noalias() = filter.H(k) * x;
      scratch.innovation = z - scratch.innovation;
      plus.noalias() = plan.Gain(k) * scratch.innovation;
      plus += x;
      finite = plus.allFinite();
    }
    if (!finite) {
      end.fault = AtStep("The estimate is no longer a finite number", k);
      break;
    }
    x.noalias() = filter.Phi(k) * plus;
    if (smoothing) {
      slot(k, 0, n) = xt;
      slot(k, n, m) = z;
      slot(k, n + m, n) = plus;
      slot(k, 2 * n + m, n) = x;
    } else {
      scratch.error = xt - plus;
      scratch.white.noalias() = plan.Whitening(k) * scratch.error.head(r);
      sink(k, xt, z, plus, scratch.white.squaredNorm());
    }
    end.completed = k + 1;
    truthSteps.Advance(k);
  }
  if (!smoothing) return end;
  // The backward pass of the estimates with the plan's gains, over the
  // steps its own backward pass reached.
  for (long k = end.completed - 2; k >= plan.firstSmoothed; --k) {
    const size_t i = static_cast<size_t>(k);
    Vec xs = SmoothedEstimate(slot(k, n + m, n), plan.smootherGain[i], slot(k + 1, n + m, n), slot(k, 2 * n + m, n));
    if (!xs.allFinite()) {
      end.fault = AtStep("The smoothed estimate is no longer a finite number", k);
      end.completed = 0;
      return end;
    }
    slot(k, n + m, n) = xs;
  }
  Vec xt(n), z(m), estimate(n);
  for (long k = 0; k < end.completed; ++k) {
    xt = slot(k, 0, n);
    z = slot(k, n, m);
    estimate = slot(k, n + m, n);
    sink(k, xt, z, estimate, nees(k, xt - estimate));
  }
  return end;
}

// The values lie step by step: state i of step k is at k * n + i. Sums over different numbers of
// steps therefore agree in layout over their common steps.
EnsembleSums EmptySums(int n, long steps) {
  EnsembleSums sums;
  sums.n = n;
  sums.steps = steps;
  const size_t count = static_cast<size_t>(std::max(steps, 0L));
  sums.mean.assign(count * static_cast<size_t>(n), 0.0);
  sums.m2.assign(count * static_cast<size_t>(n), 0.0);
  sums.nees.assign(count, 0.0);
  return sums;
}

void ClearSums(EnsembleSums& sums, long steps) {
  const size_t count = static_cast<size_t>(std::max(steps, 0L));
  sums.runs = 0;
  sums.steps = steps;
  sums.mean.assign(count * static_cast<size_t>(sums.n), 0.0);
  sums.m2.assign(count * static_cast<size_t>(sums.n), 0.0);
  sums.nees.assign(count, 0.0);
  sums.faultStep = -1;
  sums.fault.clear();
}

namespace {

// Welford's update of the means and squared deviations with the run's error
// of each state, error(i).
template <typename Error>
void AddErrors(EnsembleSums& sums, long k, const Error& error, double nees) {
  const double count = static_cast<double>(sums.runs + 1);
  const size_t at = static_cast<size_t>(k) * static_cast<size_t>(sums.n);
  double* mean = sums.mean.data() + at;
  double* m2 = sums.m2.data() + at;
  for (int i = 0; i < sums.n; ++i) {
    const double e = error(i);
    const double delta = e - mean[i];
    mean[i] += delta / count;
    m2[i] += delta * (e - mean[i]);
  }
  sums.nees[static_cast<size_t>(k)] += nees;
}

}  // namespace

void AddRunStep(EnsembleSums& sums, long k, const Vec& error, double nees) {
  AddErrors(sums, k, [&](int i) { return error(i); }, nees);
}

void AddRunStep(EnsembleSums& sums, long k, const Vec& truth, const Vec& estimate, double nees) {
  AddErrors(sums, k, [&](int i) { return truth(i) - estimate(i); }, nees);
}

// Joins two sums of the same n as if their runs had been added one by one. Errors {1, 3} (mean 2,
// m2 2) with {5} (mean 5, m2 0) give delta 3, mean 3 and m2 = 2 + 9 * 2 / 3 = 8.
void MergeSums(EnsembleSums& sums, const EnsembleSums& later) {
  if (later.runs == 0) return;
  if (sums.runs == 0) {
    sums = later;
    return;
  }
  const double a = static_cast<double>(sums.runs), b = static_cast<double>(later.runs), total = a + b;
  // Only steps that both sides completed keep a full count of runs. The arrays are not cut, so
  // values past steps are stale and must not be read.
  sums.steps = std::min(sums.steps, later.steps);
  const size_t values = static_cast<size_t>(sums.steps) * static_cast<size_t>(sums.n);
  for (size_t j = 0; j < values; ++j) {
    const double delta = later.mean[j] - sums.mean[j];
    sums.mean[j] += delta * (b / total);
    sums.m2[j] += later.m2[j] + delta * delta * (a * b / total);
  }
  for (size_t k = 0; k < static_cast<size_t>(sums.steps); ++k) sums.nees[k] += later.nees[k];
  // The earliest fault wins, and on a tie the one already held, which is that of the earlier runs
  // when merging in run order.
  if (later.faultStep >= 0 && (sums.faultStep < 0 || later.faultStep < sums.faultStep)) {
    sums.faultStep = later.faultStep;
    sums.fault = later.fault;
  }
  sums.runs += later.runs;
}

EnsembleResult StatisticsOf(const EnsembleSums& sums, const std::vector<double>& filterSigma,
                            const std::vector<int>& dof, int estimated) {
  EnsembleResult result;
  result.runs = sums.runs;
  // Steps without a number of degrees of freedom have no bounds, so the shorter of the two lengths
  // holds.
  result.steps = std::min(sums.steps, static_cast<long>(dof.size()));
  result.n = sums.n;
  result.estimated = estimated;
  const size_t n = static_cast<size_t>(sums.n), steps = static_cast<size_t>(std::max(result.steps, 0L));
  result.mean.assign(sums.mean.begin(), sums.mean.begin() + static_cast<std::ptrdiff_t>(steps * n));
  result.filterSigma.assign(filterSigma.begin(), filterSigma.begin() + static_cast<std::ptrdiff_t>(steps * n));
  result.sampleSigma.resize(steps * n);
  // The sample variance divides by K - 1, not K: the deviations are taken
  // from the mean of the same K runs, which makes them sum to 0 and leaves
  // K - 1 of them free, so that m2 / (K - 1) is an unbiased estimate of the
  // variance of the error (m2 / K would fall short by the factor (K - 1) / K,
  // 50 % at K = 2). The bias verdict's t bounds (Student's t with K - 1
  // degrees of freedom) assume this divisor, and --combine undoes it to get
  // back each part's m2 exactly. With one run there is no spread: m2 is 0,
  // and 1 keeps the division defined.
  const double spread = sums.runs > 1 ? static_cast<double>(sums.runs - 1) : 1.0;
  for (size_t j = 0; j < steps * n; ++j) result.sampleSigma[j] = std::sqrt(std::max(sums.m2[j], 0.0) / spread);
  std::map<int, NeesBounds> boundsOf;  // one quantile pair per number of degrees of freedom
  for (size_t k = 0; k < steps; ++k) {
    auto known = boundsOf.find(dof[k]);
    if (known == boundsOf.end()) known = boundsOf.emplace(dof[k], MeanNeesBounds(sums.runs, dof[k])).first;
    result.dof.push_back(dof[k]);
    result.bounds.push_back(known->second);
    result.nees.push_back(sums.runs > 0 ? sums.nees[k] / static_cast<double>(sums.runs) : 0.0);
  }
  return result;
}

EnsembleResult ResultOf(const EnsembleSums& sums, const EnsemblePlan& plan, uint64_t firstSeed) {
  const size_t n = static_cast<size_t>(sums.n);
  EnsembleResult result = StatisticsOf(sums, plan.sigma, plan.dof, plan.estimated);
  if (sums.runs > 0) result.seeds = {{firstSeed, firstSeed + static_cast<uint64_t>(sums.runs) - 1}};
  result.fault = sums.faultStep >= 0 ? sums.fault : plan.fault;
  // Errors that grow past what a double holds make the sums overflow before
  // a run stops: the statistics end at the first step they are not finite.
  for (long k = 0; k < result.steps; ++k) {
    const size_t at = static_cast<size_t>(k) * n;
    bool finite = std::isfinite(result.nees[static_cast<size_t>(k)]);
    for (size_t i = 0; i < n && finite; ++i) finite = std::isfinite(result.mean[at + i]) && std::isfinite(result.sampleSigma[at + i]);
    if (finite) continue;
    if (result.fault.empty()) result.fault = AtStep("The ensemble's statistics are no longer finite numbers", k);
    result.steps = k;
    result.mean.resize(at);
    result.sampleSigma.resize(at);
    result.filterSigma.resize(at);
    result.nees.resize(static_cast<size_t>(k));
    result.dof.resize(static_cast<size_t>(k));
    result.bounds.resize(static_cast<size_t>(k));
  }
  return result;
}

long EnsemblePlanStepBytes(int n, int m, bool smoothing) {
  const long nn = static_cast<long>(n) * n;
  // The gain, the whitening (at most n x n), the degrees of freedom and the
  // sigmas, in the plan's flat arrays.
  long bytes = static_cast<long>(sizeof(double)) * (static_cast<long>(n) * m + nn + n) + static_cast<long>(sizeof(int));
  // While the plan is made, the smoother's P+(k) and P-(k+1) of its backward
  // pass, and its gain, which the plan keeps.
  if (smoothing) bytes += 3 * BlockBytes(nn);
  return bytes;
}

// Mean and m2 for each state and one NEES sum: n = 4 takes 9 doubles, 72 bytes.
long EnsembleSumsStepBytes(int n) { return static_cast<long>(sizeof(double)) * (2L * n + 1); }

long EnsembleScratchStepBytes(int n, int m, bool smoothing) {
  return smoothing ? static_cast<long>(sizeof(double)) * (3L * n + m) : 0;
}

long EnsembleResultStepBytes(int n) {
  // The mean, the sample sigma and the filter's sigma of each state, the
  // mean NEES, its degrees of freedom and bounds.
  return static_cast<long>(sizeof(double)) * (3L * n + 1) + static_cast<long>(sizeof(int) + sizeof(NeesBounds));
}

long EnsembleWindowChunks(int threads) { return 2L * std::max(threads, 1); }

long EnsembleBytes(int n, int m, bool smoothing, long inputStepBytes, long steps, int threads) {
  // The plan and the total stay; the window of chunks and the threads'
  // scratch while the runs go on, the statistics once they are done.
  const long running = EnsembleWindowChunks(threads) * EnsembleSumsStepBytes(n) + threads * EnsembleScratchStepBytes(n, m, smoothing);
  const long perStep = inputStepBytes + EnsemblePlanStepBytes(n, m, smoothing) + EnsembleSumsStepBytes(n) +
                       std::max(running, EnsembleResultStepBytes(n));
  return perStep * steps;
}

long LargestEnsembleSteps(int n, int m, bool smoothing, long inputStepBytes) {
  return std::min(kMaxSteps, (kRunBytes - kEnsembleFixedBytes) / EnsembleBytes(n, m, smoothing, inputStepBytes, 1, 1));
}

int EnsembleThreads() { return common::ThreadCount(kMostThreads); }

namespace {

// The runs of one ensemble spread over threads: each thread takes the next
// chunk of runs while the number of chunks not yet merged stays within the
// window, sums it on its own and hands it over; the calling thread merges
// the chunks in chunk order.
class EnsembleJob {
 public:
  EnsembleJob(const EnsembleSetup& setup, const EnsemblePlan& plan, long chunks, int threads)
      : setup_(setup), plan_(plan), chunks_(chunks), window_(EnsembleWindowChunks(threads)), done_(static_cast<size_t>(chunks)) {
    Running() = this;
    for (int t = 0; t < threads; ++t) threads_.emplace_back([this] { Work(); });
  }
  ~EnsembleJob() {
    StopAndJoin();
    Running() = nullptr;
  }
  EnsembleJob(const EnsembleJob&) = delete;
  EnsembleJob& operator=(const EnsembleJob&) = delete;

  // Merges the chunks into total in their order as they come.
  void MergeInto(EnsembleSums& total, const EnsembleProgress& progress) {
    long merged = 0;
    while (merged < chunks_) {
      std::vector<std::unique_ptr<EnsembleSums>> ready;
      {
        std::unique_lock lock(mutex_);
        changed_.wait_for(lock, kProgressWait, [&] { return done_[static_cast<size_t>(merged)] != nullptr; });
        for (long c = merged; c < chunks_ && done_[static_cast<size_t>(c)] != nullptr; ++c)
          ready.push_back(std::move(done_[static_cast<size_t>(c)]));
      }
      for (const auto& sums : ready) MergeSums(total, *sums);
      merged += static_cast<long>(ready.size());
      if (!ready.empty()) {
        {
          std::lock_guard lock(mutex_);
          merged_ = merged;
          for (auto& sums : ready) spare_.push_back(std::move(sums));
        }
        changed_.notify_all();
      }
      if (progress) progress(runsDone_.load());
    }
  }

  // Ends the threads (the program may be ending: see StopRunningAtExit).
  void StopAndJoin() {
    {
      std::lock_guard lock(mutex_);
      stop_ = true;
    }
    changed_.notify_all();
    // The joinable test lets this be called more than once.
    for (std::thread& t : threads_)
      if (t.joinable()) t.join();
  }

  static EnsembleJob*& Running() {
    static EnsembleJob* running = nullptr;
    return running;
  }

 private:
  void Work() {
    RunScratch scratch;
    while (true) {
      long chunk = 0;
      std::unique_ptr<EnsembleSums> sums;
      {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return stop_ || next_ >= chunks_ || next_ < merged_ + window_; });
        if (stop_ || next_ >= chunks_) return;
        chunk = next_++;
        if (!spare_.empty()) {
          sums = std::move(spare_.back());
          spare_.pop_back();
        }
      }
      if (sums == nullptr) sums = std::make_unique<EnsembleSums>(EmptySums(setup_.filter.n, plan_.steps));
      SumChunk(chunk, scratch, *sums);
      {
        std::lock_guard lock(mutex_);
        done_[static_cast<size_t>(chunk)] = std::move(sums);
      }
      changed_.notify_all();
    }
  }

  bool Stopping() {
    std::lock_guard lock(mutex_);
    return stop_;
  }

  // The runs of one chunk, in run order, into sums (a chunk's storage used
  // again: the window's chunks are allocated once, so that the memory held
  // is the window's and not what the allocator keeps of chunks freed).
  void SumChunk(long chunk, RunScratch& scratch, EnsembleSums& sums) {
    ClearSums(sums, plan_.steps);
    const long first = chunk * kChunkRuns, last = std::min(setup_.runs, first + kChunkRuns);
    for (long run = first; run < last && !Stopping(); ++run) {
      const uint64_t seed = setup_.firstSeed + static_cast<uint64_t>(run);
      const PassEnd end = EnsembleRun(plan_, setup_.filter, setup_.truth, seed, scratch,
                                      [&sums](long k, const Vec& x, const Vec&, const Vec& estimate, double nees) {
                                        AddRunStep(sums, k, x, estimate, nees);
                                      });
      sums.runs += 1;
      sums.steps = std::min(sums.steps, end.completed);
      if (!end.fault.empty() && (sums.faultStep < 0 || end.completed < sums.faultStep)) {
        sums.faultStep = end.completed;
        sums.fault = "The run of seed " + std::to_string(seed) + " stopped: " + end.fault;
      }
      runsDone_.fetch_add(1);
    }
  }

  const EnsembleSetup& setup_;
  const EnsemblePlan& plan_;
  const long chunks_, window_;
  std::mutex mutex_;
  std::condition_variable changed_;
  long next_ = 0, merged_ = 0;  // the next chunk to take, the chunks merged
  bool stop_ = false;
  std::vector<std::unique_ptr<EnsembleSums>> done_;   // by chunk, until merged
  std::vector<std::unique_ptr<EnsembleSums>> spare_;  // chunks merged, their storage to be used again
  std::atomic<long> runsDone_{0};
  std::vector<std::thread> threads_;
};

// A program that ends while an ensemble runs (Ctrl-C ends it from the
// progress report's flush) stops the threads before its static objects go.
void StopRunningAtExit() {
  if (EnsembleJob* job = EnsembleJob::Running()) job->StopAndJoin();
}

// The threads that fit the run's memory beside the plan, the total and the
// input sequences: each takes its scratch and two chunks of the window (one
// thread always runs: N was bounded for it).
long ThreadsThatFit(const EnsembleSetup& setup, long steps) {
  const Model& f = setup.filter;
  long threads = 1;
  while (threads < kMostThreads &&
         EnsembleBytes(f.n, f.m, f.Smoothing(), setup.inputStepBytes, steps, static_cast<int>(threads + 1)) <=
             kRunBytes - kEnsembleFixedBytes)
    ++threads;
  return threads;
}

}  // namespace

EnsembleResult RunEnsemble(const EnsembleSetup& setup, const EnsembleProgress& progress) {
  static const bool registered = std::atexit(StopRunningAtExit) == 0;
  (void)registered;
  const EnsemblePlan plan = PlanEnsemble(setup.filter, std::clamp(setup.threads, 1, kMostThreads));
  EnsembleSums total = EmptySums(setup.filter.n, plan.steps);
  const long chunks = (setup.runs + kChunkRuns - 1) / kChunkRuns;
  if (plan.steps > 0 && chunks > 0) {
    const long threads = std::clamp(std::min({static_cast<long>(setup.threads), chunks, ThreadsThatFit(setup, plan.steps)}),
                                    1L, static_cast<long>(kMostThreads));
    EnsembleJob job(setup, plan, chunks, static_cast<int>(threads));
    job.MergeInto(total, progress);
  }
  return ResultOf(total, plan, setup.firstSeed);
}

}  // namespace covrun
