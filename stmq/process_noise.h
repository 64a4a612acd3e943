// The process noise covariance Q = integral over [0, dt] of
// e^(F*t) * G * G' * e^(F'*t) dt, by the first-order recursion
// M := (I + F*h) * M * (I + F*h)' + G*G'*h over N sub-steps h = dt/N, run in
// passes with N = 50, 100, 200, ...; two passes are combined by Richardson
// extrapolation (Q = 2*C - P) and the passes stop when the relative change of
// the lower triangle falls below 0.001. The progress ("RUNNING...", "Pass #",
// the percentage and the ratio lines) is written in the work window and sent
// to the terminal as it changes (a pass can run for seconds); the window is
// cleared at the end.
//
// Every computation also forms the exact Q by Van Loan's block exponential
// (ComputeExactNoise). The passes end with their own result only when the
// ratio is below the threshold and that result passes NoiseAgrees (each
// element within kNoiseThreshold of the exact Q, against the sizes of its
// variances) and NoiseSemidefinite; a ratio below the threshold alone is no
// proof: a stiff model's passes settle while its fast component's recursion
// factor 1 + lambda*h is still near -1, on a variance that is wrong in sign.
//
// Ends of the pass loop besides convergence:
// - a pass whose lower triangle is entirely zero (G = 0 or dt = 0) gives
//   Q = 0 at once;
// - a pass whose lower triangle is not finite while the sub-step is still
//   coarse (row-sum norm of F*h above kCoarseStepNorm) is the explicit
//   recursion diverging on a stiff model, not Q overflowing: the pass is cut
//   short at its first non-finite value and the next pass, with half the
//   step, starts afresh (no ratio is formed against a pass that diverged);
// - the passes are given up, and Q is the exact one, when
//   - the passes still needed would take more than a few seconds: the
//     estimate is kNoisePassWorkLimit multiply-adds (PassCost) for the
//     passes that would halve the ratio down to the threshold (each pass
//     costs twice its predecessor; one further pass when the ratio is
//     already below it, at most up to the pass bound) (kTooLong),
//   - kMaxNoisePasses passes have run (N up to 50 * 2^19 = 26,214,400
//     sub-steps, well inside N's 32-bit range) (kPassLimit),
//   - a pass is not finite with a fine sub-step, or with a coarse one that
//     can no longer be tried again (kDiverged);
//   the work window then says so on its last three lines (8 to 10), below
//   the ratio lines, in the manner of the series warning: "WARNING:", the
//   text of the end (NoiseEndText) and "< Hit any key to continue >", with
//   the key wait of the series warning (the key is left for the result list);
// - when the exact Q itself is beyond a double, these ends give no warning
//   but the end kNotFinite, which the caller reports as an overflow; Q then
//   holds the exact (not finite) values, or those of the pass that left the
//   range of a double.
// Only the lower triangle of Q (j <= i) is computed.
#pragma once

#include <cstdint>
#include <string>

#include "stmq/state.h"

namespace stmq {

constexpr int kMaxNoisePasses = 20;
constexpr double kNoiseThreshold = 0.001;
constexpr int32_t kFirstSubSteps = 50;
constexpr double kCoarseStepNorm = 0.5;
// About three seconds of sub-steps at about a nanosecond per multiply-add.
constexpr double kNoisePassWorkLimit = 3e9;

enum class NoiseEnd { kConverged, kZero, kNotFinite, kPassLimit, kTooLong, kDiverged };

// The warning line of an end that gives the exact Q (kPassLimit, kTooLong,
// kDiverged); passes is the number of passes run.
std::string NoiseEndText(NoiseEnd end, int passes);

struct NoiseOutcome {
  NoiseEnd end = NoiseEnd::kConverged;
  int passes = 0;           // passes run
  int32_t lastSubSteps = 0; // N of the last pass
  bool exact = false;       // Q is the block-exponential result
  // ratio[p] of pass p (1-based) for p >= 2; ratio[0] and ratio[1] unused.
  double ratio[kMaxNoisePasses + 1] = {};
};

// Called after each percentage written during a pass (pass number p - 1 as
// shown, the percentage); lets a test read the screen in the middle of a pass.
using NoiseProgress = void (*)(void* context, int shownPass, int percent);

// Q (lower triangle of n x n) from F (n x n), G (n x r) and dt; 1 <= n, r <= common::kMaxDimension.
// maxPasses bounds the pass loop (kMaxNoisePasses in the program).
NoiseOutcome ComputeProcessNoise(int n, int r, double dt, const Matrix& F, const Matrix& G,
                                 Matrix& q, int maxPasses = kMaxNoisePasses,
                                 NoiseProgress progress = nullptr, void* context = nullptr);

// The work of one pass, 0-based n x n arrays: A = I + F*h, B = G*G'*h, the
// running sum M and the work matrix W (held transposed).
struct NoisePassWork {
  int n = 0;
  double A[common::kMaxDimension][common::kMaxDimension];
  double B[common::kMaxDimension][common::kMaxDimension];
  double M[common::kMaxDimension][common::kMaxDimension];
  double WT[common::kMaxDimension][common::kMaxDimension];
};

// Sets A, B and M := 0 for the sub-step h = dt / steps.
void PrepareNoisePass(NoisePassWork& w, int r, double dt, int32_t steps, const Matrix& F,
                      const Matrix& G);

// One sub-step: W := M * A'; M := B + A * W, each lower element (i > j) then
// averaged with the element [j, i] of this sub-step. Allocates nothing.
void NoiseSubStep(NoisePassWork& w);

}  // namespace stmq
