// The Monte Carlo ensemble of the Monte Carlo types: K runs of one filter,
// run k (k = 0 .. K-1) on a truth and measurements drawn exactly as
// RDMPROCGEN draws them with the seed first + k (truth.h: the same draws in
// the same order), filtered by the mode's filter (the estimate smoother for
// MONTE_SMOOTH, the Schmidt filter for MONTE_SCHMIDT) from the run's x^0
// and P0. Per step and state it gathers the mean of the error x - x^ over
// the runs and its sample standard deviation, beside the filter's own sigma;
// per step the mean NEES e' P^-1 e (the full covariance; for the Schmidt
// filter over its estimated states) and its 95 % chi-square bounds.
//
// The filter's covariances, gains and the smoother's gains do not depend on
// the measurements, so one covariance pass (the plan) serves every run; each
// run then only draws its truth and filters its estimate. The runs go on at
// once on several threads. The numbers do not depend on how many: each run
// draws from its own generator, seeded by its number; runs are summed in
// fixed chunks of kChunkRuns, each in run order, and the chunks are merged
// in chunk order (means and sums of squared deviations by the pairwise
// update), with a bounded number of chunks in flight, so that memory grows
// with the steps and the threads, never with the runs.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "covrun/chi_square.h"
#include "covrun/forward.h"
#include "covrun/truth.h"

namespace covrun {

// The runs of a chunk, summed together before the chunks are merged.
constexpr long kChunkRuns = 8;
// The number of runs an ensemble may have.
constexpr long kMinRuns = 2, kMaxRuns = 100000;

// Whether the seeds first .. first + runs - 1 of runs runs (at least 1) are
// all seeds, none past 18446744073709551615 (a range that would wrap round to
// seed 0 and run seeds twice).
bool SeedRangeFits(uint64_t first, long runs);
// The refusal of a first seed whose range does not fit: "For K runs the
// first seed is at most L".
std::string SeedRangeFault(long runs);

struct EnsembleSetup {
  Model filter;         // the run's model: mode type, dimensions, sources; steps = N
  Model truth;          // the truth's: Phi, Q, H, R, its x0 and P0 when named; steps = N
  long runs = 0;        // K
  uint64_t firstSeed = 1;
  int threads = 1;      // at most this many threads compute runs
  long inputStepBytes = 0;  // the bytes a step of the input sequences holds (filter's and truth's)
};

// The covariance pass that every run shares. Its matrices stand in flat
// arrays of doubles, one block a step, allocated whole before the pass: the
// memory held is the numbers themselves, with no allocation a step.
struct EnsemblePlan {
  long steps = 0;        // the steps the filter's pass completed (N unless it stopped)
  std::string fault;     // what stopped the pass or the smoother ("" when nothing)
  int n = 0, m = 0;
  int estimated = 0;     // the states the NEES counts: r for the Schmidt filter, n otherwise
  Vec x0;                // the filter's initial estimate
  std::vector<double> gain;       // K(k), n x m by columns
  std::vector<double> whitening;  // W(k), estimated x estimated by columns: NEES(k) = |W(k) e(1..estimated)|^2;
                                  // its rows from dof[k] on are zero
  std::vector<int> dof;           // the degrees of freedom of step k (the rows of W(k) that count)
  std::vector<double> sigma;      // the filter's sigma of each state (smoothed where smoothed), index k * n + i
  long firstSmoothed = 0;         // MONTE_SMOOTH: the first step its backward pass reached
  std::vector<Mat> smootherGain;  // A(k), k = firstSmoothed .. steps - 2

  Eigen::Map<const Mat> Gain(long k) const;
  Eigen::Map<const Mat> Whitening(long k) const;
};

// The plan of a filter's model: its forward pass without measurements (every
// step measured) and, for MONTE_SMOOTH, its backward pass; the whitening of
// the steps, each of its own covariance, shared out over at most threads
// threads (the same numbers on any number).
EnsemblePlan PlanEnsemble(const Model& filter, int threads = 1);

// A whitening matrix W of a covariance P (n x n): NEES = |W e|^2 = e' P^-1 e.
// The states whose variance is zero, and the directions of a singular P, have
// no degree of freedom: W has one row per direction P holds, judged in the
// correlation form as definiteness is (covrun/definite.h).
Mat WhiteningOf(const Mat& P);

// One run's step: k, the true state x(k), its measurement z(k), the
// estimate (smoothed for MONTE_SMOOTH) and its NEES.
using RunStepSink = std::function<void(long, const Vec&, const Vec&, const Vec&, double)>;

// A thread's room for the runs of one ensemble (one plan and one truth
// model: the noise factors are known by the matrices' places), kept from run
// to run: the truth's noise factors, the vectors of a
// step, and what a smoothing run keeps of its steps for its backward pass
// (per step the truth, the measurement, x+ and x-(k+1): n, m, n and n
// numbers, in one array sized once for the steps).
struct RunScratch {
  TruthFactors factors;  // the truth's noise factors, made once for the thread's runs
  Vec estimate, plus, innovation, error, white;
  std::vector<double> steps;
};

// One run with the seed: its truth drawn, its measurements filtered with the
// plan, each step handed to sink in step order. Stops, keeping the steps
// before it, where the truth stops (truth.h) or the estimate is no longer
// finite, the fault then naming the step.
PassEnd EnsembleRun(const EnsemblePlan& plan, const Model& filter, const Model& truth, uint64_t seed,
                    RunScratch& scratch, const RunStepSink& sink);

// The sums of a set of consecutive runs: per step and state the mean error and
// the sum of its squared deviations from that mean, per step the sum of the
// NEES.
struct EnsembleSums {
  long runs = 0;
  long steps = 0;                // the steps every run of the set reached
  int n = 0;
  std::vector<double> mean, m2;  // index k * n + i
  std::vector<double> nees;      // index k
  long faultStep = -1;           // the earliest step a run stopped at, -1 when none did
  std::string fault;             // what stopped it, naming the run's seed
};

// Sums for n states and the steps, no run yet.
EnsembleSums EmptySums(int n, long steps);
// The sums emptied for the steps, their storage kept.
void ClearSums(EnsembleSums& sums, long steps);
// Adds one more run's step (the run is number sums.runs + 1 of the set):
// its error, or its truth and estimate, whose difference is the error.
void AddRunStep(EnsembleSums& sums, long k, const Vec& error, double nees);
void AddRunStep(EnsembleSums& sums, long k, const Vec& truth, const Vec& estimate, double nees);
// Adds the runs of later after those of sums (pairwise update of the means
// and the squared deviations); the steps are those both reached.
void MergeSums(EnsembleSums& sums, const EnsembleSums& later);

// The ensemble's statistics by step.
struct EnsembleResult {
  long runs = 0;
  long steps = 0;
  int n = 0;
  int estimated = 0;
  std::vector<std::pair<uint64_t, uint64_t>> seeds;    // the first and last seed of each range of runs
  std::vector<double> mean, sampleSigma, filterSigma;  // index k * n + i
  std::vector<double> nees;                            // mean NEES, index k
  std::vector<int> dof;                                // degrees of freedom of step k
  std::vector<NeesBounds> bounds;                      // of the mean NEES of step k
  std::string fault;                                   // "" when every step of every run was done
};

// The statistics of the runs summed, with the filter's sigmas (index k * n
// + i) and the degrees of freedom of each step; or with the plan's.
EnsembleResult StatisticsOf(const EnsembleSums& sums, const std::vector<double>& filterSigma,
                            const std::vector<int>& dof, int estimated);
EnsembleResult ResultOf(const EnsembleSums& sums, const EnsemblePlan& plan, uint64_t firstSeed);

// Called on the calling thread at least every few hundredths of a second
// while the runs go on, with the number of runs done.
using EnsembleProgress = std::function<void(long)>;

// The whole ensemble; the result covers the steps every run completed.
EnsembleResult RunEnsemble(const EnsembleSetup& setup, const EnsembleProgress& progress = {});

// The threads an ensemble uses: common::ThreadCount (ESTIMO_THREADS, else
// the machine's hardware threads), at most kMostThreads.
int EnsembleThreads();

// The memory an ensemble of n states and m measurements holds, beside its
// input sequences: per step of its plan (while it is made: for MONTE_SMOOTH
// the smoother's P+(k), P-(k+1) and gain besides), per step of the sums of
// a set of runs, per step of a thread's own scratch, per step of the
// statistics made of the sums at the end.
long EnsemblePlanStepBytes(int n, int m, bool smoothing);
long EnsembleSumsStepBytes(int n);
long EnsembleScratchStepBytes(int n, int m, bool smoothing);
long EnsembleResultStepBytes(int n);
// What the program holds besides its steps (its code, libraries, stacks and
// buffers), kept out of the run's bound before the steps are counted.
constexpr long kEnsembleFixedBytes = 24L * 1024 * 1024;

// The chunks of runs that may be summed and not yet merged, at most, when
// threads threads compute runs: a thread takes a new chunk only while fewer
// are waiting, so the threads run at most this far ahead of the merge.
long EnsembleWindowChunks(int threads);

// The bytes an ensemble of N steps holds on threads threads (the plan, the
// total, the window of chunks, the scratch, or the statistics at the end;
// with inputStepBytes per step of input sequences), beside the fixed bytes.
long EnsembleBytes(int n, int m, bool smoothing, long inputStepBytes, long steps, int threads);

// The largest N of an ensemble whose memory, with one thread and inputBytes
// per step of input sequences, stays within the run's bound (kRunBytes);
// kMaxSteps when more fit.
long LargestEnsembleSteps(int n, int m, bool smoothing, long inputStepBytes);

}  // namespace covrun
