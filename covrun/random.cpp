// xoshiro256++ seeded by splitmix64, and the 256-layer normal ziggurat.
#include "covrun/random.h"

#include <cmath>
#include <numbers>

namespace covrun {

namespace {

// The edge of the base layer: beyond it lies the tail.
constexpr double kTailStart = 3.6541528853610088;

double Density(double x) { return std::exp(-0.5 * x * x); }

ZigguratTables MakeTables() {
  ZigguratTables t{};
  // Every layer's area: the base layer's rectangle up to R plus the tail
  // beyond it (the density unnormalised, exp(-x^2 / 2)).
  const double area = kTailStart * Density(kTailStart) +
                      std::sqrt(std::numbers::pi / 2) * std::erfc(kTailStart / std::numbers::sqrt2);
  t.x[0] = area / Density(kTailStart);
  t.x[1] = kTailStart;
  // Layer i, between the heights f(x[i]) and f(x[i+1]), is x[i] wide.
  for (int i = 1; i < 255; ++i)
    t.x[static_cast<size_t>(i + 1)] =
        std::sqrt(-2.0 * std::log(area / t.x[static_cast<size_t>(i)] + Density(t.x[static_cast<size_t>(i)])));
  t.x[256] = 0;
  for (size_t i = 0; i < 257; ++i) t.f[i] = Density(t.x[i]);
  // The base layer's height is that of its edge R.
  t.f[0] = Density(kTailStart);
  return t;
}

uint64_t SplitMix64(uint64_t& state) {
  uint64_t z = (state += 0x9e3779b97f4a7c15ULL);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31);
}

}  // namespace

const ZigguratTables& Ziggurat() {
  static const ZigguratTables tables = MakeTables();
  return tables;
}

NormalSource::NormalSource(uint64_t seed) : tables_(Ziggurat()) {
  uint64_t state = seed;
  for (uint64_t& word : s_) word = SplitMix64(state);
}

NormalSource::NormalSource(const std::array<uint64_t, 4>& state) : tables_(Ziggurat()), s_(state) {}

double NormalSource::Outside(unsigned layer, double u, double x) {
  while (true) {
    if (layer == 0) {
      // The tail beyond R (Marsaglia's method): R + a, a exponential of
      // rate R, kept with probability exp(-a^2 / 2).
      double a = 0, b = 0;
      do {
        a = -std::log(Uniform()) / kTailStart;
        b = -std::log(Uniform());
      } while (2 * b < a * a);
      return u < 0 ? -(kTailStart + a) : kTailStart + a;
    }
    // The wedge: a height drawn between the layer's two edges, kept under
    // the density.
    const size_t i = layer;
    if (tables_.f[i] + (tables_.f[i + 1] - tables_.f[i]) * Uniform() < Density(x)) return x;
    // Rejected: a new draw, as Next makes it.
    const uint64_t bits = Bits();
    layer = static_cast<unsigned>(bits & 0xff);
    u = static_cast<double>(bits >> 12) * 0x1.0p-51 - 1.0;
    x = u * tables_.x[layer];
    if ((x < 0 ? -x : x) < tables_.x[layer + 1]) return x;
  }
}

}  // namespace covrun
