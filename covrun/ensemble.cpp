// The ensemble: the shared covariance pass, one run, the sums and their
// merge, and the runs spread over threads.
#include "covrun/ensemble.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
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

Mat WhiteningOf(const Mat& P) {
  const Eigen::Index n = P.rows();
  std::vector<Eigen::Index> kept;
  for (Eigen::Index i = 0; i < n; ++i)
    if (P(i, i) > 0 && std::isfinite(P(i, i))) kept.push_back(i);
  const Eigen::Index d = static_cast<Eigen::Index>(kept.size());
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
    Wc = llt.matrixL().solve(Mat::Identity(d, d));
  } else {
    // A singular correlation form: the directions it holds, each scaled by
    // its own variance.
    Eigen::SelfAdjointEigenSolver<Mat> eig(C);
    std::vector<Eigen::Index> held;
    for (Eigen::Index j = 0; j < d; ++j)
      if (eig.eigenvalues()(j) > DefiniteBound(d)) held.push_back(j);
    Wc = Mat(static_cast<Eigen::Index>(held.size()), d);
    for (size_t row = 0; row < held.size(); ++row)
      Wc.row(static_cast<Eigen::Index>(row)) =
          eig.eigenvectors().col(held[row]).transpose() / std::sqrt(eig.eigenvalues()(held[row]));
  }
  Mat W = Mat::Zero(Wc.rows(), n);
  for (Eigen::Index a = 0; a < d; ++a) W.col(kept[a]) = Wc.col(a) * scale(a);
  return W;
}

EnsemblePlan PlanEnsemble(const Model& filter) {
  EnsemblePlan plan;
  plan.estimated = filter.Schmidt() ? filter.r : filter.n;
  plan.x0 = filter.source[kSlotInitialState]->At(0).col(0);
  const bool smoothing = filter.Smoothing();
  const size_t steps = static_cast<size_t>(std::max(filter.steps, 0L));
  plan.gain.reserve(steps);
  plan.whitening.reserve(steps);
  plan.sigma.reserve(steps);
  SmootherStore store;
  store.keepGains = true;
  if (smoothing) store.Reserve(filter.steps);
  const PassEnd end = ForwardPass(filter, nullptr, [&](const ForwardStep& s) {
    plan.gain.push_back(*s.gain);
    if (smoothing) {
      store.Keep(s);
    } else {
      plan.whitening.push_back(WhiteningOf(Estimated(s.Pplus, plan.estimated)));
      plan.sigma.push_back(Sigmas(s.Pplus));
    }
  });
  plan.steps = end.completed;
  plan.fault = end.fault;
  plan.firstSmoothed = plan.steps;
  if (smoothing) {
    plan.firstSmoothed = SmoothBackward(filter, store, plan.fault);
    // The steps the backward pass did not reach keep the filter's P+.
    for (size_t k = 0; k < store.plus.size(); ++k) {
      plan.whitening.push_back(WhiteningOf(Estimated(store.plus[k], plan.estimated)));
      plan.sigma.push_back(Sigmas(store.plus[k]));
      store.plus[k] = Mat();
      store.minusNext[k] = Mat();
    }
    plan.smootherGain = std::move(store.gains);
  }
  return plan;
}

PassEnd EnsembleRun(const EnsemblePlan& plan, const Model& filter, const Model& truth, uint64_t seed,
                    RunScratch& scratch, const RunStepSink& sink) {
  Model drawn = truth;
  drawn.steps = plan.steps;
  const bool smoothing = filter.Smoothing();
  const Eigen::Index r = plan.estimated;
  const auto nees = [&](long k, const Vec& error) {
    return (plan.whitening[static_cast<size_t>(k)] * error.head(r)).squaredNorm();
  };
  if (smoothing) {
    const size_t steps = static_cast<size_t>(plan.steps);
    scratch.truth.resize(steps);
    scratch.measurement.resize(steps);
    scratch.plus.resize(steps);
    scratch.minusNext.resize(steps);
  }
  PassEnd end;
  bool stopped = false;
  Vec x = plan.x0;
  const PassEnd truthEnd = SimulateTruth(drawn, seed, [&](long k, const Vec& xt, const Vec& z) {
    if (stopped) return;
    const size_t i = static_cast<size_t>(k);
    Vec plus;
    if (x.allFinite()) plus = UpdatedEstimate(x, plan.gain[i], z, filter.H(k));
    if (!x.allFinite() || !plus.allFinite()) {
      stopped = true;
      end.fault = AtStep("The estimate is no longer a finite number", k);
      return;
    }
    x = PredictedEstimate(filter.Phi(k), plus);
    if (smoothing) {
      scratch.truth[i] = xt;
      scratch.measurement[i] = z;
      scratch.minusNext[i] = x;
      scratch.plus[i] = std::move(plus);
    } else {
      sink(k, xt, z, plus, nees(k, xt - plus));
    }
    end.completed = k + 1;
  });
  if (end.fault.empty()) end.fault = truthEnd.fault;
  if (!smoothing) return end;
  // The backward pass of the estimates with the plan's gains, over the
  // steps its own backward pass reached.
  for (long k = end.completed - 2; k >= plan.firstSmoothed; --k) {
    const size_t i = static_cast<size_t>(k);
    Vec xs = SmoothedEstimate(scratch.plus[i], plan.smootherGain[i], scratch.plus[i + 1], scratch.minusNext[i]);
    if (!xs.allFinite()) {
      end.fault = AtStep("The smoothed estimate is no longer a finite number", k);
      end.completed = 0;
      return end;
    }
    scratch.plus[i] = std::move(xs);
  }
  for (long k = 0; k < end.completed; ++k) {
    const size_t i = static_cast<size_t>(k);
    sink(k, scratch.truth[i], scratch.measurement[i], scratch.plus[i], nees(k, scratch.truth[i] - scratch.plus[i]));
  }
  return end;
}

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

void AddRunStep(EnsembleSums& sums, long k, const Vec& error, double nees) {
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

void MergeSums(EnsembleSums& sums, const EnsembleSums& later) {
  if (later.runs == 0) return;
  if (sums.runs == 0) {
    sums = later;
    return;
  }
  const double a = static_cast<double>(sums.runs), b = static_cast<double>(later.runs), total = a + b;
  sums.steps = std::min(sums.steps, later.steps);
  const size_t values = static_cast<size_t>(sums.steps) * static_cast<size_t>(sums.n);
  for (size_t j = 0; j < values; ++j) {
    const double delta = later.mean[j] - sums.mean[j];
    sums.mean[j] += delta * (b / total);
    sums.m2[j] += later.m2[j] + delta * delta * (a * b / total);
  }
  for (size_t k = 0; k < static_cast<size_t>(sums.steps); ++k) sums.nees[k] += later.nees[k];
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
  result.steps = std::min(sums.steps, static_cast<long>(dof.size()));
  result.n = sums.n;
  result.estimated = estimated;
  const size_t n = static_cast<size_t>(sums.n), steps = static_cast<size_t>(std::max(result.steps, 0L));
  result.mean.assign(sums.mean.begin(), sums.mean.begin() + static_cast<std::ptrdiff_t>(steps * n));
  result.filterSigma.assign(filterSigma.begin(), filterSigma.begin() + static_cast<std::ptrdiff_t>(steps * n));
  result.sampleSigma.resize(steps * n);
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
  std::vector<double> sigma(plan.sigma.size() * n);
  std::vector<int> dof;
  for (size_t k = 0; k < plan.sigma.size(); ++k) {
    for (size_t i = 0; i < n; ++i) sigma[k * n + i] = plan.sigma[k](static_cast<Eigen::Index>(i));
    dof.push_back(static_cast<int>(plan.whitening[k].rows()));
  }
  EnsembleResult result = StatisticsOf(sums, sigma, dof, plan.estimated);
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
  long bytes = BlockBytes(static_cast<long>(n) * m) + BlockBytes(nn) + BlockBytes(n);
  // The smoother's gain, and while the plan is made the P+(k) and P-(k+1)
  // of its backward pass.
  if (smoothing) bytes += 3 * BlockBytes(nn);
  return bytes;
}

long EnsembleSumsStepBytes(int n) { return static_cast<long>(sizeof(double)) * (2L * n + 1); }

long EnsembleScratchStepBytes(int n, int m, bool smoothing) {
  return smoothing ? 3 * BlockBytes(n) + BlockBytes(m) : 0;
}

long LargestEnsembleSteps(int n, int m, bool smoothing, long inputStepBytes) {
  // The plan, the total, one chunk in flight and one thread's scratch.
  const long perStep = EnsemblePlanStepBytes(n, m, smoothing) + 2 * EnsembleSumsStepBytes(n) +
                       EnsembleScratchStepBytes(n, m, smoothing) + inputStepBytes;
  return std::min(kMaxSteps, kRunBytes / perStep);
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
      : setup_(setup), plan_(plan), chunks_(chunks), window_(2L * threads), done_(static_cast<size_t>(chunks)) {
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
      {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return stop_ || next_ >= chunks_ || next_ < merged_ + window_; });
        if (stop_ || next_ >= chunks_) return;
        chunk = next_++;
      }
      auto sums = std::make_unique<EnsembleSums>(SumChunk(chunk, scratch));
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

  // The runs of one chunk, in run order.
  EnsembleSums SumChunk(long chunk, RunScratch& scratch) {
    EnsembleSums sums = EmptySums(setup_.filter.n, plan_.steps);
    const long first = chunk * kChunkRuns, last = std::min(setup_.runs, first + kChunkRuns);
    for (long run = first; run < last && !Stopping(); ++run) {
      const uint64_t seed = setup_.firstSeed + static_cast<uint64_t>(run);
      const PassEnd end = EnsembleRun(plan_, setup_.filter, setup_.truth, seed, scratch,
                                      [&sums](long k, const Vec& x, const Vec&, const Vec& estimate, double nees) {
                                        AddRunStep(sums, k, x - estimate, nees);
                                      });
      sums.runs += 1;
      sums.steps = std::min(sums.steps, end.completed);
      if (!end.fault.empty() && (sums.faultStep < 0 || end.completed < sums.faultStep)) {
        sums.faultStep = end.completed;
        sums.fault = "The run of seed " + std::to_string(seed) + " stopped: " + end.fault;
      }
      runsDone_.fetch_add(1);
    }
    return sums;
  }

  const EnsembleSetup& setup_;
  const EnsemblePlan& plan_;
  const long chunks_, window_;
  std::mutex mutex_;
  std::condition_variable changed_;
  long next_ = 0, merged_ = 0;  // the next chunk to take, the chunks merged
  bool stop_ = false;
  std::vector<std::unique_ptr<EnsembleSums>> done_;  // by chunk, until merged
  std::atomic<long> runsDone_{0};
  std::vector<std::thread> threads_;
};

// A program that ends while an ensemble runs (Ctrl-C ends it from the
// progress report's flush) stops the threads before its static objects go.
void StopRunningAtExit() {
  if (EnsembleJob* job = EnsembleJob::Running()) job->StopAndJoin();
}

// The threads that fit the run's memory beside the plan, the total and the
// input sequences: each takes its scratch and two chunks of the window.
long ThreadsThatFit(const EnsembleSetup& setup, long steps) {
  const Model& f = setup.filter;
  const long fixed = (EnsemblePlanStepBytes(f.n, f.m, f.Smoothing()) + EnsembleSumsStepBytes(f.n)) * steps;
  const long each = (2 * EnsembleSumsStepBytes(f.n) + EnsembleScratchStepBytes(f.n, f.m, f.Smoothing())) * steps;
  if (each <= 0) return kMostThreads;
  return std::max(1L, (kRunBytes - fixed) / each);
}

}  // namespace

EnsembleResult RunEnsemble(const EnsembleSetup& setup, const EnsembleProgress& progress) {
  static const bool registered = std::atexit(StopRunningAtExit) == 0;
  (void)registered;
  const EnsemblePlan plan = PlanEnsemble(setup.filter);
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
