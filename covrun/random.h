// The normal deviates of RDMPROCGEN and of every run of an ensemble: the
// same numbers for the same seed on every machine and every thread count.
// The generator is xoshiro256++ (Blackman and Vigna), its four words of state
// filled from the seed by splitmix64; the normal deviates come from the
// ziggurat of Marsaglia and Tsang with 256 layers, each deviate taking one
// 64-bit word (8 bits choose the layer, 52 make the uniform in (-1, 1)) but
// in about 1 % of the draws (the wedges and the tail beyond 3.654, which draw
// again). The ziggurat's tables are made once, from their closed
// recurrence, before the first source is made (a function-local static).
// A source is one seed's sequence and belongs to one thread; the tables are
// shared read-only by every thread.
#pragma once

#include <array>
#include <cstdint>

namespace covrun {

// The ziggurat's 256 layers: layer i spans |x| < x[i] with height f[i] =
// exp(-x[i]^2 / 2) at its edge; x[0] is the base layer's width V / f(R) (the
// base and the tail have area V like every layer), x[1] = R = 3.654..., x[256] = 0.
struct ZigguratTables {
  std::array<double, 257> x, f;
};
const ZigguratTables& Ziggurat();

class NormalSource {
 public:
  // The seed's source: the state is four outputs of splitmix64 started at
  // the seed.
  explicit NormalSource(uint64_t seed);
  // A source of the given state (not all zero), for checks against the
  // generator's published sequences.
  explicit NormalSource(const std::array<uint64_t, 4>& state);

  // The next 64 random bits of xoshiro256++.
  uint64_t Bits() {
    const uint64_t result = Rotl(s_[0] + s_[3], 23) + s_[0];
    const uint64_t t = s_[1] << 17;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = Rotl(s_[3], 45);
    return result;
  }

  // A uniform deviate in (0, 1]: 53 random bits, never 0 (the tail takes its
  // logarithm).
  double Uniform() { return static_cast<double>((Bits() >> 11) + 1) * 0x1.0p-53; }

  // One standard normal deviate: most draws end inside a layer's rectangle
  // after one word, one multiplication and one comparison.
  double Next() {
    const uint64_t bits = Bits();
    const unsigned layer = static_cast<unsigned>(bits & 0xff);
    // 52 bits as a uniform in [-1, 1), the layer's share of its width.
    const double u = static_cast<double>(bits >> 12) * 0x1.0p-51 - 1.0;
    const double x = u * tables_.x[layer];
    const double size = x < 0 ? -x : x;
    if (size < tables_.x[layer + 1]) return x;
    return Outside(layer, u, x);
  }

  // count deviates into out[0 .. count-1], in the order Next draws them.
  void Fill(double* out, long count) {
    for (long i = 0; i < count; ++i) out[i] = Next();
  }

 private:
  static uint64_t Rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
  // A draw that fell outside its layer's rectangle: the base layer's tail,
  // or a wedge judged against the density; draws again when rejected.
  double Outside(unsigned layer, double u, double x);

  const ZigguratTables& tables_;
  std::array<uint64_t, 4> s_;
};

}  // namespace covrun
