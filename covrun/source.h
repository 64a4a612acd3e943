// One input matrix of a run as its data file gives it, by entry mode:
//   C  constant: one matrix, used at every step;
//   F  a sequence: one matrix per step, in step order; when the sequence
//      ends, its last matrix holds for the remaining steps;
//   E  by events: again and again a step number and one matrix, which holds
//      from that step on (before the first event, the first matrix holds);
//      for the measurements z, an event is a measurement at that step only.
// Symmetric matrices (Q, R, P0) are read as their lower triangle by rows.
// Steps count from 0.
#pragma once

#include <string>
#include <vector>

#include <Eigen/Dense>

#include "common/procinput.h"

namespace covrun {

enum EntryMode : int { kSequence = 0, kEvents = 1, kConstant = 2 };

struct MatrixSource {
  bool named = false;
  int mode = kConstant;
  int rows = 0, cols = 0;
  std::vector<Eigen::MatrixXd> matrices;  // in file order, at least one when named
  std::vector<long> steps;                // kEvents: the step of each matrix
  bool more = false;                      // the file goes on past the steps read

  // The matrix that holds at step k.
  const Eigen::MatrixXd& At(long k) const;
  // For measurements: whether a vector exists for step k (C: always; F: while
  // the sequence lasts; E: only at an event step), and which one.
  const Eigen::MatrixXd* MeasurementAt(long k) const;
};

// A constant source of one matrix, as a data file of entry mode C gives it.
MatrixSource ConstantSource(const Eigen::MatrixXd& m);

// Reads a source from a data-file cursor placed after the header, no further
// than the run's steps need: a sequence up to its matrix of step steps - 1,
// events up to the last one before step steps (the first event is read
// whatever its step, as it holds from step 0); more tells that the file
// goes on. Events of one step are kept as one, the last of them. On a
// fault, false with the reason in fault, for a message that names the file:
// a file that holds fewer values than one matrix; a sequence or event matrix
// left incomplete at the end of the file; an event step that is not a whole
// number of 0 or more, or that goes backwards; a line longer than
// common::kMaxDataLineLength ("line 3 is longer than 65536 characters").
// cutEndWarns (the measurements whose vectors set the run's steps): a file
// that ends inside a vector after the first, or whose last vector stands on a
// line without its line end (a file cut short while it was written), or
// whose last line holds only blanks without one, is no fault: that vector is
// left out and the cursor records it (common::NoteCutEnd, with the steps the
// vectors before it give) for the read warning.
bool ReadSource(common::DataCursor& cursor, int mode, int rows, int cols, bool symmetric, long steps,
                MatrixSource& source, std::string& fault, bool cutEndWarns = false);

}  // namespace covrun
