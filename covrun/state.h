// COVRUN's program-wide record: the mode type of the run, its dimensions,
// the model's matrix sources by slot, the number of steps and the random
// seed, and the results the menu lists and stores. One
// instance (covrun::cv) lives for the whole run; every routine of the program
// reads and writes it directly.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include <Eigen/Dense>

#include "common/procinput.h"
#include "covrun/source.h"

namespace covrun {

using Mat = Eigen::MatrixXd;
using Vec = Eigen::VectorXd;

// Slots of the parameter file (1..8), as the front end numbers them.
enum Slot : int {
  kSlotPhi = 1,
  kSlotQ = 2,
  kSlotH = 3,
  kSlotR = 4,
  kSlotFive = 5,   // K (SUBOPTIMAL), z (Monte Carlo types; an output of RDMPROCGEN)
  kSlotSix = 6,    // the state history written by the Monte Carlo types
  kSlotSeven = 7,  // the covariance history (covariance types), x0 (Monte Carlo types)
  kSlotP0 = 8,
};
constexpr int kSlots = 8;

// The largest number of steps of a run, and the memory the smoothing types
// may spend on the histories that their backward pass needs.
constexpr long kMaxSteps = 100000;
constexpr long kSmootherBytes = 512L * 1024 * 1024;

struct Covrun {
  int mode = 0;                       // mode type 0..7
  int n = 0, m = 0, r = 0;            // state, measurement and estimated dimensions
  common::RunParameters run;          // n, m and the names by menu position
  std::array<std::string, kSlots + 1> names;  // data-file names by slot (0 unused)
  std::array<int, kSlots + 1> entry{};        // entry mode by slot: 0 F, 1 E, 2 C
  std::array<MatrixSource, kSlots + 1> sources;  // the inputs, read before the menu
  std::vector<common::DataCursor> cursors;    // the open input data files
  std::array<int, kSlots + 1> cursorOf{};     // index into cursors by slot, -1 for none
  long steps = 0;                     // N
  uint64_t seed = 1;                  // RDMPROCGEN
  // Results: the last step reached and the matrices the menu lists.
  long completed = 0;                 // steps whose update was completed
  std::string fault;                  // what stopped the run early ("" when none)
  Mat finalPminus, finalPplus;        // P-(k) and P+(k) of the last step completed
  Mat firstSmoothed;                  // Ps(0) of the smoothing types
  Vec finalState;                     // x^+ (Monte Carlo types), x (RDMPROCGEN)
  Vec firstSmoothedState;             // xs(0) of MONTE_SMOOTH
  bool quit = false;
};

// The one instance (covrun/state.cpp).
extern Covrun cv;

}  // namespace covrun
