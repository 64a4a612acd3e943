// What the graphing function takes from the program that runs it, through
// this record alone: the name of file 1 (the functions menu's input file),
// the picker record that a name holding "*" opens, and the data reader's
// dialogue that asks the line questions of each file opened (with the
// square-root question). The program fills graph.input before it calls
// ShowGraph with the data graph's kind; graphing itself knows nothing else
// of the program.
#pragma once

#include <string>

#include "common/picker.h"

namespace graphing {

// The answers of the data reader's dialogue for one file, as the reading
// takes them: the lines before the first data line (header and skip lines),
// the columns of a data line, the lines dropped after each data line, the
// square-root choice and the data lines to read (negative: all).
struct LineAnswers {
  int skipLines = 0;
  int columnCount = 0;
  int jumpLines = 0;
  bool squareRoot = false;
  long linesToRead = -1;
};

struct SetupInput {
  std::string firstFile;
  common::PickerRecord* picker = nullptr;
  // The dialogue on the file of that name; false when the user left it with
  // Escape (or it could not read the file), and then no answer is taken.
  bool (*askLines)(const std::string& name, LineAnswers& answers) = nullptr;
};

}  // namespace graphing
