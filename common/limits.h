// The suite's size limits: the largest state and measurement dimension that
// every program accepts, and the order of STEADYX's doubled (2n x 2n) steps.
#pragma once

namespace common {

// n and m run from 1 to kMaxDimension in every program (matrices are held in
// kMaxDimension x kMaxDimension arrays with 1-based indices).
constexpr int kMaxDimension = 20;

// STEADYX works on the 2n x 2n Hamiltonian-like matrix of its eigenvector step.
constexpr int kMaxDoubledOrder = 2 * kMaxDimension;

}  // namespace common
