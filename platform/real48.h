// The 6-byte real of the original platform: a 40-bit mantissa (39 bits stored
// and a hidden leading bit) with an 8-bit exponent. Values are kept in a
// double, rounded to that format on every store.
//
// Range: magnitudes below about 2.9e-39 become 0. A magnitude beyond the
// largest 6-byte real (about 1.7e38) does not stop the program: it is clamped
// to the largest value of its sign, and Real48::Overflowed tells a caller that
// wants to report it.
#pragma once

namespace num {

// Rounds a value to the nearest 6-byte real (ties to even), with the range
// rules above. NaN is kept as NaN so that callers can report it.
double RoundToReal48(long double v);
// True when RoundToReal48 of v would clamp (|v| beyond the largest value).
bool Real48Overflows(long double v);

constexpr double kReal48Max = 1.7014118346015974e38;   // (2 - 2^-39) * 2^126
constexpr double kReal48Min = 2.9387358770557188e-39;  // 2^-128

struct Real48 {
  double v = 0.0;
  Real48() = default;
  Real48(long double x) : v(RoundToReal48(x)) {}  // NOLINT: stores round
  operator double() const { return v; }           // NOLINT
  Real48& operator+=(long double x) { v = RoundToReal48(v + x); return *this; }
};

}  // namespace num
