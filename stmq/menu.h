// PHIQGEN's menu loop, its result screens and the files that save the
// results.
//
// S and P compute Phi and Q afresh and list them (page size 8, end row 10);
// A and B save the last Phi and Q; Q quits. A result that is not finite (for
// Q: the exact, block-exponential Q itself is beyond a double; passes that
// diverge on a finite Q give that exact Q, see process_noise.h) is not
// listed: the work window shows "WARNING:" and
// "Result overflows: not a finite number" and waits for a key, which is read
// (no list follows to take it); the menu flag of the result is not set by it.
// A save before its result was listed, or after it was not finite, says so in
// the work window, waits for a key and writes nothing (a file of the header
// alone would replace an old file of that name).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "common/results.h"

namespace stmq {

// Clears the menu flags and runs the menu until QUIT.
void RunMenu();

// Draws the menu in the work window after clearing it.
void DrawMenu();

// The menu choices.
void ShowTransitionMatrix();
void ShowProcessNoise();
void SaveTransitionMatrix();
void SaveProcessNoise();

// The titles of the two result lists.
inline constexpr std::string_view kPhiTitle = "State Transition Matrix";
inline constexpr std::string_view kQTitle = "Process Noise Covariance";

// The header lines of the files that A and B save (their value lines are
// common::ValueLine of the elements).
std::string TransitionFileHeader();
std::string NoiseFileHeader();

// True when the lower triangle of the last Q computed is finite.
bool NoiseFinite();

// The entry lines of the result lists: "[", i in 2 columns, ":", j in 2
// columns, "]", the value in 20 columns with 6 decimals; Phi by rows, Q's
// lower triangle by rows.
std::vector<std::string> TransitionEntries();
std::vector<std::string> NoiseEntries();
// The elements behind them, in the same order (also the order of the files).
std::vector<common::IndexedValue> TransitionElements();
std::vector<common::IndexedValue> NoiseElements();

}  // namespace stmq
