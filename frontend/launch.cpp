// The table of programs and their start, and the report of a program that
// could not start or ended with a fault.
#include "frontend/launch.h"

#include <csignal>
#include <cstring>
#include <string>

#include "common/screen.h"
#include "common/modes.h"
#include "frontend/state.h"
#include "frontend/status_band.h"
#include "platform/console.h"
#include "platform/dosfs.h"
#include "platform/process.h"

namespace frontend {

namespace {

// Exit code of a suite program that Ctrl-C ended (128 + SIGINT).
constexpr int kInterruptedCode = 130;

// The DOS error numbers the programs end with after an unusable file.
bool IsIoErrorNumber(int code) {
  switch (code) {
    case dos::kFileNotFound:
    case dos::kPathNotFound:
    case dos::kAccessDenied:
    case dos::kDiskRead:
    case dos::kDiskWrite:
    case dos::kFileNotOpen:
    case dos::kInvalidNumber:
    case dos::kHeapOverflow: return true;
    default: return false;
  }
}

// What the band says of a start: empty when the program ran and ended
// normally.
std::string StartReport(const std::string& program, const std::string& file, int rc) {
  if (rc == dos::kFileNotFound) return "The program " + file + " is not found";
  if (rc != 0) return "The program " + file + " could not be started";
  const proc::ChildEnd end = proc::LastChildEnd();
  if (end.signalled) {
    if (end.code == SIGINT) return program + " was interrupted";
    const char* what = strsignal(end.code);
    return program + " ended by signal " + std::to_string(end.code) +
           (what != nullptr ? std::string(": ") + what : std::string());
  }
  if (end.code == 0) return {};
  if (end.code == kInterruptedCode) return program + " was interrupted";
  std::string text = program + " ended with error " + std::to_string(end.code);
  if (IsIoErrorNumber(end.code)) text += ": " + std::string(dos::ErrorText(end.code));
  return text;
}

}  // namespace

int LaunchProgram(int mode, std::string_view tail) {
  const std::string program(common::ProcessorName(mode));
  const std::string file = program + ".EXE";
  int rc = 2;
  // The interrupt-vector swap around the start belongs to the old machine;
  // proc::Exec hands the terminal over instead.
  if (!program.empty()) rc = proc::Exec(fe.programDirectory + file, tail);
  // A program that could not start, or that ended with a fault, says so in
  // the band: its own one-line report was lost behind the menu screen.
  if (const std::string report = StartReport(program, file, rc); !report.empty()) {
    ShowCheckingData();
    con::ClrScr();
    con::Write(report);
    common::PauseOrKey(5);
    ClearStatusArea();
  }
  if (mode == common::kAnalysisUtility) {
    fe.mode = fe.previousMode;
    ClearStatusArea();
  }
  return rc;
}

}  // namespace frontend
