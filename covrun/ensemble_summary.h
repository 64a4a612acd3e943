// What the screen lists after an ensemble, and what the batch form prints:
// per state the ratio of the sample sigma to the filter's sigma averaged
// over the steps, the share of the steps whose mean NEES lies inside its
// 95 % bounds, and one line of verdict in plain words: the filter's
// covariance agrees with its errors, or its errors are larger (or smaller)
// than it believes, by the ratio found.
//
// The verdict: a filter whose covariance is the true one puts the mean NEES
// inside its bounds on about 95 % of the steps; at least kAgreeingShare of
// them is taken for agreement. Otherwise the errors are larger than the
// filter believes when more steps lie above the bounds than below them, and
// smaller when more lie below.
#pragma once

#include <string>
#include <vector>

#include "covrun/ensemble.h"

namespace covrun {

constexpr double kAgreeingShare = 0.85;

enum class Verdict { kAgrees, kLarger, kSmaller };

struct EnsembleSummary {
  std::vector<double> ratio;  // per state; NaN where the filter's sigma is 0 at every step
  double meanRatio = 0;       // the ratios averaged over the states that have one
  long steps = 0, inside = 0, above = 0, below = 0;
  Verdict verdict = Verdict::kAgrees;
};

EnsembleSummary SummariseEnsemble(const EnsembleResult& result);

// The title of the list: "Ensemble of K runs, N steps, seeds F to L" (each
// range of seeds when there are several).
std::string SummaryTitle(const EnsembleResult& result);

// The lines of the summary (code page 437 text, the sigma as its letter),
// none longer than width: the verdict, the share of the NEES, then one line
// per state.
std::vector<std::string> SummaryLines(const EnsembleSummary& summary, size_t width);

}  // namespace covrun
