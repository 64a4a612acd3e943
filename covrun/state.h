// COVRUN's program-wide record: the mode type of the run, its dimensions,
// the parameter file's names and where they stand, the model's matrix
// sources by slot, the output files created before the run, the number of
// steps and the random seed, and the results the menu lists and stores. One
// instance (covrun::cv) lives for the whole run; every routine of the program
// reads and writes it directly. The passes that compute a run (forward.h,
// smoother.h, estimate.h, truth.h) take a read-only Model of it instead.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include <Eigen/Dense>

#include "common/procinput.h"
#include "covrun/history.h"
#include "covrun/source.h"

namespace covrun {

using Mat = Eigen::MatrixXd;
using Vec = Eigen::VectorXd;

// Slots of the parameter file (1..8), as the front end numbers them. Slots
// 5 to 7 hold different things in different mode types; each meaning has
// its name.
enum Slot : int {
  kSlotPhi = 1,
  kSlotQ = 2,
  kSlotH = 3,
  kSlotR = 4,
  kSlotGains = 5,              // K, the gains of SUBOPTIMAL
  kSlotMeasurements = 5,       // z: read by the Monte Carlo types, written by RDMPROCGEN
  kSlotStateHistory = 6,       // the estimate history (Monte Carlo types), the true state (RDMPROCGEN)
  kSlotCovarianceHistory = 7,  // the P history of the covariance types
  kSlotInitialState = 7,       // x0: the initial estimate (Monte Carlo types), the bias (RDMPROCGEN)
  kSlotP0 = 8,
};
constexpr int kSlots = 8;

// The largest number of steps of a run, and the memory the matrices and
// vectors a run holds may take: its input sequences and what it keeps per
// step (the smoothers' histories, the estimates of the Monte Carlo types).
constexpr long kMaxSteps = 100000;
constexpr long kRunBytes = 512L * 1024 * 1024;

// The answers of the batch form (covrun --batch), given on its command line
// instead of typed at the questions; nothing is drawn then.
struct BatchAnswers {
  bool active = false;
  long steps = -1;        // --steps, -1 when not given
  bool seedGiven = false;
  uint64_t seed = 1;      // --seed
  bool ensemble = false;  // --runs: the measurement file is neither needed nor read
};

struct Covrun {
  int mode = 0;                       // mode type 0..7
  int n = 0, m = 0, r = 0;            // state, measurement and estimated dimensions
  std::string parameterFile;          // as named on the command line
  common::RunParameters run;          // n, m and the names by menu position
  std::array<std::string, kSlots + 1> names;  // data-file names by slot (0 unused)
  std::array<int, kSlots + 1> entry{};        // entry mode by slot: 0 F, 1 E, 2 C
  std::array<MatrixSource, kSlots + 1> sources;  // the inputs
  std::array<std::string, kSlots + 1> headers;   // the header line of each input's data file
  std::vector<common::DataCursor> cursors;    // the open input data files
  std::array<int, kSlots + 1> cursorOf{};     // index into cursors by slot, -1 for none
  std::array<History, kSlots + 1> outputs;    // the run's output files, created before it
  long steps = 0;                     // N
  uint64_t seed = 1;                  // RDMPROCGEN
  // Results: the last step reached and the matrices the menu lists.
  long completed = 0;                 // steps whose update was completed
  std::string fault;                  // what stopped the run early ("" when none)
  Mat finalPminus, finalPplus;        // P-(k) and P+(k) of the last step completed
  long firstSmoothedStep = 0;         // smoothing types: the first step the backward pass reached
  Mat firstSmoothed;                  // Ps of that step
  Vec finalState;                     // x^+ (Monte Carlo types), x (RDMPROCGEN)
  Vec firstSmoothedState;             // xs of that step (MONTE_SMOOTH)
  // Monte Carlo types, per step completed: the estimate of the estimate
  // history (smoothed where MONTE_SMOOTH's backward pass reached) and its
  // one-sigma values, for the error history.
  std::vector<Vec> estimates, sigmas;
  bool quit = false;
  BatchAnswers batch;
};

// The one instance (covrun/state.cpp).
extern Covrun cv;

}  // namespace covrun
