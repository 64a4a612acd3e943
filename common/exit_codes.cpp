// The suite's exit code table and its help lines.
#include "common/exit_codes.h"

#include "platform/numtext.h"

namespace common::exit_code {

namespace {

// Rows are found by their code, never by their place, so the order here matters only to readers of
// ExitCodeTable, who are promised ascending numbers. A code added to the header without a row here
// drops out of the help without a message.
constexpr ExitCodeLine kTable[] = {
    {kDone, "done"},
    {kRunStopped, "a run that stopped (the message says where; what was computed is printed and written), "
                  "a model without a steady state, a result that is not a finite number"},
    {kFileNotFound, "a file that is missing"},
    {kPathNotFound, "a folder that is not there, or a name longer than its line"},
    {kAccessDenied, "a file that may not be read or written"},
    {kWriteFailed, "a file that could not be written (an old file of its name is kept as it was)"},
    {kCannotServe, "a parameter file, data file or command line that cannot serve"},
    {kInterrupted, "ended by Ctrl-C (by another signal: 128 + its number); a file being written is dropped"},
    {kOutOfMemory, "the memory ran out (the terminal restored, a file being written dropped)"},
};

}  // namespace

// The view stays valid for the whole run, since the table is a constant with static storage.
std::span<const ExitCodeLine> ExitCodeTable() { return kTable; }

std::string ExitCodeHelp(std::initializer_list<int> codes) {
  std::string text = "Exit codes:\n";
  // Lines follow the order of the codes given, not the table's; a code given twice is printed
  // twice.
  for (const int code : codes)
    for (const ExitCodeLine& line : kTable)
      if (line.code == code) text += "  " + num::IntText(code, 3) + "  " + std::string(line.meaning) + "\n";
  return text;
}

}  // namespace common::exit_code
