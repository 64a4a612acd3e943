// RDMPROCGEN's normal source: xoshiro256++ and splitmix64 against their
// authors' published sequences, the ziggurat's layers against their closed
// form, the deviates' mean, variance and histogram against the standard
// normal (a chi-square over bins cut at Boost.Math's normal quantiles, with
// bins of their own for the tail the ziggurat draws apart), and the same
// sequence from a seed on every thread.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <boost/math/distributions/chi_squared.hpp>
#include <boost/math/distributions/normal.hpp>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <numeric>
#include <thread>
#include <vector>

#include "covrun/random.h"

namespace {

using covrun::NormalSource;

TEST(NormalSource, TheBitsAreThoseOfXoshiroAndSplitmix) {
  // xoshiro256++ from the state 1, 2, 3, 4: the reference implementation's
  // first outputs.
  NormalSource fromState({1, 2, 3, 4});
  const uint64_t expected[] = {41943041u, 58720359u, 3588806011781223u, 3591011842654386u, 9228616714210784205u,
                               9973669472204895162u, 14011001112246962877u, 12406186145184390807u,
                               15849039046786891736u, 10450023813501588000u};
  for (uint64_t e : expected) EXPECT_EQ(fromState.Bits(), e);
  // Seed 0: the state is splitmix64's first four outputs from 0, whose first
  // is 0xe220a8397b1dcdaf.
  NormalSource seeded(0);
  NormalSource byHand({0xe220a8397b1dcdafu, 0x6e789e6aa1b965f4u, 0x06c45d188009454fu, 0xf88bb8a8724c81ecu});
  for (int i = 0; i < 8; ++i) EXPECT_EQ(seeded.Bits(), byHand.Bits()) << i;
  // Neighbouring seeds start far apart.
  EXPECT_NE(NormalSource(uint64_t{1} << 53).Bits(), NormalSource((uint64_t{1} << 53) + 1).Bits());
}

TEST(NormalSource, EveryLayerOfTheZigguratHasTheSameArea) {
  const covrun::ZigguratTables& t = covrun::Ziggurat();
  const double R = t.x[1];
  // The base layer: the rectangle up to R and the tail beyond, integrated
  // in closed form.
  const double area = R * std::exp(-R * R / 2) + std::sqrt(std::numbers::pi / 2) * std::erfc(R / std::numbers::sqrt2);
  EXPECT_NEAR(t.x[0] * t.f[0], area, 1e-15);
  for (size_t i = 1; i < 256; ++i) {
    SCOPED_TRACE(i);
    EXPECT_GT(t.x[i], t.x[i + 1]);
    EXPECT_DOUBLE_EQ(t.f[i], std::exp(-t.x[i] * t.x[i] / 2));
    EXPECT_NEAR(t.x[i] * (t.f[i + 1] - t.f[i]), area, 1e-13);
  }
  EXPECT_EQ(t.x[256], 0);
  EXPECT_EQ(t.f[256], 1);
  // The layers cover the area under exp(-x^2 / 2), x > 0, with the wedges
  // beyond the curve: a draw is kept about 99.3 % of the time.
  const double kept = std::sqrt(std::numbers::pi / 2) / (256 * area);
  EXPECT_GT(kept, 0.99);
  EXPECT_LT(kept, 1.0);
}

// The bins' edges: the normal's percentiles, and the ziggurat's edges
// where its tail begins (R), and 4.5 far out in the tail.
std::vector<double> BinEdges() {
  const boost::math::normal normal;
  std::vector<double> edges;
  for (int i = 1; i < 100; ++i) edges.push_back(quantile(normal, i / 100.0));
  const double R = covrun::Ziggurat().x[1];
  for (double e : {-4.5, -R, R, 4.5}) edges.push_back(e);
  std::sort(edges.begin(), edges.end());
  return edges;
}

TEST(NormalSource, TheDeviatesAreStandardNormal) {
  constexpr long kDraws = 10'000'000;
  const std::vector<double> edges = BinEdges();
  std::vector<long> counts(edges.size() + 1, 0);
  // The sums in long double: ten million squares summed in double would
  // lose digits the check needs.
  long double sum = 0, squares = 0, fourth = 0;
  NormalSource source(20260105);
  for (long i = 0; i < kDraws; ++i) {
    const double x = source.Next();
    sum += x;
    squares += static_cast<long double>(x) * x;
    fourth += static_cast<long double>(x) * x * x * x;
    ++counts[static_cast<size_t>(std::upper_bound(edges.begin(), edges.end(), x) - edges.begin())];
  }
  const double n = static_cast<double>(kDraws);
  const double mean = static_cast<double>(sum / n), variance = static_cast<double>(squares / n) - mean * mean;
  // Five standard errors: the mean's 1/sqrt(N), the variance's sqrt(2/N), the
  // fourth moment's (3) sqrt(96/N).
  EXPECT_NEAR(mean, 0, 5 / std::sqrt(n));
  EXPECT_NEAR(variance, 1, 5 * std::sqrt(2 / n));
  EXPECT_NEAR(static_cast<double>(fourth / n), 3, 5 * std::sqrt(96 / n));
  // Pearson's chi-square of the histogram against the bins' normal
  // probabilities, at the 0.1 % level.
  const boost::math::normal normal;
  double chi = 0;
  for (size_t b = 0; b < counts.size(); ++b) {
    const double lo = b == 0 ? 0 : cdf(normal, edges[b - 1]);
    const double hi = b == edges.size() ? 1 : cdf(normal, edges[b]);
    const double expected = n * (hi - lo);
    const double off = static_cast<double>(counts[b]) - expected;
    chi += off * off / expected;
  }
  const double bound = quantile(boost::math::chi_squared(static_cast<double>(counts.size() - 1)), 0.999);
  EXPECT_LT(chi, bound);
  // The tail beyond R on either side, drawn apart from the layers: about
  // 1,290 draws each (4.5 standard errors).
  const double R = covrun::Ziggurat().x[1];
  const double tail = n * cdf(normal, -R);
  const long below = std::accumulate(counts.begin(), counts.begin() + (std::lower_bound(edges.begin(), edges.end(), -R) - edges.begin()) + 1, 0L);
  const long above = std::accumulate(counts.begin() + (std::upper_bound(edges.begin(), edges.end(), R) - edges.begin()), counts.end(), 0L);
  EXPECT_NEAR(static_cast<double>(below), tail, 4.5 * std::sqrt(tail));
  EXPECT_NEAR(static_cast<double>(above), tail, 4.5 * std::sqrt(tail));
}

TEST(NormalSource, ASeedGivesTheSameDeviatesOnEveryThread) {
  constexpr int kDraws = 100000;
  const auto drawn = [](uint64_t seed) {
    NormalSource source(seed);
    std::vector<double> out(kDraws);
    source.Fill(out.data(), kDraws);
    return out;
  };
  // The first sources made at once on several threads (the tables made on
  // first use), each seed's sequence the one drawn here afterwards.
  std::vector<std::vector<double>> onThreads(6);
  {
    std::vector<std::thread> threads;
    for (size_t t = 0; t < onThreads.size(); ++t) threads.emplace_back([&, t] { onThreads[t] = drawn(1000 + t % 3); });
    for (std::thread& t : threads) t.join();
  }
  for (size_t t = 0; t < onThreads.size(); ++t) {
    SCOPED_TRACE(t);
    EXPECT_TRUE(onThreads[t] == drawn(1000 + t % 3));
  }
  EXPECT_FALSE(onThreads[0] == onThreads[1]);
  // Fill draws what Next draws, in its order.
  NormalSource one(7);
  const std::vector<double> block = drawn(7);
  for (int i = 0; i < kDraws; i += 997) {
    std::vector<double> skipped(static_cast<size_t>(i == 0 ? 0 : 996));
    one.Fill(skipped.data(), static_cast<long>(skipped.size()));
    EXPECT_EQ(one.Next(), block[static_cast<size_t>(i)]) << i;
  }
}

}  // namespace
