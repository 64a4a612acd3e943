// The 6-byte real of the original platform: a 40-bit mantissa (39 bits stored
// and a hidden leading bit) with an 8-bit exponent of bias 129. A nonzero value
// is m * 2^e with m in [1, 2) and e in -128..126, so the smallest magnitude is
// 2^-128 (about 2.9387e-39) and the largest (2 - 2^-39) * 2^126 (about
// 1.7014e38). Values are kept in a double, rounded to that format on every
// store.
//
// Range: a magnitude that rounds below 2^-128 becomes +0 (the format's zero is
// an exponent byte of 0 and carries no sign, so -0 and tiny negatives give +0
// as well). A magnitude beyond the largest 6-byte real, infinities included,
// does not stop the program: it is clamped to the largest value of its sign,
// and Real48Overflows tells a caller that wants to report it.
//
// Threads: any thread (no state): the workers round with it.
#pragma once

namespace num {

// Rounds a value to the nearest 6-byte real (40 significant bits, ties to
// even), with the range rules above. The rounding is done once, from the
// long double, never through a double. NaN is kept as NaN so that callers can
// report it.
double RoundToReal48(long double v);
// True when RoundToReal48 of v clamps: |v| rounds (at 40 bits) beyond the
// largest value, or v is infinite. False for NaN.
bool Real48Overflows(long double v);

constexpr double kReal48Max = 0x1.fffffffffep126;  // (2 - 2^-39) * 2^126 = 1.7014118346031449e38
constexpr double kReal48Min = 0x1p-128;            // 2^-128 = 2.9387358770557188e-39

struct Real48 {
  double v = 0.0;
  Real48() = default;
  Real48(long double x) : v(RoundToReal48(x)) {}  // NOLINT: stores round
  operator double() const { return v; }           // NOLINT
  Real48& operator+=(long double x) { v = RoundToReal48(v + x); return *this; }
};

}  // namespace num
