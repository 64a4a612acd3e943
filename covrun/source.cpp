// Reading an input matrix by its entry mode, and the matrix of a step.
#include "covrun/source.h"

#include <algorithm>
#include <cmath>

#include "platform/dosfs.h"

namespace covrun {

namespace {

// An event step beyond any run (kMaxSteps) by far: larger numbers are not
// taken for steps at all.
constexpr double kLargestEventStep = 1e9;

// One matrix in the file's order: full by rows, or a lower triangle by rows
// mirrored into both triangles. False when the file ends before it is whole.
bool ReadOne(common::DataCursor& c, int rows, int cols, bool symmetric, Eigen::MatrixXd& out) {
  out = Eigen::MatrixXd::Zero(rows, cols);
  for (int i = 0; i < rows; ++i)
    for (int j = 0; j < (symmetric ? i + 1 : cols); ++j) {
      if (!common::MoreDataValues(c)) return false;
      const double v = common::NextDataValue(c, common::ReaderForm::kSteady);
      out(i, j) = v;
      if (symmetric) out(j, i) = v;
    }
  return true;
}

}  // namespace

const Eigen::MatrixXd& MatrixSource::At(long k) const {
  if (mode == kEvents) {
    // The last event at or before k; before the first event, the first matrix.
    auto it = std::upper_bound(steps.begin(), steps.end(), k);
    size_t index = it == steps.begin() ? 0 : static_cast<size_t>(it - steps.begin()) - 1;
    return matrices[index];
  }
  if (mode == kSequence) return matrices[std::min(static_cast<size_t>(std::max(k, 0L)), matrices.size() - 1)];
  return matrices.front();
}

const Eigen::MatrixXd* MatrixSource::MeasurementAt(long k) const {
  if (mode == kConstant) return &matrices.front();
  if (mode == kSequence) return k >= 0 && static_cast<size_t>(k) < matrices.size() ? &matrices[k] : nullptr;
  // Events: the last vector given for exactly this step.
  auto range = std::equal_range(steps.begin(), steps.end(), k);
  if (range.first == range.second) return nullptr;
  return &matrices[static_cast<size_t>(range.second - steps.begin()) - 1];
}

MatrixSource ConstantSource(const Eigen::MatrixXd& m) {
  MatrixSource s;
  s.named = true;
  s.mode = kConstant;
  s.rows = static_cast<int>(m.rows());
  s.cols = static_cast<int>(m.cols());
  s.matrices = {m};
  return s;
}

namespace {

// The steps that the matrices read so far give a run.
long StepsRead(const MatrixSource& source) {
  if (source.mode == kEvents) return source.steps.empty() ? 0 : source.steps.back() + 1;
  return static_cast<long>(source.matrices.size());
}

// The file ended on a line without its line end: it may have been cut short
// there, in the middle of that line's last value.
bool EndsUnended(common::DataCursor& cursor) {
  return cursor.pending.empty() && dos::Eof(cursor.file) && !cursor.file.lineEnded;
}

}  // namespace

bool ReadSource(common::DataCursor& cursor, int mode, int rows, int cols, bool symmetric, long steps,
                MatrixSource& source, std::string& fault, bool cutEndWarns) {
  source = MatrixSource{};
  source.named = true;
  source.mode = mode;
  source.rows = rows;
  source.cols = cols;
  const long limit = mode == kConstant ? 1 : std::max(steps, 1L);
  Eigen::MatrixXd m;
  while (common::MoreDataValues(cursor)) {
    if (mode != kEvents && static_cast<long>(source.matrices.size()) >= limit) {
      source.more = mode == kSequence;
      break;
    }
    long k = 0;
    if (mode == kEvents) {
      const double step = common::NextDataValue(cursor, common::ReaderForm::kSteady);
      if (!(step >= 0) || step != std::floor(step) || step > kLargestEventStep) {
        fault = "event step is not a whole number of 0 or more";
        return false;
      }
      k = static_cast<long>(step);
      if (!source.steps.empty() && k < source.steps.back()) {
        fault = "event step " + std::to_string(k) + " goes backwards";
        return false;
      }
      // The events past the run's steps are not needed, but the first
      // event holds from step 0 whatever its step.
      if (k >= limit && !source.matrices.empty()) {
        source.more = true;
        break;
      }
    }
    const bool whole = ReadOne(cursor, rows, cols, symmetric, m);
    if (cursor.longLine != 0) {
      fault = common::LongLineWords(cursor.longLine);
      return false;
    }
    // Measurements cut short: the vector the end leaves incomplete, or whose
    // last value may be cut, is left out, and the warning says so.
    if (cutEndWarns && !source.matrices.empty() && (!whole || EndsUnended(cursor))) {
      common::NoteCutEnd(cursor, StepsRead(source));
      return true;
    }
    if (!whole) {
      fault = source.matrices.empty() ? "holds fewer values than one matrix"
                                      : "matrix " + std::to_string(source.matrices.size() + 1) +
                                            " is incomplete at the end of the file";
      return false;
    }
    // A later event of the same step wins: it takes the earlier one's place.
    if (mode == kEvents && !source.steps.empty() && k == source.steps.back()) {
      source.matrices.back() = m;
      continue;
    }
    if (mode == kEvents) source.steps.push_back(k);
    source.matrices.push_back(m);
  }
  if (cursor.longLine != 0) {
    fault = common::LongLineWords(cursor.longLine);
    return false;
  }
  // A last line of blanks without its line end: a vector begun, none of its values there.
  if (cutEndWarns && !source.matrices.empty() && !source.more && !cursor.file.lineEnded && dos::Eof(cursor.file))
    common::NoteCutEnd(cursor, StepsRead(source));
  if (source.matrices.empty()) {
    fault = "holds fewer values than one matrix";
    return false;
  }
  return true;
}

}  // namespace covrun
