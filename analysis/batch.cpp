// ANALYX's batch form: the transforms and the autocorrelation of a column
// data file, with the dialogue's answers from the command line.
#include "analysis/batch.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <span>
#include <string_view>

#include "analysis/autocorrelation.h"
#include "analysis/batch_graph.h"
#include "analysis/data_lines.h"
#include "analysis/extraction.h"
#include "analysis/fourier.h"
#include "analysis/reader.h"
#include "analysis/state.h"
#include "common/batch_output.h"
#include "common/command_line.h"
#include "common/exit_codes.h"
#include "common/screen.h"
#include "platform/dosfs.h"
#include "platform/numtext.h"

namespace analysis {

namespace {

constexpr std::string_view kProgram = "ANALYX";
constexpr int kCannotServe = common::exit_code::kCannotServe;

// The dialogue's questions, one option each; more may be added a line each.
constexpr common::OptionRule kOptions[] = {
    {"--skip", true},      {"--read", true},    {"--jump", true}, {"--column", true}, {"--imaginary", true},
    {"--time", true},      {"--dt", true},      {"--samples", true}, {"--lags", true}, {"--out", true},
};

// Ties the first operand of the command line to the function constant that RunFunction branches
// on. RunBatch compares the word exactly, so capitals are not accepted.
struct FunctionWord {
  std::string_view word;
  int function;
};
constexpr FunctionWord kFunctions[] = {{"transform", kFourier},
                                       {"inverse", kInverseFourier},
                                       {"autocorrelation", kAutocorrelation},
                                       {"extract", kExtraction}};
// The options of the sample functions that the extraction has no question for.
constexpr std::string_view kSampleOptions[] = {"--column", "--imaginary", "--time", "--dt", "--samples", "--lags"};

// A message of the lower panel without its indent.
std::string StripLeft(const std::string& text) {
  // A text of spaces alone becomes an empty one.
  const size_t start = text.find_first_not_of(' ');
  return start == std::string::npos ? std::string() : text.substr(start);
}

// Handing the code back lets a caller report a fault and leave in one statement.
int Fail(const std::string& text, int code) {
  common::BatchSay(kProgram, text);
  return code;
}

// A whole number of an option, or false with the fault.
bool WholeOption(const common::CommandLine& line, std::string_view name, long& value, std::string& fault) {
  // An option not given leaves value as the caller set it, so the variable's starting value is the
  // option's default.
  if (!line.Has(name)) return true;
  if (num::TextToWhole(line.Value(name), value, false)) return true;
  fault = std::string(name) + " " + line.Value(name) + ": a whole number is needed";
  return false;
}

// The columns of the samples and of the second column (0: none), as the
// column questions take them; false with the fault.
bool Columns(const common::CommandLine& line, int function, std::string& fault) {
  // One second-column slot serves both kinds of function, as --time for the autocorrelation and
  // --imaginary for the transforms. ax.columns must already hold the scan's count, since the
  // checks below measure against it.
  const std::string secondName = function == kAutocorrelation ? "--time" : "--imaginary";
  const std::string wrongName = function == kAutocorrelation ? "--imaginary" : "--time";
  if (line.Has(wrongName)) {
    fault = wrongName + " belongs to " +
            (function == kAutocorrelation ? "the transforms" : "the autocorrelation") + ", not to this function";
    return false;
  }
  long first = 1, second = 0;
  if (!WholeOption(line, "--column", first, fault) || !WholeOption(line, secondName, second, fault)) return false;
  const std::string count = std::to_string(ax.columns) + (ax.columns == 1 ? " column" : " columns");
  // A file with one column needs no --column, as first starts at 1; with more columns the choice
  // has to be stated.
  if (ax.columns > 1 && !line.Has("--column")) {
    fault = "--column C is needed: the file has " + count + " of data";
    return false;
  }
  if (first < 1 || first > ax.columns) {
    fault = "--column " + std::to_string(first) + ": the file has " + count + " of data";
    return false;
  }
  // With 3 columns and --column 2, the second column may be 0, 1 or 3: 2 is the samples' own, and
  // -1 or 4 is out of range.
  if (second < 0 || second > ax.columns || (second != 0 && second == first)) {
    fault = secondName + " " + std::to_string(second) + ": a column from 1 to " + std::to_string(ax.columns) +
            " other than the samples' (0 or none: " +
            (function == kAutocorrelation ? "the auto time mark)" : "real samples)");
    return false;
  }
  // The state is written only after every check has passed, so a refused command leaves these
  // three values as they were.
  ax.firstColumn = static_cast<int>(first);
  ax.secondColumn = static_cast<int>(second);
  ax.autoTimeMark = second == 0;
  return true;
}

// The output named for the table or the lines: never the input, and made
// once before anything is computed (the trial removed, an old file not
// touched), as the screens' output question does. 0 with ax.outputName
// set, or the exit code after the fault is said.
int NameOutput(const std::string& out, const std::string& input) {
  // This test comes before the trial, so that no replacement is ever started for the input's own
  // file.
  if (dos::SameHostFile(out, input)) return Fail("--out " + out + " is the input file: nothing is written.", kCannotServe);
  dos::TextFile trial;
  if (const int rc = dos::CreateReplacement(trial, out); rc != dos::kOk)
    return Fail("The file " + dos::FullPath(out) + " cannot be created (" + dos::CreateFailureReason(out, rc, trial.hostError) + ").",
                rc);
  dos::DiscardReplacement(trial);
  // The name is stored only after the trial has succeeded; a refused output does not reach
  // ax.outputName.
  ax.outputName = out;
  return dos::kOk;
}

// The extraction: the lines into the output named, which may not be the input.
int Extract(const std::string& input, const common::CommandLine& line) {
  for (const std::string_view option : kSampleOptions)
    if (line.Has(option))
      return Fail(std::string(option) + " belongs to the transforms and the autocorrelation, not to extract.",
                  kCannotServe);
  const std::string out = line.Value("--out");
  if (out.empty()) return Fail("--out FILE is needed: the extraction writes its lines there.", kCannotServe);
  if (const int rc = NameOutput(out, input); rc != dos::kOk) return rc;
  // The exit code hangs on a piece of the message's text: a told message containing "not written
  // (" counts as a failed write, any other as a request that cannot be served. Rewording that
  // message would change the exit code.
  if (!ExtractLines())
    return Fail(StripLeft(ax.told) + ".", ax.told.find(" not written (") != std::string::npos
                                              ? common::exit_code::kWriteFailed
                                              : kCannotServe);
  return common::exit_code::kDone;
}

int RunFunction(int function, const std::string& input, const common::CommandLine& line) {
  std::string fault;
  if (function != kAutocorrelation && (line.Has("--lags") || line.Has("--dt")))
    return Fail("--lags and --dt belong to the autocorrelation.", kCannotServe);
  // The reset comes first because what follows, from the batch mark to the line counts and
  // columns, is kept in ax.
  ResetAnalyx();
  ax.batch = true;
  common::SetNoPauses(true);
  ax.inputFileName = input;
  dos::TextFile file;
  if (const int rc = dos::OpenRead(file, input); rc != dos::kOk)
    return Fail(input + ": " + std::string(dos::ErrorText(rc)) + ".", rc);
  // The scan sets ax.columns, and a positive result is the number of a line that is too long. The
  // file is closed before the result is judged, so no return below has to close it.
  const long tooLong = ScanDataFile(file);
  dos::Close(file);
  if (tooLong > 0) return Fail(TooLongText(tooLong, input) + ".", kCannotServe);
  // Extraction copies lines rather than evaluating samples, so a file without a line of numbers is
  // still let through for it.
  if (ax.columns <= 0 && function != kExtraction)
    return Fail(input + ": no line of numbers: ** NO DATA **.", kCannotServe);

  long skip = 0, read = -1, jump = 0;
  if (!WholeOption(line, "--skip", skip, fault) || !WholeOption(line, "--read", read, fault) ||
      !WholeOption(line, "--jump", jump, fault))
    return Fail(fault + ".", kCannotServe);
  // The limit of 32767 makes both casts to int below exact. read has no such limit, and its
  // starting value of -1 asks for all lines.
  if (skip < 0 || jump < 0 || skip > 32767 || jump > 32767)
    return Fail("--skip and --jump take a count from 0 to 32767.", kCannotServe);
  ax.skipLines = static_cast<int>(skip);
  ax.linesToRead = read;
  ax.jumpLines = static_cast<int>(jump);
  // Extraction leaves here, before the column checks, because it has no use for columns and may
  // have none.
  if (function == kExtraction) return Extract(input, line);
  if (!Columns(line, function, fault)) return Fail(fault + ".", kCannotServe);

  bool more = false;
  // An empty text means the samples were read; otherwise it is the reason for stopping. Samples
  // beyond the limit bring only a warning, and the run goes on with those that were read.
  if (const std::string stop = ReadColumnSamples(more); !stop.empty()) return Fail(stop + ".", kCannotServe);
  if (more)
    common::BatchSay(kProgram, "warning: the file holds more: only the first " + std::to_string(kMaxSamples) +
                                   " samples are read");
  // The default is the count read. With 100 samples read, --samples 40 keeps the first 40, 500
  // keeps all 100, and 0 or a negative number is refused.
  long samples = ax.n;
  if (!WholeOption(line, "--samples", samples, fault)) return Fail(fault + ".", kCannotServe);
  if (samples <= ax.n) ax.n = static_cast<int>(samples);
  if (ax.n <= 0) return Fail(input + ": no sample to evaluate: ** NO DATA **.", kCannotServe);

  // The table's name: never the input, and made before anything is computed.
  if (const std::string out = line.Value("--out"); !out.empty())
    if (const int rc = NameOutput(out, input); rc != dos::kOk) return rc;

  if (function == kAutocorrelation) {
    // Columns has set autoTimeMark from the second column, so the increment is demanded exactly
    // when a time mark column was named. RebuildSeries divides by it, which is why 0 must not get
    // through.
    if (!ax.autoTimeMark) {
      double dt = 0.0;
      if (!line.Has("--dt") || !num::DecimalToReal(line.Value("--dt"), dt) || !(dt > 0.0))
        return Fail("--dt T is needed with a time mark: the nominal time increment, above 0.", kCannotServe);
      ax.dt = dt;
    } else if (line.Has("--dt")) {
      return Fail("--dt belongs to a time mark: give --time C.", kCannotServe);
    }
    // 0 stands for no answer: AutocorrelationOfSamples then takes a quarter of the entries, so
    // --lags 0 and a missing --lags do the same.
    long lags = 0;
    if (!WholeOption(line, "--lags", lags, fault)) return Fail(fault + ".", kCannotServe);
    if (lags < 0) return Fail("--lags " + std::to_string(lags) + ": the lags are 0 or more.", kCannotServe);
    // A number above N becomes N before the cast, as in the dialogue, so a very large value cannot
    // overflow the int.
    ax.lags = static_cast<int>(std::min<long>(lags, ax.n));
    // ax.told carries the message of the lower panel. After a false result it is the reason why
    // nothing was computed; after a true one, a text in it is taken for a failed write of the
    // table and gets the other exit code.
    if (!AutocorrelationOfSamples()) return Fail(input + ": " + StripLeft(ax.told) + ".", kCannotServe);
    if (!ax.told.empty()) return Fail(StripLeft(ax.told) + ".", common::exit_code::kWriteFailed);
    for (const std::string& l : AutocorrelationSummaryLines()) common::BatchPrint(l);
  } else {
    // Without an imaginary column nothing has filled ax.y for this run, so its first N entries are
    // cleared to make the samples real.
    if (ax.secondColumn == 0) std::fill(ax.y.begin(), ax.y.begin() + ax.n, num::Real48{});
    ComputeTransform(function == kInverseFourier);
    if (!ax.told.empty()) return Fail(StripLeft(ax.told) + ".", common::exit_code::kWriteFailed);
    common::BatchPrint("Number of Points = " + std::to_string(ax.n));
  }
  // Standard output may be buffered; the flush sends the results out before the exit code is
  // handed back.
  std::fflush(stdout);
  return common::exit_code::kDone;
}

}  // namespace

// The empty list is tested first because args[0] does not exist then. A --batch in a later
// position does not select these forms.
bool IsBatchCommand(const std::vector<std::string>& args) {
  return !args.empty() && (args[0] == "--batch" || args[0] == "--help");
}

// The part from GraphBatchHelp sits between two raw strings, whose line breaks and indents are
// printed as they stand. An option added to kOptions has to be described here by hand.
std::string BatchHelp() {
  return R"(ANALYX, the analysis utility of the ESTIMO suite.

  analyx [EXEC]
      the functions menu on the terminal (EXEC, as ESTIMO's F3 passes it, skips the title).

  analyx --batch transform|inverse|autocorrelation|extract INPUT [--skip N] [--read N] [--jump N]
         [--column C] [--imaginary C | --time C] [--dt T] [--samples N] [--lags L] [--out FILE]
      the discrete Fourier transform, its inverse, the autocorrelation or the extraction of
      lines of a column data file without a terminal, drawing nothing; each option answers a
      question of the function's dialogue, and one left out gives Enter's answer:
      --skip N       lines to skip at the start (none)
      --read N       lines to read (all)
      --jump N       lines to jump after each line read (none)
      --column C     the column of the samples (of the real parts); needed with more than one
      --imaginary C  the transforms: the column of the imaginary parts (none: real samples)
      --time C       the autocorrelation: the column of the time mark (none: auto time mark)
      --dt T         the time mark's nominal time increment (needed with --time)
      --samples N    the samples to evaluate (all read; at most 1024 are read)
      --lags L       the autocorrelation: the lags to compute (a quarter of the series)
      --out FILE     the table, or the lines extracted (needed by extract), as the screens
                     write them (never the input file; an old file is replaced once whole)
      Standard output gets what the screen shows after the run: the number of points of a
      transform, the summary of the autocorrelation (extract: nothing).

)" + GraphBatchHelp() + R"(
  analyx --help
      this text.

Results go to standard output, faults and warnings to standard error.
)" + common::exit_code::ExitCodeHelp({0, 1, 2, 3, 5, 101, 106, 130, 203});
}

int RunBatch(const std::vector<std::string>& args) {
  // A result of 0 or more is a finished exit code and ends the run; a negative one means the form
  // still has to be carried out.
  if (const int done = common::StartBatchForm(args, BatchHelp()); done >= 0) return done;
  // The graph form branches off before the options are read, because its own are not in kOptions.
  // The words --batch and graph are dropped from what it gets.
  if (args.size() > 1 && args[1] == "graph")
    return RunGraphBatch(std::vector<std::string>(args.begin() + 2, args.end()));
  common::CommandLine line;
  if (!common::ReadBatchOptions(args, kOptions, 2, "analyx", line)) return kCannotServe;
  // The first operand is the function word and the second the input file, so both indexes used
  // below exist after this test.
  if (line.operands.size() < 2)
    return Fail("a function (transform, inverse, autocorrelation, extract) and an input file are needed (analyx --help lists "
                "the forms).",
                kCannotServe);
  for (const FunctionWord& f : kFunctions)
    if (line.operands[0] == f.word) return RunFunction(f.function, line.operands[1], line);
  return Fail("\"" + line.operands[0] + "\" is no function of the batch form: transform, inverse, autocorrelation, extract or graph.",
              kCannotServe);
}

}  // namespace analysis
