// The file picker: a directory browser in a text window. The caller owns a
// picker record per place of use; PickFile reads and rewrites it.
#pragma once

#include <string>

namespace common {

struct PickerRecord {
  std::string mask;  // directory and pattern to list; on return the directory
                     // of the chosen file (full path form, final backslash)
  int left = 1, top = 1, right = 80, bottom = 25;
  int listBackground = 0, listColour = 7;
  int headerBackground = 0, headerColour = 7;
  int markBackground = 7, markColour = 0;
  std::string chosen;  // on return: the chosen name as listed, or empty
};

// Runs the browser until a file is chosen (Enter) or Escape; restores the
// caller's text window. The mask is listed as given the first time. Names
// stand right-aligned in 14-column cells with a blank before each (a name
// of more than 13 characters is cut to 12 and "~"); a host name shows each
// character as its code page 437 symbol, a control character or one outside
// the code page as a small square; chosen holds the host name, by which the
// file opens. Memory that runs out ends a listing with the entries read.
void PickFile(PickerRecord& rec);

// The colours every picker of the suite uses: list white on green, header
// yellow on red, mark black on white (shown as light grey).
void SetPickerColours(PickerRecord& rec);

}  // namespace common
