// The filter roots to the precision of a double: each root of a list is
// refined by Newton steps on the characteristic equation det(z I - F) = 0 of
// the closed loop F, held in extended precision.
//
// F is reduced once to upper Hessenberg form (orthogonal similarity, extended
// precision); det(z I - F) and its derivative at a point then come from
// Hyman's recurrence in O(n^2): with A = z I - H and x[n] = 1, rows n ... 2 of
// A x = 0 give x[n-1] ... x[1] one after the other, and the first row's
// remainder alpha(z) is det(A) divided by a product of the subdiagonal
// elements, which does not depend on z; so the Newton correction is
// alpha / alpha' (the derivatives follow the same recurrence). A zero
// subdiagonal splits H into blocks, whose corrections combine as
// 1 / sum of (alpha' / alpha) over the blocks.
//
// Each root starts from its own value or, when a second list is given (the
// QR eigenvalues), from the nearest value of that list, whichever has the
// smaller Newton correction (the closer one). Steps go on while the
// correction shrinks, until it is at the level of extended rounding, at most
// kMaxRefineSteps; a refinement that leaves the root's neighbourhood
// (moves it by more than kRefineReach * max(1, |root|)) is dropped and the
// start kept. A complex pair stays an exact conjugate pair; a real root
// stays real.
//
// Pure arithmetic: any thread may call it; nothing is written on the screen.
#pragma once

#include "steady/matrix.h"
#include "steady/robust_riccati.h"

namespace steady {

constexpr int kMaxRefineSteps = 8;
constexpr double kRefineReach = 1e-6;

// roots[1..n] refined as eigenvalues of F (n x n, 0-based, extended
// precision); reference (when not null) is the second list of starts.
void RefineRoots(int n, const LongMatrix& F, ComplexList& roots, const ComplexList* reference = nullptr);

}  // namespace steady
