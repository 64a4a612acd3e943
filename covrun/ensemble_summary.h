// What the screen lists after an ensemble, and what the batch form prints:
// per state the ratio of the sample sigma to the filter's sigma averaged
// over the steps, the share of the steps whose mean NEES lies inside its
// 95 % bounds, and two verdicts in plain words.
//
// The first verdict, on the covariance: a filter whose covariance is the
// true one puts the mean NEES outside its 95 % bounds on a step with
// probability 5 %, so the count of steps outside, over the N steps that
// have a degree of freedom, is spread as Binomial(N, 0.05). The covariance
// is said to disagree with the errors only when a count as large as the
// one found has a probability below kVerdictLevel under that spread (the
// binomial tail); then the errors are larger than the filter believes when
// more steps lie above the bounds than below them, and smaller when more lie
// below. At one step, or a few, a consistent filter is never called wrong
// for one step outside.
//
// The second verdict, on a bias: per step and state the mean error over
// the K runs against its own 95 % sampling bounds, +- t s / sqrt(K) with s
// the sample sigma and t the 97.5 % quantile of Student's t with K - 1
// degrees of freedom. A state is named when its steps outside those bounds
// are more than a state without a bias would have (the binomial tail, as
// above, at half the level shared among the states), or when one step lies
// beyond the bound that all the steps and states tested together keep at the
// other half of the level (the t quantile at 1 - kVerdictLevel / (4 M), M
// the steps and states tested): a long small bias and a short large one are
// both seen, and a filter without a bias is said to have one in about
// kVerdictLevel of its ensembles. A mean error with no spread at all (every
// run the same) lies outside when it is not 0. The line names each state
// named and its steps: those beyond the bound of all the tests when there
// are any, otherwise those outside their 95 % bounds ("x(2): mean error not
// 0 at steps 0-12"); or it says that none has.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "covrun/ensemble.h"

namespace covrun {

// The level of both verdicts: the share of ensembles of a consistent filter
// without a bias that either verdict may call otherwise.
constexpr double kVerdictLevel = 0.01;

enum class Verdict { kAgrees, kLarger, kSmaller };

struct EnsembleSummary {
  std::vector<double> ratio;  // per state; NaN where the filter's sigma is 0 at every step
  double meanRatio = 0;       // the ratios averaged over the states that have one
  long steps = 0, inside = 0, above = 0, below = 0;
  long judged = 0;            // the steps with a degree of freedom
  double tail = 1;            // the probability of as many steps outside for a consistent filter
  Verdict verdict = Verdict::kAgrees;
  // Per state, the ranges of steps (first, last) whose mean error is not 0.
  std::vector<std::vector<std::pair<long, long>>> biased;
};

// The probability that a consistent filter puts outside the bounds at least
// outside of judged steps: the upper tail of Binomial(judged, 0.05).
double OutsideTail(long judged, long outside);

// The bound of |mean error| / (s / sqrt(K)) of K runs with tests (steps
// times states) tested together at half the verdicts' level, and the 95 %
// bound of one step.
double MeanErrorBound(long runs, long tests);
double StepBound(long runs);

EnsembleSummary SummariseEnsemble(const EnsembleResult& result);

// The title of the list: "Ensemble of K runs, N steps, seeds F to L" (each
// range of seeds when there are several).
std::string SummaryTitle(const EnsembleResult& result);

// A text broken at blanks into lines of at most width characters (a word
// longer than that is cut).
std::vector<std::string> BrokenAtBlanks(const std::string& text, size_t width);

// The lines of the summary (code page 437 text, the sigma as its letter),
// none longer than width: the verdict on the covariance, the share of the
// NEES, the verdict on a bias, then one line per state.
std::vector<std::string> SummaryLines(const EnsembleSummary& summary, size_t width);

}  // namespace covrun
