// The suite's size limits: the largest state and measurement dimension that
// every program accepts, the order of STEADYX's doubled (2n x 2n) steps, the
// longest file name or typed text, and the part of a line that ESTIMO and the
// processors read from a parameter or data file.
#pragma once

namespace common {

// n and m run from 1 to kMaxDimension in every program (matrices are held in
// kMaxDimension x kMaxDimension arrays with 1-based indices).
constexpr int kMaxDimension = 20;

// STEADYX works on the 2n x 2n Hamiltonian-like matrix of its eigenvector step.
constexpr int kMaxDoubledOrder = 2 * kMaxDimension;

// A file name, and any text typed into a field or at a prompt, holds at most
// this many characters; longer input is cut.
constexpr int kMaxNameLength = 80;

// ESTIMO and the processors read a line of a parameter or data file up to
// this many characters; the rest of the line is not read (the processors'
// read warnings say so where values are lost).
constexpr int kMaxLineLength = 80;

}  // namespace common
