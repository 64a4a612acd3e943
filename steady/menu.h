// STEADYX's menu loop, its result screens and its output files.
//
// The menu stands in window 1 inside the frame: COMPUTE (E, K, R), OUTPUT
// (A, B, C; shown once something is computed, C once the roots are), QUIT (Q).
// E, K and R solve on demand (EnsureSolution) and list P+, K or the filter
// roots in window 3; A, B and C store them through the store dialogue. A
// store before its result was listed (A, B before E, K or R; C before R, or
// a model without a steady state) says so in window 1, waits for a key and
// writes nothing: a file of headings alone would replace an old file.
#pragma once

#include <string>
#include <vector>

#include "common/results.h"
#include "steady/state.h"

namespace steady {

// Clears computed and rootsComputed, then draws the menu, reads one key and
// acts on it (MenuChoice) until the user chooses QUIT.
void RunMenu();

// Clears window 1 and draws the menu lines that the flags allow.
void DrawMenu();

// Acts on one menu key: E/e, K/k, R/r, A/a, B/b, C/c, Q/q; anything else does
// nothing (the caller redraws the menu). The 0 of an extended key reads its
// scan code and drops it.
void MenuChoice(int key);

// The elements of P+ (lower triangle by rows) and K (row by row), in the
// order of their lists and files.
std::vector<common::IndexedValue> CovarianceElements();
std::vector<common::IndexedValue> GainElements();

// The titles of the three result lists.
inline constexpr const char* kCovarianceTitle = "Steady-State Error Covariance";
inline constexpr const char* kGainTitle = "Steady-State Kalman Gain";
inline constexpr const char* kRootsTitle = "Roots of the Kalman Filter in the z-plane";
inline constexpr const char* kRootsColumns = "            (real)      (imaginary)";

// The files that A, B and C store: the header lines of P+ and K (their value
// lines are common::ValueLine of the elements), and the whole roots file (a
// title, a column line, then per root its real and imaginary parts in
// num::FileNumber and ":[i]").
std::string CovarianceFileHeader();
std::string GainFileHeader();
std::vector<std::string> RootFileLines();

// The result list entries: P+ lower triangle by rows, K row by row, the roots.
std::vector<std::string> CovarianceEntries();
std::vector<std::string> GainEntries();
std::vector<std::string> RootEntries();

// The pause after "NO STEADY STATE SOLUTION EXISTS": up to 5 steps of 500 ms,
// ending early when a key is waiting, which is left unread for the menu.
void NoSolutionPause();

}  // namespace steady
