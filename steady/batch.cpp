// STEADYX's batch form: the steady state of a parameter file, printed and
// stored as the screens list and store it.
#include "steady/batch.h"

#include <cstdio>
#include <span>
#include <string_view>

#include "common/batch_output.h"
#include "common/command_line.h"
#include "common/exit_codes.h"
#include "common/procinput.h"
#include "common/readwarnings.h"
#include "platform/numtext.h"
#include "steady/menu.h"
#include "steady/program.h"
#include "steady/state.h"

namespace steady {

namespace {

constexpr std::string_view kProgram = "STEADYX";

// The options, in the order of the lists (and of the outputs checked).
constexpr common::OptionRule kOptions[] = {{"--covariance", true}, {"--gain", true}, {"--roots", true}};
// Entry k names the option whose file is outputs[k] in RunBatch, and files[k] there holds its
// lines. The three arrays are matched by position alone, so a new or moved option has to change in
// all of them together.
constexpr std::string_view kOutputOptions[] = {"--covariance", "--gain", "--roots"};

// Reports on behalf of RunBatch and hands the code back, so that a refusal is a single return
// statement.
int Fail(const std::string& text, int code) {
  common::BatchSay(kProgram, text);
  return code;
}

// The blank line goes before a list rather than after it, so three lists give two separators and
// the output does not end in an empty line.
void PrintList(const char* title, const std::vector<std::string>& entries, bool first) {
  if (!first) common::BatchPrint("");
  common::BatchPrint(title);
  for (const std::string& entry : entries) common::BatchPrint(entry);
}

// The roots as R lists them, in the digits of their file.
std::vector<std::string> BatchRootEntries() {
  // Reads sx.roots from index 1 to sx.system.n, so ComputeFilterRoots must have filled it first.
  std::vector<std::string> entries;
  for (int i = 1; i <= sx.system.n; ++i)
    entries.push_back("[" + num::IntText(i, 2) + "]" + num::FileNumber(sx.roots[i].re) +
                      num::FileNumber(sx.roots[i].im));
  return entries;
}

}  // namespace

// Only the first argument decides: "--batch RUN.PRM" is taken, "RUN.PRM --batch" and an empty list
// are not.
bool IsBatchCommand(const std::vector<std::string>& args) {
  return !args.empty() && (args[0] == "--batch" || args[0] == "--help");
}

std::string BatchHelp() {
  return R"(STEADYX, the steady-state processor of the ESTIMO suite.

  steadyx RUN.PRM
      runs the parameter file on STEADYX's screens (ESTIMO's F2 starts it so).

  steadyx --batch [--covariance FILE] [--gain FILE] [--roots FILE] RUN.PRM
      solves the steady state as E, K and R do, without a terminal and drawing nothing, and
      prints on standard output the three lists under the screens' titles: the steady-state
      error covariance P+ (lower triangle, by rows), the Kalman gain K (by rows) and the roots
      of the filter (real and imaginary parts), each value in the 18 digits of the stored files.
      --covariance FILE  stores P+ as A does
      --gain FILE        stores K as B does
      --roots FILE       stores the roots as C does
      A stored file is written beside its name and renamed over it once whole; a file of the
      run itself (its parameter file, a data file) is refused. A model with no steady state
      says so and stores nothing (exit code 1).

  steadyx --help
      this text.

Results go to standard output, faults and warnings to standard error.
)" + common::exit_code::ExitCodeHelp({0, 1, 2, 3, 5, 101, 106, 130, 203});
}

int RunBatch(const std::string& program, const std::vector<std::string>& args) {
  // A result of 0 or more is already the exit code of a finished form; a negative one means the
  // run goes on.
  if (const int done = common::StartBatchForm(args, BatchHelp()); done >= 0) return done;
  common::CommandLine line;
  std::string fault;
  if (!common::ReadBatchOptions(args, kOptions, 1, "steadyx", line)) return common::exit_code::kCannotServe;
  if (line.operands.empty())
    return Fail("no parameter file is named (steadyx --help lists the forms).", common::exit_code::kCannotServe);
  const std::string outputs[] = {line.Value("--covariance"), line.Value("--gain"), line.Value("--roots")};

  common::StartBatchRun(program, line.operands.front());
  // Clears the shared sx before the steps below fill it, each using what the one before left
  // there: parameters, cursors, dimensions, matrices, solution, roots.
  ResetSteadyx();
  common::ReadRunParameters(sx.run, kDataFiles);
  common::OpenDataFiles(sx.run.names, sx.cursors);
  sx.system.n = sx.run.n;
  sx.system.m = sx.run.second;
  // Needs the file names from ReadRunParameters, but comes before the matrices are read and
  // solved, so a refused output name costs no computation and leaves nothing printed or stored.
  if (fault = common::OutputConflict(outputs, kOutputOptions, common::RunFiles(sx.run)); !fault.empty())
    return Fail(fault + ".", common::exit_code::kCannotServe);
  ReadSystemMatrices();
  for (size_t k = 0; k < sx.cursors.size(); ++k)
    for (const std::string& warning : common::ReadWarningLines(sx.cursors[k], sx.run.names[k]))
      common::BatchSay(kProgram, "warning: " + warning);

  // Leaves its outcome in sx.system; noSteadyState has to be tested before the gain, covariance or
  // roots are used.
  EnsureSolution();
  if (sx.system.noSteadyState)
    return Fail(std::string(SteadyFaultText(sx.system.fault)) + ": nothing is stored.", common::exit_code::kRunStopped);
  sx.computed = true;
  ComputeFilterRoots(sx.system, sx.roots);
  sx.rootsComputed = true;

  PrintList(kCovarianceTitle, common::BatchEntries(CovarianceElements()), true);
  PrintList(kGainTitle, common::BatchEntries(GainElements()), false);
  PrintList(kRootsTitle, BatchRootEntries(), false);
  // Empties the stdout buffer before the files are written, so the lists are already out when a
  // write fault is reported.
  std::fflush(stdout);

  const std::vector<std::string> files[] = {common::MatrixResultLines(CovarianceFileHeader(), CovarianceElements()),
                                            common::MatrixResultLines(GainFileHeader(), GainElements()),
                                            RootFileLines()};
  // Keeps the first failure while the loop still tries the remaining files: if the writes return
  // 5, kOk and 3, the second file is stored and the result is 5.
  int code = common::exit_code::kDone;
  for (size_t k = 0; k < std::size(outputs); ++k) {
    // An option that was not given leaves its name empty, and its list is then printed but not
    // stored.
    if (outputs[k].empty()) continue;
    if (const int rc = common::WriteBatchFile(outputs[k], files[k], fault); rc != dos::kOk) {
      common::BatchSay(kProgram, fault + ".");
      if (code == common::exit_code::kDone) code = rc;
    }
  }
  return code;
}

}  // namespace steady
