// The column data reader.
#include "analysis/reader.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "analysis/data_lines.h"
#include "analysis/output_file.h"
#include "analysis/questions.h"
#include "analysis/sample_stream.h"
#include "analysis/state.h"
#include "common/screen.h"
#include "platform/console.h"
#include "platform/key_codes.h"
#include "platform/numtext.h"
#include "platform/real48.h"

namespace analysis {

namespace {

constexpr int kSampleLines = 12;
// A sample line shows in the panel's first 79 columns: one of 80 would wrap
// the cursor to the next row by itself and push the panel's lines down.
constexpr size_t kSampleColumns = 79;
// Pause lengths in steps for common::PauseOrKey, the longer one for messages about the input file.
constexpr int kMessageSteps = 3;
constexpr int kErrorSteps = 5;
constexpr size_t kNameShown = 30, kTokenShown = 16;

// The title bar of each analysis function (row 17), none for the others.
constexpr std::string_view kTitleBars[] = {
    "                           DISCRETE FOURIER TRANSFORM                           ",
    "                       INVERSE DISCRETE FOURIER TRANSFORM                       ",
    "                            AUTOCORRELATION FUNCTION                            ",
};

// A typed count rounded to an integer within [lo, hi] (Pascal's Round, half
// away from zero; a count beyond the range is taken as its end).
long RoundCount(double v, long lo, long hi) {
  // std::round takes halves away from zero: 2.5 gives 3 and -2.5 gives -3.
  const double r = std::round(v);
  // Both ends are tested before the cast, since converting a double outside long's range is
  // undefined. The negated comparison is true for NaN as well, which a plain "r < lo" would let
  // through.
  if (!(r >= static_cast<double>(lo))) return lo;  // NaN too
  if (r > static_cast<double>(hi)) return hi;
  return static_cast<long>(r);
}

// Puts the file back at its first line. The name is copied beforehand because OpenRead works on
// the same object that holds it.
void Reopen(dos::TextFile& file) {
  const std::string name = file.name;
  dos::OpenRead(file, name);
}

// A message about the input file in the lower panel, after it is cleared,
// with a pause.
void TellInLowerPanel(const std::string& text) {
  if (ax.batch) ax.told = text;
  con::TextBackground(common::kBlue);
  con::TextColor(common::kWhite);
  con::ClrScr();
  con::WriteLn();
  con::WriteLn();
  con::Write("     " + text);
  common::PauseOrKey(kErrorSteps);
}

// The column questions (steps 1 to 3); false on Escape.
bool AskColumns(int function) {
  const bool autocorrelation = function == kAutocorrelation;
  // With a single column there is nothing to ask: it becomes the real part, or the data samples,
  // and ReadSample leaves Y alone.
  if (ax.columns == 1) {
    ax.autoTimeMark = true;
    ax.firstColumn = 1;
    ax.secondColumn = 0;
    return true;
  }
  con::TextColor(common::kGreen);
  con::WriteLn("     There are " + std::to_string(ax.columns) + " columns of data");
  con::TextColor(common::kWhite);
  for (;;) {
    double answer = 0.0;
    if (!AskNumber(autocorrelation ? "     Enter column # for data samples- "
                                   : "     Enter column # for data samples [real]- ",
                   true, answer))
      return false;
    // The limits lie one step outside what is accepted, so an absurd entry stays invalid instead
    // of wrapping into a valid column. With 3 columns, 1000 becomes 4, fails the test below and is
    // asked again.
    const long c = RoundCount(answer, -1, ax.columns + 1);
    con::WriteLn();
    if (c >= 1 && c <= ax.columns) {
      ax.firstColumn = static_cast<int>(c);
      break;
    }
  }
  con::TextColor(common::kGreen);
  con::WriteLn();
  con::Write(autocorrelation ? "     < Hit [ENTER] for Auto Time Mark >" : "     < Hit [ENTER] to ignore >");
  con::TextColor(common::kWhite);
  // The hint is written first, one row lower; the cursor then goes back up so that the question
  // and its answer stand above it.
  con::GotoXY(1, con::WhereY() - 1);
  for (;;) {
    double answer = 0.0;
    if (!AskNumber(autocorrelation ? "     Enter column # for Time Mark- "
                                   : "     Enter column # for data samples [imaginary]- ",
                   false, answer))
      return false;
    const long c = RoundCount(answer, -1, ax.columns + 1);
    con::WriteLn();
    // Zero, also the result of an empty answer, means no second column. The first column is
    // refused here because ReadSample reads the distance between the two columns, and a distance
    // of 0 would read no number and store 0.
    if (c >= 0 && c <= ax.columns && c != ax.firstColumn) {
      ax.secondColumn = static_cast<int>(c);
      break;
    }
  }
  ax.autoTimeMark = ax.secondColumn == 0;
  return true;
}

// What the reading of one sample came to.
enum class Sample { kRead, kNotNumber, kBeyondRange, kTooLong, kEnd };

// Translates the stream's result into Sample. kBeyondRange has no counterpart here, since ReadKept
// judges the range itself after a number has been read.
Sample FromStream(ReadResult r) {
  switch (r) {
    case ReadResult::kNumber: return Sample::kRead;
    case ReadResult::kNotNumber: return Sample::kNotNumber;
    case ReadResult::kTooLong: return Sample::kTooLong;
    case ReadResult::kEnd: break;
  }
  return Sample::kEnd;
}

// Reads count numbers, keeping the last in value; a kept value beyond the
// 6-byte real is refused (the values dropped are not looked at).
Sample ReadKept(SampleStream& s, int count, num::Real48& kept) {
  // Each number read overwrites the one before, so columns in between are passed over simply by
  // counting. They must still be numbers: a bad token in an unused column before the wanted one
  // stops the reading too.
  long double value = 0.0L;
  for (int i = 0; i < count; ++i) {
    const ReadResult r = NextNumber(s, value);
    if (r != ReadResult::kNumber) return FromStream(r);
  }
  // Tested on the long double, before the assignment below narrows it to the 6-byte real.
  if (num::Real48Overflows(value)) return Sample::kBeyondRange;
  kept = value;
  return Sample::kRead;
}

// One sample line into X[j] (and Y[j]).
Sample ReadSample(SampleStream& s, int j) {
  Sample r;
  if (ax.autoTimeMark) return ReadKept(s, ax.firstColumn, ax.x[j]);
  // The stream only moves forward, so the column further left is read first, and the second count
  // is the distance from there. With data in column 4 and the second column 1, one number goes to
  // Y[j], then three more are read and the last goes to X[j].
  if (ax.secondColumn < ax.firstColumn) {
    if ((r = ReadKept(s, ax.secondColumn, ax.y[j])) != Sample::kRead) return r;
    return ReadKept(s, ax.firstColumn - ax.secondColumn, ax.x[j]);
  }
  if ((r = ReadKept(s, ax.firstColumn, ax.x[j])) != Sample::kRead) return r;
  return ReadKept(s, ax.secondColumn - ax.firstColumn, ax.y[j]);
}

// The message of a reading that stopped, or "" when it did not.
std::string StopText(Sample r, const SampleStream& s) {
  const std::string where =
      " in line " + std::to_string(s.lineNumber) + " of " + ax.inputFileName.substr(0, kNameShown) + ": ";
  switch (r) {
    case Sample::kNotNumber: return "Not a number" + where + s.badToken.substr(0, kTokenShown);
    case Sample::kBeyondRange: return "Beyond +-1.7E+38" + where + std::string(s.token.substr(0, kTokenShown));
    case Sample::kTooLong: return TooLongText(s.lineNumber, ax.inputFileName);
    // Neither a complete sample nor the end of the file is an error, so both give the empty text
    // that callers take as success.
    case Sample::kRead:
    case Sample::kEnd: break;
  }
  return {};
}

}  // namespace

bool IsNumberToken(std::string_view token) {
  long double v;
  return num::DecimalToReal(token, v);
}

int ScanLine(std::string_view line) {
  const std::string_view data = DataPart(line);
  int columns = 0;
  size_t pos = 0;
  for (std::string_view token = NextToken(data, pos); !token.empty(); token = NextToken(data, pos)) {
    // One token that does not convert makes the whole line count as a header line, however many
    // numbers stand before it: "1 2 abc" gives 0, while "1 2 : abc" gives 2.
    if (!IsNumberToken(token)) return 0;
    ++columns;
  }
  return columns;
}

long ScanDataFile(dos::TextFile& file) {
  // Starts at -1 because the loop also counts the numeric line that ends it. With two title lines
  // before the data, the count goes 0, 1, 2 and stays at 2.
  ax.headerLines = -1;
  ax.columns = 0;
  DataLines lines;
  StartLines(lines, file, 0);
  std::string line;
  while (ax.columns == 0 && !LinesAtEnd(lines)) {
    const LineRead r = NextDataLine(lines, line);
    ++ax.headerLines;
    if (r == LineRead::kTooLong) return lines.lineNumber;
    ax.columns = ScanLine(line);
  }
  if (ax.headerLines < 0) ax.headerLines = 0;  // an empty file has no header lines
  return 0;
}

void ShowFileSample(dos::TextFile& file) {
  Reopen(file);
  common::SelectWindow(kMainWindows, kUpperPanel);
  con::ClrScr();
  con::TextBackground(common::kGreen);
  con::TextColor(common::kWhite);
  con::Write(std::string(31, ' ') + "** FILE  SAMPLE **" + std::string(31, ' '));
  con::WriteLn();
  con::TextBackground(common::kBlue);
  con::TextColor(common::kLightGrey);
  DataLines lines;
  StartLines(lines, file, 0);
  SkipDataLines(lines, static_cast<long>(ax.headerLines) + ax.skipLines);
  std::string line;
  for (int i = 0; i < kSampleLines; ++i) {
    NextDataLine(lines, line);  // a line too long shows its start as well
    SkipDataLines(lines, ax.jumpLines);
    con::WriteGlyphs(std::string_view(line).substr(0, kSampleColumns));
    con::WriteLn();
  }
  // Leaves the file at its start again for the next reader, and the lower panel current, where
  // ReadDataSetup asks its questions.
  Reopen(file);
  common::SelectWindow(kMainWindows, kLowerPanel);
  con::ClrScr();
}

bool ReadDataSetup(std::string_view name, int function) {
  dos::TextFile file;
  dos::OpenRead(file, name);
  const long tooLong = ScanDataFile(file);
  con::TextBackground(common::kLightGrey);
  common::SelectWindow(kMainWindows, kWholeScreen);
  con::ClrScr();
  // The function number indexes kTitleBars directly, so kFourier to kAutocorrelation must run from
  // 0 to 2 in the order of the bars. The test keeps other functions out of the array.
  if (function >= kFourier && function <= kAutocorrelation) {
    con::TextBackground(common::kGreen);
    con::TextColor(common::kWhite);
    con::GotoXY(1, 17);
    con::Write(kTitleBars[function]);
  }
  con::TextBackground(common::kBlue);
  con::TextColor(common::kWhite);
  common::SelectWindow(kMainWindows, kLowerPanel);
  con::ClrScr();
  // Cleared before the first sample, which would otherwise be shown with the skip and jump counts
  // of an earlier function.
  ax.jumpLines = 0;
  ax.skipLines = 0;
  ShowFileSample(file);
  // Reported only now, so that the file sample is already in the upper panel when the message
  // appears below it.
  if (tooLong > 0) {
    TellInLowerPanel(TooLongText(tooLong, name));
    return false;
  }
  con::TextColor(common::kWhite);
  constexpr long kShortMax = std::numeric_limits<short>::max();
  constexpr long kShortMin = std::numeric_limits<short>::min();
  // These are the answers an empty entry keeps: skip none, read all (a negative count means all to
  // ReadColumnSamples) and jump none.
  double skip = 0.0, read = -1.0, jump = 0.0;
  con::WriteLn();
  if (!AskNumber("     Number Of Lines To Skip At Start (Hit [ENTER] if none)? ", false, skip)) return false;
  // Limited to the range of a short: 40000 becomes 32767. A negative count is let through here,
  // and ReadColumnSamples keeps the total of lines skipped from falling below 0.
  ax.skipLines = static_cast<int>(RoundCount(skip, kShortMin, kShortMax));
  con::WriteLn();
  if (!AskNumber("     Number Of Lines To Read (Hit [ENTER] for all)? ", false, read)) return false;
  ax.linesToRead = RoundCount(read, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
  con::WriteLn();
  if (!AskNumber("     Number Of Lines To Periodically Jump (Hit [ENTER] if none)? ", false, jump)) return false;
  ax.jumpLines = static_cast<int>(RoundCount(jump, kShortMin, kShortMax));
  // On entry ax.squareRoot says whether the function offers this choice; on return it holds the
  // answer. When it is false the question is left out and it stays false.
  if (ax.squareRoot) {
    con::TextColor(common::kLightGreen);
    con::WriteLn();
    con::Write("     Hit [ENTER] to read data or [R] to read square root of data");
    int key;
    do {
      key = con::ReadKey();
      if (key == con::key::kEscape) return false;
      // An extended key sends two codes. The second is read and dropped here, or it could be taken
      // for an R on the next turn of the loop.
      if (key == con::key::kExtended) con::ReadKey();
    } while (key != con::key::kEnter && key != 'R' && key != 'r');
    ax.squareRoot = key != con::key::kEnter;
  }
  con::ClrScr();
  // Shown a second time because the skip and jump counts are now known, so the panel holds the
  // lines that will really be read.
  ShowFileSample(file);
  con::WriteLn();
  dos::Close(file);
  return true;
}

void ShowTooMany(bool readFromFile) {
  if (ax.batch)
    ax.told = readFromFile ? "Too many data points read in from data file"
                           : "Too many data points generated in zero filling";
  con::ClrScr();
  con::GotoXY(10, 3);
  con::Write(readFromFile ? "Too many data points read in from data file"
                          : "Too many data points generated in zero filling");
  con::WriteLn();
  common::PauseOrKey(kMessageSteps);
}

void ShowNoData() {
  if (ax.batch) ax.told = "** NO DATA **";
  con::Write("** NO DATA **");
  common::PauseOrKey(kMessageSteps);
}

std::string ReadColumnSamples(bool& more) {
  dos::TextFile file;
  dos::OpenRead(file, ax.inputFileName);
  // A negative skip count reaches back into the header lines: 3 header lines and -1 leave 2 to
  // skip. The total is never below 0.
  const long before = std::max(static_cast<long>(ax.headerLines) + ax.skipLines, 0L);
  SampleStream s;
  StartStream(s, file, 0);
  SkipDataLines(s.lines, before);
  // The lines above were skipped in the underlying line reader, so the stream's own number is
  // brought level with it; messages then count from the start of the file.
  s.lineNumber = s.lines.lineNumber;
  // A negative count becomes the largest long, which leaves kMaxSamples as the only limit and
  // makes the later test for further samples hold for "all" too.
  const long asked = ax.linesToRead < 0 ? std::numeric_limits<long>::max() : ax.linesToRead;
  const long lines = std::min<long>(asked, kMaxSamples);
  long j = 0;
  Sample r = Sample::kRead;
  while (j < lines && !StreamAtEnd(s)) {
    r = ReadSample(s, static_cast<int>(j));
    // Leaves before j is raised, so a sample that failed halfway is not counted and ax.n covers
    // complete samples only.
    if (r != Sample::kRead) break;
    NextLine(s);
    // A jump count of 0 or less drops nothing. With 1, every other line is read.
    for (int i = 0; i < ax.jumpLines; ++i) NextLine(s);
    ++j;
  }
  // The lines asked for may hold more than the arrays take: one more sample
  // read into the arrays' spare last place tells.
  more = r == Sample::kRead && j == kMaxSamples && asked > j && !StreamAtEnd(s) &&
         ReadSample(s, kMaxSamples) != Sample::kEnd;
  dos::Close(file);
  ax.n = static_cast<int>(j);
  if (r == Sample::kEnd) r = Sample::kRead;  // the file ended inside a sample: it is not counted
  if (r != Sample::kRead) return StopText(r, s);
  return {};
}

bool ReadSamples(int function) {
  // Emptied at once, so that leaving by Escape or on a message cannot leave the name from an
  // earlier function behind.
  ax.outputName.clear();
  if (!AskColumns(function)) return false;
  con::ClrScr();
  con::TextColor(common::kLightRed);
  con::GotoXY(28, 3);
  con::Write("** READING DATA **");
  bool more = false;
  if (const std::string stop = ReadColumnSamples(more); !stop.empty()) {
    TellInLowerPanel(stop);
    return false;
  }
  con::TextBackground(common::kBlue);
  con::TextColor(common::kWhite);
  con::ClrScr();
  con::WriteLn();
  if (more) {
    con::TextColor(common::kYellow);
    con::Write("     The file holds more: only the first " + std::to_string(kMaxSamples) + " samples are read");
    con::TextColor(common::kWhite);
  }
  con::WriteLn();
  // A whole number of at most the samples read, or the count shown: no
  // answer is cut or rounded without a word.
  long count = ax.n;
  if (!AskWholeNumber("     Total number of samples to evaluate [" + std::to_string(ax.n) + "]? ", ax.n,
                      "     A whole number of samples, at most " + std::to_string(ax.n), count))
    return false;
  con::WriteLn();
  // AskWholeNumber sets no lower limit of its own, so a negative count can arrive here. It is held
  // within int before the cast, then treated like 0 as no data.
  ax.n = static_cast<int>(std::max(count, static_cast<long>(std::numeric_limits<int>::min())));
  if (ax.n <= 0) {
    ShowNoData();
    return false;
  }
  // With false as the last argument an existing file is not asked about. An empty name also gives
  // true: the function runs and writes no file.
  return AskOutputName("     Output File Name (Hit [ENTER] if none)- ", common::kWhite, false);
}

}  // namespace analysis
