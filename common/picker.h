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
// caller's text window. The mask is listed as given the first time.
void PickFile(PickerRecord& rec);

}  // namespace common
