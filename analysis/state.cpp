/*
 * Holds the program's one shared record and returns it to its start values, dealing with the
 * output file first and the plain fields after it.
 */
#include "analysis/state.h"

namespace analysis {

Analyx ax;

namespace {

// Both picker records, in the suite's picker colours.
void FillPicker(common::PickerRecord& rec, int left, int top, int right, int bottom) {
  // Starting from a fresh record keeps fields not set below from carrying over an earlier run's
  // values.
  rec = common::PickerRecord{};
  rec.left = left;
  rec.top = top;
  rec.right = right;
  rec.bottom = bottom;
  common::SetPickerColours(rec);
}

}  // namespace

void ResetAnalyx() {
  dos::DiscardReplacement(ax.output);  // an unfinished result file is dropped
  if (ax.output.f != nullptr) dos::Close(ax.output);
  // Fields are reset one by one, so a field keeps its value unless it is named here.
  ax.outputName.clear();
  ax.outputExisted = false;
  ax.outputErrno = 0;
  ax.inputFileName.clear();
  ax.inputUsable = false;
  ax.quit = false;
  ax.chosenFunction = kFourier;
  ax.programDirectory.clear();
  FillPicker(ax.inputPicker, 1, 20, 80, 25);
  FillPicker(ax.graphPicker, 31, 7, 75, 14);
  ax.outputOpen = false;
  ax.squareRoot = false;
  ax.jumpLines = ax.headerLines = ax.skipLines = 0;
  ax.linesToRead = -1;
  ax.columns = 0;
  ax.firstColumn = 1;
  ax.secondColumn = 0;
  ax.autoTimeMark = true;
  ax.n = 0;
  // Clears all 1025 entries, whatever n was, so no longer earlier series shows through.
  ax.x.fill(0.0L);
  ax.y.fill(0.0L);
  ax.k = 0;
  ax.peak = 0.0L;
  ax.magnitude.fill(0.0L);
  ax.fRe.fill(0.0L);
  ax.fIm.fill(0.0L);
  ax.dt = 0.0;
  ax.lags = 0;
  ax.scale = 0.0;
  ax.z.fill(0.0L);
  ax.count = 0;
  ax.meanSquare = 0.0;
  ax.abort = false;
}

}  // namespace analysis
