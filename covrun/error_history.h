// The error history of the Monte Carlo types: the estimation error of the
// run against a true state that RDMPROCGEN wrote, with its one-sigma band,
// so that three curves of one file show the error inside its band; and the
// share of the steps whose error lay inside one and two sigmas (about 68 %
// and 95 % for a consistent filter).
//
// The error history: header lines (beginning with a word), then one line
// per step k completed: k, the n errors x(k) - x^(k), the n values +sigma,
// then the n values -sigma, in the history files' layout (history.h). For
// MONTE_SMOOTH the estimate and sigma are the smoothed ones where the
// backward pass reached, as in its estimate history.
#pragma once

#include <string>
#include <vector>

#include <Eigen/Dense>

namespace covrun {

// The true state file: an x history (header lines that begin with a word,
// then per line the step and x(1) .. x(n); a ":" starts a comment). True
// with its states when it holds the steps 0 .. steps - 1 in order, each with
// n values; a file that goes on past them (a truth of a longer run) gives
// its first steps, *longer then true. Otherwise false with the reason,
// naming the file and the line.
bool ReadTrueStates(const std::string& name, int n, long steps, std::vector<Eigen::VectorXd>& states,
                    std::string& fault, bool* longer = nullptr);

// The share (0..1) of the steps whose error lies within one and within two
// sigmas, for each state.
struct BandShares {
  Eigen::VectorXd inside1, inside2;
};
BandShares ShareInsideBands(const std::vector<Eigen::VectorXd>& truth, const std::vector<Eigen::VectorXd>& estimate,
                            const std::vector<Eigen::VectorXd>& sigma);

// The menu's E: asks "TRUE STATE FILE ? " (Enter alone goes back to the
// menu) and "ERROR HISTORY FILE ? " (an existing file asks "Overwrite
// Existing File ? (Y/N)"), checks the true states against the run, writes
// the error history beside its target and lists, after the true state used
// (its first N steps when it holds more) and the file written, the shares
// inside the bands. A file that cannot serve, a name that is one of the
// run's files or the true state file, and a write that fails are said on
// the screen, and the menu comes back.
void ErrorHistoryChoice();

}  // namespace covrun
