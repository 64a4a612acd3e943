// PHIQGEN's batch form: Phi and Q of a parameter file for a time increment,
// printed and saved as the screens list and save them.
#include "stmq/batch.h"

#include <cstdio>
#include <span>
#include <string_view>

#include "common/batch_output.h"
#include "common/command_line.h"
#include "common/exit_codes.h"
#include "common/procinput.h"
#include "common/readwarnings.h"
#include "platform/numtext.h"
#include "stmq/input.h"
#include "stmq/menu.h"
#include "stmq/process_noise.h"
#include "stmq/state.h"
#include "stmq/transition.h"

namespace stmq {

namespace {

constexpr std::string_view kProgram = "PHIQGEN";
// ReadModelMatrices takes F from cursor 0 and G from cursor 1, so the parameter file must name
// both, in that order.
constexpr int kDataFiles = 2;  // F, then G
constexpr common::OptionRule kOptions[] = {{"--dt", true}, {"--phi", true}, {"--q", true}};
// Same order as outputs in RunBatch: the two arrays go to OutputConflict together.
constexpr std::string_view kOutputOptions[] = {"--phi", "--q"};
constexpr const char* kNotFinite = "Result overflows: not a finite number";

// Hands the code back so that a caller can report a fault and leave in one return statement.
int Fail(const std::string& text, int code) {
  common::BatchSay(kProgram, text);
  return code;
}

// The blank line goes before a list, not after it, so whichever list is printed first starts the
// output without one; when Phi is not finite, that is Q's.
void PrintList(std::string_view title, const std::vector<common::IndexedValue>& elements, bool first) {
  if (!first) common::BatchPrint("");
  common::BatchPrint(title);
  for (const std::string& entry : common::BatchEntries(elements)) common::BatchPrint(entry);
}

// The end of the passes that P's screen warns of: the exact Q is used.
bool WarnedEnd(NoiseEnd end) {
  // kNotFinite is left out because RunBatch reports it as a fault, with its own message and exit
  // code.
  return end == NoiseEnd::kPassLimit || end == NoiseEnd::kTooLong || end == NoiseEnd::kDiverged;
}

}  // namespace

// Only the first argument decides; with none, or with a plain file name, main goes on to the
// screens.
bool IsBatchCommand(const std::vector<std::string>& args) {
  return !args.empty() && (args[0] == "--batch" || args[0] == "--help");
}

std::string BatchHelp() {
  return R"(PHIQGEN, the STM/Q processor of the ESTIMO suite.

  phiqgen RUN.PRM
      runs the parameter file on PHIQGEN's screens (ESTIMO's F1 starts it so).

  phiqgen --batch --dt T [--phi FILE] [--q FILE] RUN.PRM
      computes the state transition matrix Phi and the process noise covariance Q of the
      time increment T (seconds, the answer to TIME INCREMENT) as S and P do, without a
      terminal and drawing nothing, and prints on standard output both lists under the
      screens' titles (Phi by rows, Q's lower triangle by rows), each value in the 18 digits
      of the saved files.
      --dt T        the time increment (needed)
      --phi FILE    saves Phi as A does
      --q FILE      saves Q as B does
      A saved file is written beside its name and renamed over it once whole; a file of the
      run itself (its parameter file, F or G) is refused. The screens' warnings go to standard
      error as "PHIQGEN: warning: ..."; a result that is not a finite number is neither
      listed nor saved (exit code 1).

  phiqgen --help
      this text.

Results go to standard output, faults and warnings to standard error.
)" + common::exit_code::ExitCodeHelp({0, 1, 2, 3, 5, 101, 106, 130, 203});
}

// Checks what the command line alone can show, then fills the program-wide record pq in the order
// its users need: run parameters, data-file cursors, dt, F and G. Phi and Q are then computed into
// pq, and the lists and files are both built from there by the menu's element functions.
int RunBatch(const std::string& program, const std::vector<std::string>& args) {
  // A negative value means the run goes on; 0 or above is already the exit code.
  if (const int done = common::StartBatchForm(args, BatchHelp()); done >= 0) return done;
  common::CommandLine line;
  std::string fault;
  if (!common::ReadBatchOptions(args, kOptions, 1, "phiqgen", line)) return common::exit_code::kCannotServe;
  if (line.operands.empty())
    return Fail("no parameter file is named (phiqgen --help lists the forms).", common::exit_code::kCannotServe);
  if (!line.Has("--dt"))
    return Fail("--dt T is needed: PHIQGEN asks for the time increment.", common::exit_code::kCannotServe);
  double dt = 0.0;
  if (!num::DecimalToReal(line.Value("--dt"), dt))
    return Fail("--dt " + line.Value("--dt") + ": the time increment is a number (seconds).",
                common::exit_code::kCannotServe);
  // An empty name means that the result is listed but not saved; the loop at the end skips it.
  const std::string outputs[] = {line.Value("--phi"), line.Value("--q")};

  common::StartBatchRun(program, line.operands.front());
  ResetPhiqgen();
  // Set after the reset, so that the reset cannot undo it.
  pq.batch = true;
  common::ReadRunParameters(pq.run, kDataFiles);
  pq.n = pq.run.n;
  // The run's second dimension is r, the number of columns of G.
  pq.r = pq.run.second;
  common::OpenDataFiles(pq.run.names, pq.cursors);
  // Needs the names in pq.run, so it cannot come earlier; standing before the computation, it
  // refuses a name before anything is computed or written.
  if (fault = common::OutputConflict(outputs, kOutputOptions, common::RunFiles(pq.run)); !fault.empty())
    return Fail(fault + ".", common::exit_code::kCannotServe);
  pq.dt = dt;
  ReadModelMatrices();
  for (size_t k = 0; k < pq.cursors.size(); ++k)
    for (const std::string& warning : common::ReadWarningLines(pq.cursors[k], pq.run.names[k]))
      common::BatchSay(kProgram, "warning: " + warning);

  // S, then P, as the screens compute them.
  const SeriesOutcome series = ComputeTransitionMatrix(pq.n, pq.dt, pq.F, pq.phi);
  pq.phiComputed = true;
  pq.phiFinite = series.finite;
  const NoiseOutcome noise = ComputeProcessNoise(pq.n, pq.r, pq.dt, pq.F, pq.G, pq.q);
  pq.qComputed = true;
  // Q must pass both tests: the outcome reported by the computation and a scan of the stored lower
  // triangle, which reads pq.q and so has to follow it.
  pq.qFinite = noise.end != NoiseEnd::kNotFinite && NoiseFinite();
  if (pq.qFinite && noise.exact && WarnedEnd(noise.end))
    common::BatchSay(kProgram, "warning: " + NoiseEndText(noise.end, noise.passes));

  // Holds the first failure: a result that is not finite sets it, and a later write error replaces
  // it only while it is still kDone.
  int code = common::exit_code::kDone;
  bool first = true;
  if (pq.phiFinite) {
    PrintList(kPhiTitle, TransitionElements(), first);
    first = false;
  } else {
    common::BatchSay(kProgram, std::string(kPhiTitle) + ": " + kNotFinite + "; it is not saved.");
    code = common::exit_code::kRunStopped;
  }
  if (pq.qFinite) {
    PrintList(kQTitle, NoiseElements(), first);
  } else {
    common::BatchSay(kProgram, std::string(kQTitle) + ": " + kNotFinite + "; it is not saved.");
    code = common::exit_code::kRunStopped;
  }
  // Pushes the lists out before any file is written, so they are delivered ahead of the messages
  // about failed saves.
  std::fflush(stdout);

  // finite, files and outputs share one index: 0 is Phi, 1 is Q.
  const bool finite[] = {pq.phiFinite, pq.qFinite};
  const std::vector<std::string> files[] = {common::MatrixResultLines(TransitionFileHeader(), TransitionElements()),
                                            common::MatrixResultLines(NoiseFileHeader(), NoiseElements())};
  for (size_t k = 0; k < std::size(outputs); ++k) {
    if (outputs[k].empty() || !finite[k]) continue;
    if (const int rc = common::WriteBatchFile(outputs[k], files[k], fault); rc != dos::kOk) {
      common::BatchSay(kProgram, fault + ".");
      // A failed save does not end the loop, so Q is still written after Phi's file fails. If Phi
      // was not finite and Q's file then fails, the exit code stays kRunStopped.
      if (code == common::exit_code::kDone) code = rc;
    }
  }
  return code;
}

}  // namespace stmq
