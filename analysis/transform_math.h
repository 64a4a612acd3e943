// The arithmetic of the direct transform's inner loop, made fast without
// changing a single result: the rounding of a long double to the 6-byte real
// done on its bits, and the cosine and sine of a stored angle as 6-byte reals.
//
// Round48 gives exactly num::RoundToReal48 (40 significant bits, ties to
// even): values whose result lies well inside the 6-byte range are rounded
// on the bits of the 80-bit format, all others (zero, tiny, huge, infinite,
// NaN) go to num::RoundToReal48 itself.
//
// CosSin48 gives exactly RoundToReal48(cosl(a)) and RoundToReal48(sinl(a)).
// The double cosine and sine are within about one unit of their 53rd bit of
// the true values, and cosl and sinl far closer, so both round to the same
// 40-bit value unless the double lies within a few units of the midpoint
// between two 6-byte reals; only then is the long double function called.
#pragma once

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "platform/real48.h"

namespace analysis {

inline double Round48(long double v) {
  static_assert(sizeof(long double) >= 10 && LDBL_MANT_DIG == 64, "80-bit extended long double");
  uint64_t m;
  uint16_t se;
  std::memcpy(&m, &v, sizeof m);
  std::memcpy(&se, reinterpret_cast<const char*>(&v) + sizeof m, sizeof se);
  const int exponent = (se & 0x7FFF) - 16383;
  if (exponent < -126 || exponent > 125 || (m >> 63) == 0) return num::RoundToReal48(v);
  constexpr uint64_t kDropped = (uint64_t{1} << 24) - 1;  // 64 - 40 bits
  constexpr uint64_t kHalf = uint64_t{1} << 23;
  constexpr uint64_t kUnit = uint64_t{1} << 24;
  const uint64_t rest = m & kDropped;
  uint64_t keep = m & ~kDropped;
  int e = exponent;
  if (rest > kHalf || (rest == kHalf && (keep & kUnit) != 0)) {
    keep += kUnit;
    if (keep == 0) {  // carried out of the top bit: the next power of two
      keep = uint64_t{1} << 63;
      ++e;
    }
  }
  const uint64_t bits = (static_cast<uint64_t>(se >> 15) << 63) | (static_cast<uint64_t>(e + 1023) << 52) |
                        ((keep << 1) >> 12);
  double d;
  std::memcpy(&d, &bits, sizeof d);
  return d;
}

// Round48 of a double, on the bits of the double (the same result: a double
// is exactly a long double).
inline double Round48(double v) {
  uint64_t b;
  std::memcpy(&b, &v, sizeof b);
  const int exponent = static_cast<int>((b >> 52) & 0x7FF) - 1023;
  if (exponent < -126 || exponent > 125) return num::RoundToReal48(v);
  constexpr uint64_t kDropped = (uint64_t{1} << 13) - 1;  // 52 - 39 fraction bits
  constexpr uint64_t kHalf = uint64_t{1} << 12;
  constexpr uint64_t kUnit = uint64_t{1} << 13;
  const uint64_t rest = b & kDropped;
  b &= ~kDropped;
  // A carry out of the fraction steps the exponent up, as it should.
  if (rest > kHalf || (rest == kHalf && (b & kUnit) != 0)) b += kUnit;
  double d;
  std::memcpy(&d, &b, sizeof d);
  return d;
}

// True when a double is far enough from a midpoint of the 6-byte grid that
// any value within 4 units of its last bit rounds to the same 6-byte real.
inline bool ClearOfMidpoint(double d) {
  uint64_t b;
  std::memcpy(&b, &d, sizeof b);
  const int64_t dropped = static_cast<int64_t>(b & 0x1FFF);  // 52 - 39 fraction bits
  return dropped < 0x1000 - 4 || dropped > 0x1000 + 4;
}

inline void CosSin48(double angle, double& c, double& s) {
  double sd, cd;
  ::sincos(angle, &sd, &cd);
  c = ClearOfMidpoint(cd) ? Round48(cd) : num::RoundToReal48(std::cos(static_cast<long double>(angle)));
  s = ClearOfMidpoint(sd) ? Round48(sd) : num::RoundToReal48(std::sin(static_cast<long double>(angle)));
}

}  // namespace analysis
