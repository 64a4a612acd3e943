// Chi-square quantiles and the bounds of the mean NEES.
#include "covrun/chi_square.h"

#include <boost/math/distributions/chi_squared.hpp>

namespace covrun {

double ChiSquareQuantile(double dof, double p) {
  return boost::math::quantile(boost::math::chi_squared_distribution<double>(dof), p);
}

NeesBounds MeanNeesBounds(long runs, int dof) {
  if (dof <= 0 || runs <= 0) return {};
  const double k = static_cast<double>(runs), total = k * dof;
  const double tail = (1 - kNeesBoundShare) / 2;
  return {ChiSquareQuantile(total, tail) / k, ChiSquareQuantile(total, 1 - tail) / k};
}

}  // namespace covrun
