// COVRUN's menu after the run: the results of the last step (or, for the
// smoothing types, of the first smoothed step) listed with the shared result
// viewer, each list's title naming its step, and stored as data files with
// the shared store dialogue (written beside their target; a store that fails
// or would replace one of the run's files says why and the menu comes back);
// in the Monte Carlo types the error history against a true state
// (error_history.h) and the ensemble of runs (ensemble_dialogue.h); QUIT.
#pragma once

#include <string>
#include <vector>

#include <Eigen/Dense>

#include "common/results.h"

namespace covrun {

// The entries and stored elements of a covariance (lower triangle by rows)
// and of a vector.
std::vector<common::IndexedValue> CovarianceElements(const Eigen::MatrixXd& P);
std::vector<common::IndexedValue> VectorElements(const Eigen::VectorXd& x);

// The lists the menu offers now, in its order (P, U, S, X), each with its
// key, its title naming its step and its elements.
struct ResultList {
  char key;
  std::string title;
  std::vector<common::IndexedValue> elements;
};
std::vector<ResultList> ResultLists();

void DrawMenu();
void MenuChoice(int key);
void RunMenu();

}  // namespace covrun
