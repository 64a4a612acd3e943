// Shapes, headers and the reading of a slot's data file.
#include "covrun/slot_files.h"

#include "common/readwarnings.h"
#include "common/limits.h"
#include "common/modes.h"
#include "covrun/state.h"
#include "platform/dosfs.h"
#include "platform/numtext.h"

namespace covrun {

namespace {

// The size a data file's header line gives, read as the front end reads it:
// "[" rows ":" columns "]", the text after a second ":" being a title; the
// vectors z and x0 may give "[" rows "]". kNone when no size stands there,
// kTooLarge (large holding its digits) when a size has more digits than any
// size can.
common::HeaderNumber HeaderSize(int slot, const std::string& header, int& rows, int& cols, std::string& large) {
  const size_t open = header.find('['), close = header.find(']');
  // Only the first bracket of each kind is looked at, so a ']' standing ahead of the first '['
  // counts as no size.
  if (open == std::string::npos || close == std::string::npos || close < open) return common::HeaderNumber::kNone;
  const std::string inside = header.substr(open + 1, close - open - 1);
  const size_t colon = inside.find(':');
  if (colon == std::string::npos && !common::VectorSlots().Has(slot)) return common::HeaderNumber::kNone;
  // The second part is everything after the first colon, so a title goes along with the columns:
  // "[2:1:POS]" splits into "2" and "1:POS".
  const std::vector<std::string> parts =
      colon == std::string::npos ? std::vector<std::string>{inside}
                                 : std::vector<std::string>{inside.substr(0, colon), inside.substr(colon + 1)};
  // The 1 stays as the column count when a vector's header gives rows alone, so "[3]" means 3 by
  // 1.
  long values[2] = {0, 1};
  for (size_t k = 0; k < parts.size(); ++k) {
    const common::HeaderNumber read = common::ReadHeaderNumber(parts[k], values[k]);
    if (read == common::HeaderNumber::kNone) return read;
    if (read == common::HeaderNumber::kTooLarge) {
      large = parts[k].substr(parts[k].find_first_not_of(" +"));
      return read;
    }
  }
  // The caller's rows and cols are set only here, once both numbers have been read whole; on the
  // other results they keep their old values.
  rows = static_cast<int>(values[0]);
  cols = static_cast<int>(values[1]);
  return common::HeaderNumber::kWhole;
}

// A size too large for any run, as its digits stand (the first 20 of more).
std::string TooLargeFault(const std::string& name, const std::string& digits, const SlotShape& shape) {
  constexpr size_t kShown = 20;
  const std::string shown = digits.size() > kShown ? digits.substr(0, kShown) + "..." : digits;
  return "File " + name + ": its header gives a size of " + shown + ", above the largest, " +
         std::to_string(common::kMaxDimension) + "; the run needs " + SizeText(shape.rows, shape.cols);
}

}  // namespace

// The symmetric flag decides how many values ReadOne takes from the file: a symmetric 3 by 3
// matrix is given by the 6 values of its lower triangle, a full one by 9.
SlotShape ShapeOfSlot(int mode, int slot, int n, int m) {
  switch (slot) {
    case kSlotPhi: return {n, n, false};
    case kSlotQ: return {n, n, true};
    case kSlotH: return {m, n, false};
    case kSlotR: return {m, m, true};
    // With n = 4 and m = 2 this slot is [4:2] in the suboptimal mode and [2:1] in the others.
    case kSlotMeasurements: return mode == common::kSuboptimal ? SlotShape{n, m, false} : SlotShape{m, 1, false};
    case kSlotInitialState: return {n, 1, false};
    default: return {n, n, true};  // P0
  }
}

std::string SizeText(int rows, int cols) { return "[" + std::to_string(rows) + ":" + std::to_string(cols) + "]"; }

int EntryModeOf(char letter) {
  switch (letter) {
    case 'F': case 'f': return kSequence;
    case 'E': case 'e': return kEvents;
    default: return kConstant;
  }
}

std::string HeaderFault(const std::string& name, int slot, const std::string& header, const SlotShape& shape) {
  int rows = 0, cols = 0;
  std::string large;
  switch (HeaderSize(slot, header, rows, cols, large)) {
    case common::HeaderNumber::kNone:
      return "File " + name + ": its first line gives no size " + SizeText(shape.rows, shape.cols);
    case common::HeaderNumber::kTooLarge:
      return TooLargeFault(name, large, shape);
    case common::HeaderNumber::kWhole:
      break;
  }
  // Tested ahead of the comparison with the shape, so that an oversized header is told the limit
  // and not just a mismatch. Rows come first: "[30:40]" reports 30.
  for (int size : {rows, cols})
    if (size > common::kMaxDimension) return TooLargeFault(name, std::to_string(size), shape);
  if (rows != shape.rows || cols != shape.cols)
    return "File " + name + ": its header gives the size " + SizeText(rows, cols) + ", the run needs " +
           SizeText(shape.rows, shape.cols);
  return {};
}

bool ReadSlotFile(const std::string& name, int slot, int entry, const SlotShape& shape, long steps,
                  MatrixSource& source, std::string& fault, int* openError,
                  std::vector<std::vector<std::string>>* warnings) {
  common::DataCursor cursor;
  // Nothing is open yet on this return, so there is no file to close, and source and warnings are
  // left as they came.
  if (const int rc = dos::OpenRead(cursor.file, name); rc != dos::kOk) {
    if (openError != nullptr) *openError = rc;
    fault = "File " + dos::FullPath(name) + " cannot be opened (" + std::string(dos::ErrorText(rc)) + ")";
    return false;
  }
  std::string header;
  // The header is read straight from the file, not through the cursor, so its line is counted by
  // hand before the data values follow.
  cursor.line = 1;
  fault = common::ReadDataLine(cursor.file, header) ? HeaderFault(name, slot, header, shape)
                                                    : "File " + name + ": " + common::LongLineWords(1);
  std::string why;
  // A header fault skips ReadSource, which leaves source untouched; a failure inside ReadSource
  // can leave it partly filled, so source is to be used only after true.
  const bool read = fault.empty() && ReadSource(cursor, entry, shape.rows, shape.cols, shape.symmetric, steps, source, why);
  // An empty fault here means the header passed, so the reason is in why, which does not name the
  // file.
  if (fault.empty() && !read) fault = "File " + name + ": " + why;
  if (read && warnings != nullptr) {
    if (std::vector<std::string> lines = common::ReadWarningLines(cursor, name); !lines.empty())
      warnings->push_back(std::move(lines));
  }
  // Every path after a successful open comes through here, failed reads included, so an early
  // return added above would leave the file open.
  dos::Close(cursor.file);
  return read;
}

}  // namespace covrun
