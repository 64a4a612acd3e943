// ESTIMO's check form: the data checks of a parameter file, without screens.
#include "frontend/batch.h"

#include <cstdio>
#include <span>
#include <string_view>

#include "common/batch_output.h"
#include "common/command_line.h"
#include "common/exit_codes.h"
#include "common/limits.h"
#include "common/modes.h"
#include "common/screen.h"
#include "frontend/checks.h"
#include "frontend/front_end.h"
#include "frontend/param_file.h"
#include "frontend/state.h"
#include "platform/dosfs.h"

namespace frontend {

namespace {

// Runs the menu's data checks from the command line and turns their outcome into one line of text
// and an exit code. RunBatch settles help and option faults first, then RunCheck loads the
// parameter file into the shared record fe and calls the checks, which leave their messages in
// fe.checkLines. Faults go out through Fail, a pass through BatchPrint.
constexpr std::string_view kProgram = "ESTIMO";

int Fail(const std::string& text, int code) {
  common::BatchSay(kProgram, text);
  return code;
}

// A check's message without the indent of the status window.
std::string Unindented(const std::string& text) {
  const size_t start = text.find_first_not_of(' ');
  return start == std::string::npos ? std::string() : text.substr(start);
}

int RunCheck(const std::string& name) {
  dos::TextFile file;
  // The DOS error itself becomes the exit code, unlike the faults of content below.
  if (const int rc = dos::OpenRead(file, name); rc != dos::kOk)
    return Fail(dos::FullPath(name) + ": " + std::string(dos::ErrorText(rc)) + ".", rc);
  const std::string first = dos::ReadLine(file, common::kMaxLineLength);
  dos::Close(file);
  const int mode = common::FindModeType(first);
  if (!common::IsModeType(mode) || mode == common::kAnalysisUtility)
    return Fail(name + ": line 1 names no mode type (COVARIANCE ... STMQCOMPUTE).", common::exit_code::kCannotServe);

  InitFrontEnd();
  // Must be set before the checks run: with it they collect messages and skip the overwrite
  // question instead of writing to a window and waiting for a key.
  fe.batch = true;
  fe.mode = mode;
  fe.parameterFileName = name;
  LoadParameterFile(name, mode, fe.slotNames, fe.n, fe.m);
  // CheckDimensions works on the sizes that CheckFiles stored from the headers, so it runs only
  // when the files have passed.
  const bool passed = CheckFiles(fe.slotNames, mode) && CheckDimensions(mode);
  if (!passed) {
    // The last line is the fault: after a dimension error the list still begins with "All Files
    // OK", and a limit message replaces "Dimensions Checked".
    const std::string message = fe.checkLines.empty() ? std::string("a check failed") : fe.checkLines.back();
    return Fail(name + ": " + Unindented(message) + ".", common::exit_code::kCannotServe);
  }
  common::BatchPrint(name + ": " + common::StripSpaces(std::string(common::ModeTypeName(mode))) + ", n = " +
                     std::to_string(fe.n) + ", m = " + std::to_string(fe.m) + ": All Files OK, Dimensions Checked");
  std::fflush(stdout);
  return common::exit_code::kDone;
}

}  // namespace

bool IsBatchCommand(const std::vector<std::string>& args) {
  return !args.empty() && (args[0] == "--check" || args[0] == "--help");
}

std::string BatchHelp() {
  return R"(ESTIMO, the front end of the ESTIMO suite.

  estimo
      the functions menu and the parameters menu on the terminal.

  estimo --check RUN.PRM
      runs the data checks of the parameter file's mode type (line 1) as Ctrl-Enter runs
      them, without a terminal: the names and files of its parameters, their headers, the
      dimensions and the limits. All pass: one line on standard output (the mode type, n
      and m) and exit code 0. Otherwise the check's message with the file it names goes to
      standard error (exit code 106). Outputs that exist already are no fault; nothing is
      asked or written.

  estimo --help
      this text.

The processors have batch forms too: steadyx --help, phiqgen --help, analyx --help,
covrun --help.

)" + common::exit_code::ExitCodeHelp({0, 2, 3, 5, 106, 203});
}

int RunBatch(const std::vector<std::string>& args) {
  // A negative result means the form is not finished yet; 0 or more is already the exit code.
  if (const int done = common::StartBatchForm(args, BatchHelp()); done >= 0) return done;
  common::CommandLine line;
  if (!common::ReadBatchOptions(args, {}, 1, "estimo", line)) return common::exit_code::kCannotServe;
  // Tested here so that front() below has an operand to return.
  if (line.operands.empty())
    return Fail("no parameter file is named (estimo --help lists the forms).", common::exit_code::kCannotServe);
  return RunCheck(line.operands.front());
}

}  // namespace frontend
