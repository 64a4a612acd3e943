// The bounds of the mean normalised estimation error squared (NEES) of an
// ensemble. For a filter whose covariance is the true one, the NEES of one
// run at a step, e' P^-1 e over d degrees of freedom, is chi-square with d
// degrees of freedom, and K times the mean of K independent runs is
// chi-square with K d. The two-sided 95 % bounds of the mean are then the
// 2.5 % and 97.5 % quantiles of chi-square(K d), divided by K. The
// quantiles come from Boost.Math.
#pragma once

namespace covrun {

// The share of a consistent filter's mean NEES that its bounds hold.
constexpr double kNeesBoundShare = 0.95;

struct NeesBounds {
  double lower = 0, upper = 0;
};

// The quantile of probability p (0 < p < 1) of chi-square with dof degrees
// of freedom (dof > 0).
double ChiSquareQuantile(double dof, double p);

// The bounds of the mean NEES of runs runs (at least 1) over dof degrees of
// freedom; both 0 when dof is 0 (nothing is estimated at that step).
NeesBounds MeanNeesBounds(long runs, int dof);

}  // namespace covrun
