// The slots of the front end's tables (slot names, dimension table), named
// by what they hold (common/modes.h has the map between slots and menu
// positions and the per-mode slot sets). What a slot holds depends on the
// mode type for slots 1, 2, 5, 6 and 7, so some numbers have two names.
#pragma once

#include <cstddef>

#include "common/limits.h"
#include "common/modes.h"

namespace frontend {

constexpr int kPhiSlot = 1;    // the state transition matrix Φ
constexpr int kFSlot = 1;      // STMQCOMPUTE: the state coefficient matrix F
constexpr int kQSlot = 2;      // the process noise covariance Q
constexpr int kGSlot = 2;      // STMQCOMPUTE: the noise coefficient matrix G
constexpr int kHSlot = 3;      // the measurement connection H
constexpr int kRSlot = 4;      // the measurement noise covariance R
constexpr int kZSlot = 5;      // the measurement vectors z (written by RDMPROCGEN)
constexpr int kGainSlot = 5;   // SUBOPTIMAL: the suboptimal gains K
constexpr int kStateOutSlot = 6;  // the state estimate or state history output
constexpr int kX0Slot = 7;     // the initial state estimate or bias x0
constexpr int kPOutSlot = 7;   // the covariance types: the error covariance output P
constexpr int kP0Slot = 8;     // the initial error covariance P0

// A parameter file line holds a 2-character prefix and the name, and the
// readers keep kMaxLineLength characters of it: a longer name would reach
// the processor cut.
constexpr size_t kMaxStoredName = common::kMaxLineLength - 2;

using common::IsMonteCarloType;

}  // namespace frontend
