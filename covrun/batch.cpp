// The batch forms of COVRUN: the run or ensemble of a parameter file, and
// the combination of partial ensembles.
#include "covrun/batch.h"

#include <cstdio>
#include <cstdlib>
#include <span>

#include "common/batch_output.h"
#include "common/command_line.h"
#include "common/exit_codes.h"
#include "common/readwarnings.h"
#include "covrun/ensemble_file.h"
#include "covrun/ensemble_run.h"
#include "covrun/ensemble_summary.h"
#include "covrun/input.h"
#include "covrun/menu.h"
#include "covrun/outputs.h"
#include "covrun/run.h"
#include "covrun/state.h"
#include "platform/dosfs.h"
#include "platform/numtext.h"

namespace covrun {

namespace {

// A line of the summary on standard output is never broken.
constexpr size_t kWholeLine = 1000;
constexpr int kRunStopped = common::exit_code::kRunStopped;

// What the command line asks.
struct BatchCommand {
  // A negative steps in here means that --steps was not given; Whole never yields one.
  BatchAnswers answers;
  long runs = 0;  // 0: no ensemble
  std::string truth, ensemble, parameterFile;
  bool partial = false;
};

void Say(const std::string& text) { common::BatchSay("COVRUN", text); }

// Says the text and hands the code back, so a caller can report and leave in one return statement.
int Fail(const std::string& text, int code) {
  Say(text);
  return code;
}

void Print(const std::string& cp437Text) { common::BatchPrint(cp437Text); }

// Reads through ReadSeed, so the text obeys the same rules as a seed. The bound is tested before
// the cast, so no value is cut by the narrower long; on failure value keeps what it held. Zero
// passes: callers that need 1 or more test for it themselves.
bool Whole(const std::string& text, long& value) {
  uint64_t v = 0;
  if (!ReadSeed(text, v) || v > static_cast<uint64_t>(kMaxRuns) * 1000) return false;
  value = static_cast<long>(v);
  return true;
}

// The options of the batch form and of --combine.
constexpr common::OptionRule kBatchOptions[] = {
    {"--steps", true}, {"--seed", true}, {"--runs", true}, {"--truth", true}, {"--ensemble", true}, {"--partial", false},
};
constexpr common::OptionRule kCombineOptions[] = {{"--partial", false}};
// The largest size_t, given as the operand limit where the batch form gives 1.
constexpr size_t kAnyOperands = static_cast<size_t>(-1);

// False with the reason when the command line cannot serve.
bool ParseBatch(const std::vector<std::string>& args, BatchCommand& c, std::string& fault) {
  c.answers.active = true;
  common::CommandLine line;
  // The first argument, the form's own name, is skipped. This needs a non-empty args, which
  // RunBatch has made sure of.
  if (!common::ReadCommandLine(std::span(args).subspan(1), kBatchOptions, 1, "covrun", line, fault)) return false;
  // Steps of 0 get through here; RunEnsembleBatch refuses them once the largest count is known.
  if (line.Has("--steps") && !Whole(line.Value("--steps"), c.answers.steps)) {
    fault = "--steps " + line.Value("--steps") + ": the number of steps is a whole number";
    return false;
  }
  if (line.Has("--seed")) {
    if (!ReadSeed(line.Value("--seed"), c.answers.seed)) {
      fault = "--seed " + line.Value("--seed") + ": a seed is a whole number from 0 to 18446744073709551615";
      return false;
    }
    // Kept apart from the value because 0 is a seed like any other: --seed 0 leaves seed at 0 but
    // seedGiven true.
    c.answers.seedGiven = true;
  }
  // Whole stores into c.runs before the range is compared, so the order of the tests matters. With
  // --runs 1 it stores 1, which is below the minimum of 2, and the command is refused. As --runs 0
  // is refused too, a 0 in c.runs after this point can only mean that no ensemble was asked for.
  if (line.Has("--runs") && (!Whole(line.Value("--runs"), c.runs) || c.runs < kMinRuns || c.runs > kMaxRuns)) {
    fault = "--runs " + line.Value("--runs") + ": the number of runs is a whole number from " +
            std::to_string(kMinRuns) + " to " + std::to_string(kMaxRuns);
    return false;
  }
  c.truth = line.Value("--truth");
  c.ensemble = line.Value("--ensemble");
  c.partial = line.Has("--partial");
  if (line.operands.empty()) {
    fault = "no parameter file is named (covrun --help lists the forms)";
    return false;
  }
  c.parameterFile = line.operands.front();
  // Asks whether the options were given, not whether their texts are empty, so --truth T.PRM
  // without --runs is refused instead of being silently ignored.
  if (c.runs == 0 && (line.Has("--truth") || line.Has("--ensemble") || c.partial)) {
    fault = "--truth, --ensemble and --partial belong to an ensemble: give --runs K";
    return false;
  }
  if (c.partial && !line.Has("--ensemble")) {
    fault = "--partial is the form of the ensemble history: give --ensemble FILE";
    return false;
  }
  // Set last, when runs is known to be 0 or within its limits.
  c.answers.ensemble = c.runs > 0;
  return true;
}

void PrintReadWarnings() {
  for (const common::DataCursor& cursor : cv.cursors)
    for (const std::string& line : common::ReadWarningLines(cursor, cursor.file.name)) Say("warning: " + line);
}

// A blank line goes between two lists, not before the first or after the last. The flush sends the
// lists out before EndCode says anything about the run.
void PrintLists() {
  bool first = true;
  for (const ResultList& list : ResultLists()) {
    if (!first) Print("");
    first = false;
    Print(list.title);
    for (const std::string& entry : common::BatchEntries(list.elements)) Print(entry);
  }
  std::fflush(stdout);
}

void PrintSummary(const EnsembleResult& result) {
  // An ensemble that completed no step has nothing to summarise; EndCode then says so.
  if (result.steps <= 0) return;
  Print(SummaryTitle(result));
  for (const std::string& line : SummaryLines(SummariseEnsemble(result), kWholeLine)) Print(line);
  std::fflush(stdout);
}

// The end of a run or ensemble: what stopped it, what could not be written.
int EndCode(const std::string& stopped, bool any, const History* history) {
  // Each failure is said, but one code is returned: a stopped run outranks a file that could not
  // be written. A run that stops and also loses an output gives kRunStopped; kDiskWrite is
  // returned only when the run itself reached its end.
  int code = 0;
  if (!stopped.empty()) {
    Say(stopped + (any ? "; what was computed up to there is printed and written" : "; no step was completed"));
    code = kRunStopped;
  }
  std::vector<std::string> failures = OutputFailures();
  if (history != nullptr && !HistoryFailure(*history).empty()) failures.push_back(HistoryFailure(*history));
  for (const std::string& failure : failures) Say(failure);
  if (code == 0 && !failures.empty()) code = dos::kDiskWrite;
  return code;
}

int RunOne() {
  std::string fault;
  // The second call is made only if the first succeeds, so fault holds the reason of the one that
  // failed.
  if (!AskRunLength(fault) || !ReadStepSources(fault)) return Fail(fault + ". The run does not start.", dos::kInvalidNumber);
  // Conflicts are looked for before CreateOutputs, so a refused run has not yet created its
  // outputs.
  if (fault = OutputConflict(); !fault.empty()) return Fail(fault + ". The run does not start.", dos::kInvalidNumber);
  int code = 0;
  if (!CreateOutputs(fault, &code)) return Fail(fault + ". The run does not start.", code);
  PrintReadWarnings();
  // Returns nothing: how the run ended is read afterwards from cv.fault and cv.completed. The
  // lists are printed even after a stop.
  RunAnalysis();
  PrintLists();
  return EndCode(cv.fault, cv.completed > 0, nullptr);
}

int RunEnsembleBatch(const BatchCommand& c) {
  PrintReadWarnings();
  // Tested apart from the range below so that a missing --steps gets its own message.
  if (c.answers.steps < 0) return Fail("--steps N is needed: an ensemble asks for its number of steps.", dos::kInvalidNumber);
  // The limit depends on the run just read, so it cannot be tested while the command line is
  // parsed. When it is below kMaxSteps, the message names the run's memory as the cause.
  const long largest = LargestEnsembleStepsOfRun();
  if (c.answers.steps < 1 || c.answers.steps > largest)
    return Fail("--steps " + std::to_string(c.answers.steps) + ": the number of steps is a whole number from 1 to " +
                    std::to_string(largest) + (largest < kMaxSteps ? " (the run's memory)." : "."),
                dos::kInvalidNumber);
  EnsembleRequest request;
  request.runs = c.runs;
  request.steps = c.answers.steps;
  request.firstSeed = c.answers.seed;
  request.truthFile = c.truth;
  request.historyFile = c.ensemble;
  request.partial = c.partial;
  EnsembleInputs inputs;
  std::string fault;
  int code = 0;
  if (!PrepareEnsemble(request, inputs, fault, code)) return Fail(fault + ". The ensemble does not start.", code);
  for (const std::vector<std::string>& warning : inputs.warnings)
    for (const std::string& line : warning) Say("warning: " + line);
  // Needs the inputs that PrepareEnsemble filled, and must come before CreateHistory so that a
  // conflict ends the command with no history begun.
  if (fault = EnsembleOutputConflict(request, inputs); !fault.empty())
    return Fail(fault + ". The ensemble does not start.", dos::kInvalidNumber);
  History h;
  // The history is created before the ensemble is computed, so a name that cannot be created is
  // reported at once and not after a long run.
  if (const int rc = CreateHistory(h, request.historyFile); rc != dos::kOk)
    return Fail("The file " + dos::FullPath(request.historyFile) + " cannot be created (" + CreationFailure(h, rc) +
                    "). The ensemble does not start.",
                rc);
  const EnsembleResult result = RunEnsembleOfRun(request, inputs);
  // Written whether or not the ensemble stopped early; the header is built from the result as well
  // as the request, so it has to wait for the run. The history is closed before EndCode asks it
  // for a failure.
  WriteEnsembleHistory(h, EnsembleHeaderOf(request, result), result);
  CloseHistory(h);
  PrintSummary(result);
  return EndCode(result.fault, result.steps > 0, &h);
}

int RunParameterFile(const std::string& program, const BatchCommand& c) {
  common::StartBatchRun(program, c.parameterFile);
  // The order is binding: clearing cv would wipe answers stored earlier, so they go in after it
  // and before the parameters are read.
  cv = Covrun{};
  cv.batch = c.answers;
  ReadCovrunParameters();
  const bool monteCarlo = common::IsMonteCarloType(cv.mode);
  // The mode type is known only after the parameter file is read, so this check cannot stand in
  // ParseBatch.
  if (c.runs > 0 && !monteCarlo)
    return Fail("--runs: an ensemble belongs to the Monte Carlo types (MONTECARLO, MONTE_SMOOTH, MONTE_SCHMIDT).",
                dos::kInvalidNumber);
  std::string fault;
  if (!ReadFixedSources(fault)) return Fail(fault + ". The run does not start.", dos::kInvalidNumber);
  return c.runs > 0 ? RunEnsembleBatch(c) : RunOne();
}

int RunCombine(const std::vector<std::string>& args) {
  common::CommandLine line;
  std::string reading;
  if (!common::ReadCommandLine(std::span(args).subspan(1), kCombineOptions, kAnyOperands, "covrun", line, reading))
    return Fail(reading + ".", common::exit_code::kCannotServe);
  std::vector<std::string> names = line.operands;
  const bool partial = line.Has("--partial");
  // The first operand is the output and the rest are parts, so OUT PART1 is the least that serves.
  if (names.size() < 2) return Fail("--combine needs the output and at least one partial ensemble history.", dos::kInvalidNumber);
  const std::string out = names.front();
  names.erase(names.begin());
  std::vector<EnsembleFileHeader> headers(names.size());
  std::vector<EnsembleResult> parts(names.size());
  // Each part is read and compared with the output before CreateHistory is reached, so naming a
  // part as the output ends the command while that part is still untouched.
  for (size_t j = 0; j < names.size(); ++j) {
    std::string fault;
    int openError = 0;
    if (!ReadEnsembleHistory(names[j], headers[j], parts[j], fault, openError))
      return Fail(fault + ".", openError != 0 ? openError : dos::kInvalidNumber);
    if (dos::SameHostFile(out, names[j]))
      return Fail("The output " + out + " names the same file as the part " + names[j] + ": nothing is combined.",
                  dos::kInvalidNumber);
  }
  EnsembleFileHeader header;
  EnsembleResult result;
  std::string fault;
  if (!CombineEnsembles(names, headers, parts, header, result, fault)) return Fail(fault + ".", dos::kInvalidNumber);
  // Set after CombineEnsembles has filled the header: the form of the output follows this
  // command's --partial, not the form of the parts.
  header.partial = partial;
  History h;
  if (const int rc = CreateHistory(h, out); rc != dos::kOk)
    return Fail("The file " + dos::FullPath(out) + " cannot be created (" + CreationFailure(h, rc) + ").", rc);
  WriteEnsembleHistory(h, header, result);
  CloseHistory(h);
  PrintSummary(result);
  // Asked after the close. The summary has already been printed by then, and the exit code is the
  // one the history recorded, where EndCode would give kDiskWrite.
  if (const std::string failure = HistoryFailure(h); !failure.empty()) return Fail(failure + ".", h.failure);
  return 0;
}

}  // namespace

// Only the first argument decides: "RUN.PRM --batch" is not a batch command, nor is an empty
// command line.
bool IsBatchCommand(const std::vector<std::string>& args) {
  return !args.empty() && (args[0] == "--batch" || args[0] == "--combine" || args[0] == "--help");
}

// The limits 2 and 100000 are plain text here, while ParseBatch builds its message from kMinRuns
// and kMaxRuns; a change to those constants has to be made here by hand. The list of exit codes at
// the end must likewise follow the codes the functions above return.
std::string BatchHelp() {
  return R"(COVRUN, the covariance analysis and Monte Carlo processor of the ESTIMO suite.

  covrun RUN.PRM
      runs the parameter file on COVRUN's screens (ESTIMO's keys 1-8 start it so).

  covrun --batch [--steps N] [--seed S] [--runs K] [--truth T.PRM] [--ensemble FILE] [--partial] RUN.PRM
      runs the parameter file's mode type as the keys would, without a terminal and drawing
      nothing: writes the files the parameter file names, prints on standard output what the
      screens list (the last P- and P+, Ps of the first step smoothed, the state) and exits 0.
      --steps N        the number of steps, where the screens ask for it (the covariance types,
                       RDMPROCGEN, a Monte Carlo run whose z is constant, every ensemble)
      --seed S         RDMPROCGEN's random seed, or the first seed of an ensemble (default 1)
      --runs K         the ensemble of K runs (2 to 100000) of a Monte Carlo type instead of its
                       single run: run k draws its truth and measurements as RDMPROCGEN does with
                       the seed S + k and filters them; the z file is not read (it may be
                       missing) and only the ensemble history is written; standard output gets
                       the summary and its verdict
      --truth T.PRM    an RDMPROCGEN parameter file of the run's n and m whose Phi, Q, H, R, x0
                       and P0 make the ensemble's truth (default: the run's own model)
      --ensemble FILE  the ensemble history: per step the mean error, sample sigma and filter
                       sigma of each state, the mean NEES and its 95 % bounds
      --partial        the ensemble history in the 18-digit form that --combine takes

  covrun --combine OUT PART1 PART2 ... [--partial]
      writes the ensemble of all the runs of partial ensemble histories whose seed ranges do not
      overlap (the same parameter file and truth run over several machines) and prints its
      summary; --partial writes OUT in the partial form again.

  covrun --help
      this text.

The ensemble uses every core; ESTIMO_THREADS=N sets the number of threads (the files are the same
for any number).

Results go to standard output, faults and warnings to standard error.
)" + common::exit_code::ExitCodeHelp({0, 1, 2, 3, 5, 101, 106, 130, 203});
}

// Help is answered before the handlers are installed. A first argument other than --help and
// --combine is taken as --batch without a check, and ParseBatch skips it, so callers should ask
// IsBatchCommand first. The value returned is the exit code.
int RunBatch(const std::string& program, const std::vector<std::string>& args) {
  if (args.empty() || args[0] == "--help") {
    std::fputs(BatchHelp().c_str(), stdout);
    return 0;
  }
  common::InstallBatchHandlers();
  if (args[0] == "--combine") return RunCombine(args);
  BatchCommand command;
  std::string fault;
  if (!ParseBatch(args, command, fault)) return Fail(fault + ".", dos::kInvalidNumber);
  return RunParameterFile(program, command);
}

}  // namespace covrun
