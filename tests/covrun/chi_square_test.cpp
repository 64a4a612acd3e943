// The chi-square quantiles behind the NEES bounds against the tables'
// values, and for many degrees of freedom against the Wilson-Hilferty cube
// approximation; the bounds of the mean NEES of K runs over d degrees of
// freedom are those of chi-square(K d), divided by K.
#include <gtest/gtest.h>

#include <cmath>

#include "covrun/chi_square.h"

namespace {

struct Quantile {
  double dof, p, value;
};

TEST(ChiSquare, QuantilesAreTheTablesValues) {
  const Quantile table[] = {
      {1, 0.025, 0.000982069}, {1, 0.975, 5.023886},  {2, 0.025, 0.0506356},  {2, 0.975, 7.377759},
      {10, 0.025, 3.246973},   {10, 0.975, 20.483177}, {100, 0.025, 74.221927}, {100, 0.975, 129.561197},
  };
  for (const Quantile& q : table)
    EXPECT_NEAR(covrun::ChiSquareQuantile(q.dof, q.p), q.value, 2e-6 * q.value) << q.dof << " " << q.p;
}

TEST(ChiSquare, ManyDegreesFollowTheWilsonHilfertyForm) {
  constexpr double kZ = 1.959963985;  // the 97.5 % point of the standard normal
  for (double k : {2000.0, 40000.0, 2e6}) {
    const double c = 2 / (9 * k);
    for (double z : {-kZ, kZ}) {
      const double approx = k * std::pow(1 - c + z * std::sqrt(c), 3);
      EXPECT_NEAR(covrun::ChiSquareQuantile(k, z < 0 ? 0.025 : 0.975), approx, 1e-5 * approx) << k;
    }
  }
}

TEST(ChiSquare, TheMeanNeesBoundsAreThoseOfAllRunsTogether) {
  const covrun::NeesBounds b = covrun::MeanNeesBounds(50, 2);  // chi-square(100) / 50
  EXPECT_NEAR(b.lower, 74.221927 / 50, 1e-6);
  EXPECT_NEAR(b.upper, 129.561197 / 50, 1e-6);
  const covrun::NeesBounds none = covrun::MeanNeesBounds(50, 0);
  EXPECT_EQ(none.lower, 0);
  EXPECT_EQ(none.upper, 0);
}

}  // namespace
