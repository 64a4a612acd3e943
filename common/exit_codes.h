// The exit codes of the whole suite, one table: the same fault ends every
// program with the same code, the screens' run-time error report and the
// batch forms alike. The file faults carry the DOS error numbers of the file
// layer (platform/dosfs.h). Each program's --help shows its part of the
// table (ExitCodeHelp); docs/files.md shows the whole.
//
// Pure data and text: any thread may call these.
#pragma once

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

#include "platform/dosfs.h"
#include "platform/memory_fault.h"

namespace common::exit_code {

constexpr int kDone = 0;                             // the work is done
constexpr int kRunStopped = 1;                       // a run that stopped, no steady state, no screen for graphics
constexpr int kFileNotFound = dos::kFileNotFound;    // 2: a file that is missing
constexpr int kPathNotFound = dos::kPathNotFound;    // 3: a folder not found, a name longer than its line
constexpr int kAccessDenied = dos::kAccessDenied;    // 5: a file that may not be read or written
constexpr int kWriteFailed = dos::kDiskWrite;        // 101: a file that could not be written
constexpr int kCannotServe = dos::kInvalidNumber;    // 106: a file or command line that cannot serve
constexpr int kInterrupted = 130;                    // Ctrl-C or a signal that ends the program
constexpr int kOutOfMemory = proc::kOutOfMemoryCode;  // 203: the memory ran out

struct ExitCodeLine {
  int code;
  std::string_view meaning;
};

// Every code with its meaning, in the order of their numbers.
std::span<const ExitCodeLine> ExitCodeTable();

// The help's lines of the codes given (each "  <code>  <meaning>", the code
// right-aligned in 3 columns), under the line "Exit codes:"; a code not in the
// table is left out.
std::string ExitCodeHelp(std::initializer_list<int> codes);

}  // namespace common::exit_code
