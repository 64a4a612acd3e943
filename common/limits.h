// The suite's size limits: the largest state and measurement dimension that
// every program accepts, the order of STEADYX's doubled (2n x 2n) steps, the
// longest file name or typed text, the part of a parameter-file line that
// holds a name, and the longest line of a data file that any reader takes.
#pragma once

#include <cstddef>

namespace common {

// n and m run from 1 to kMaxDimension in every program (matrices are held in
// kMaxDimension x kMaxDimension arrays with 1-based indices).
constexpr int kMaxDimension = 20;

// STEADYX works on the 2n x 2n Hamiltonian-like matrix of its eigenvector step.
constexpr int kMaxDoubledOrder = 2 * kMaxDimension;

// A file name, and any text typed into a field or at a prompt, holds at most
// this many characters; longer input is cut.
constexpr int kMaxNameLength = 80;

// A parameter-file line that holds a name (the entry-mode prefix and a data
// file's name, or a mode type) is read up to this many characters; a name
// that runs on past it is refused where it would name another file.
constexpr int kMaxLineLength = 80;

// Every reader of data values (ESTIMO's checks, STEADYX, PHIQGEN, COVRUN and
// ANALYX) takes a line whole up to this many characters, so that a line
// holds as many values as fit (numpy's savetxt writes 25 characters a
// value: 500 for a row of 20). A longer line is refused by its number and
// nothing is computed from its file: no value is lost or shifted unsaid.
constexpr size_t kMaxDataLineLength = 65536;

}  // namespace common
