// The discrete Fourier transform and its inverse by the direct sum (menu
// items 1 and 2): the function's dialogue, the computation with its q/K
// progress line, the table file and the choice panel.
//
// Forward: F[q] = (1/N) sum_j z_j exp(-2 pi i q j / N); inverse: f[q] =
// sum_j z_j exp(+2 pi i q j / N), with z_j = X[j] + i Y[j], for q = 0 to K
// (K = N); every stored value (angle, cosine, sine, term, running sum,
// result, magnitude) is rounded to the 6-byte real, each operation runs in
// long double.
#pragma once

#include <string>

namespace analysis {

// The whole function, from the file dialogue back to the menu.
void FourierFunction(bool inverse);

// One output point F[q] from ax.x, ax.y and ax.n into ax.fRe[q], ax.fIm[q].
void TransformPoint(bool inverse, int q);

// K := N; the progress line "q/K" in the lower panel while the points 0 to K
// are computed (spread over the machine's cores, the numbers those of the
// sum above, bit for bit those of one thread); then the magnitudes of 0 to
// K - 1 and their peak, and the table, when an output is named, written
// whole and put in place (a failed write told in the lower panel).
void ComputeTransform(bool inverse);

// One line of the table: index in 5 columns, then real part, imaginary part,
// magnitude and power, each in the 17-column scientific form after a space.
std::string TransformTableLine(int q, long double re, long double im, long double magnitude);

// The column where the counter of a progress line "q/K" starts: the counter
// ends in column 39, before the "/" in column 40.
int CounterColumn(int k);

}  // namespace analysis
