// The column data reader.
#include "analysis/reader.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "analysis/sample_stream.h"
#include "analysis/state.h"
#include "common/numentry.h"
#include "common/screen.h"
#include "platform/console.h"
#include "platform/key_codes.h"
#include "platform/numtext.h"

namespace analysis {

namespace {

constexpr int kSampleLines = 12;
constexpr int kNumberChars = 10;
constexpr int kMessageSteps = 3;
constexpr int kErrorSteps = 5;

// The title bar of each analysis function (row 17), none for the others.
constexpr std::string_view kTitleBars[] = {
    "                           DISCRETE FOURIER TRANSFORM                           ",
    "                       INVERSE DISCRETE FOURIER TRANSFORM                       ",
    "                            AUTOCORRELATION FUNCTION                            ",
};

std::string_view TrimSpaces(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

// A typed count rounded to an integer within [lo, hi] (Pascal's Round, half
// away from zero; a count beyond the range is taken as its end).
long RoundCount(double v, long lo, long hi) {
  const double r = std::round(v);
  if (!(r >= static_cast<double>(lo))) return lo;  // NaN too
  if (r > static_cast<double>(hi)) return hi;
  return static_cast<long>(r);
}

// One numeric-entry question of the reader, with at most 10 characters.
double Ask(std::string_view prompt, bool required, double preset) {
  con::Write(prompt);
  num::Real48 answer = preset;
  common::EnterNumber(kNumberChars, required, answer);
  return answer;
}

void Reopen(dos::TextFile& file) {
  const std::string name = file.name;
  dos::OpenRead(file, name);
}

void SkipLines(dos::TextFile& file, long count) {
  for (long i = 0; i < count && !dos::Eof(file); ++i) dos::SkipLine(file);
}

// The column questions (steps 1 to 3).
void AskColumns(int function) {
  const bool autocorrelation = function == kAutocorrelation;
  if (ax.columns == 1) {
    ax.autoTimeMark = true;
    ax.firstColumn = 1;
    ax.secondColumn = 0;
    return;
  }
  con::TextColor(common::kGreen);
  con::WriteLn("     There are " + std::to_string(ax.columns) + " columns of data");
  con::TextColor(common::kWhite);
  for (;;) {
    const long c = RoundCount(Ask(autocorrelation ? "     Enter column # for data samples- "
                                                  : "     Enter column # for data samples [real]- ",
                                  true, 0.0),
                              -1, ax.columns + 1);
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
  con::GotoXY(1, con::WhereY() - 1);
  for (;;) {
    const long c = RoundCount(Ask(autocorrelation ? "     Enter column # for Time Mark- "
                                                  : "     Enter column # for data samples [imaginary]- ",
                                  false, 0.0),
                              -1, ax.columns + 1);
    con::WriteLn();
    if (c >= 0 && c <= ax.columns && c != ax.firstColumn) {
      ax.secondColumn = static_cast<int>(c);
      break;
    }
  }
  ax.autoTimeMark = ax.secondColumn == 0;
}

// Reads count numbers, keeping the last in value.
ReadResult ReadNumbers(SampleStream& s, int count, long double& value) {
  for (int i = 0; i < count; ++i) {
    const ReadResult r = NextNumber(s, value);
    if (r != ReadResult::kNumber) return r;
  }
  return ReadResult::kNumber;
}

// One sample line into X[j] (and Y[j]).
ReadResult ReadSample(SampleStream& s, int j) {
  long double v = 0.0L;
  ReadResult r;
  if (ax.autoTimeMark) {
    if ((r = ReadNumbers(s, ax.firstColumn, v)) != ReadResult::kNumber) return r;
    ax.x[j] = v;
  } else if (ax.secondColumn < ax.firstColumn) {
    if ((r = ReadNumbers(s, ax.secondColumn, v)) != ReadResult::kNumber) return r;
    ax.y[j] = v;
    if ((r = ReadNumbers(s, ax.firstColumn - ax.secondColumn, v)) != ReadResult::kNumber) return r;
    ax.x[j] = v;
  } else {
    if ((r = ReadNumbers(s, ax.firstColumn, v)) != ReadResult::kNumber) return r;
    ax.x[j] = v;
    if ((r = ReadNumbers(s, ax.secondColumn - ax.firstColumn, v)) != ReadResult::kNumber) return r;
    ax.y[j] = v;
  }
  return ReadResult::kNumber;
}

}  // namespace

bool IsNumberToken(std::string_view token) {
  long double v;
  return num::DecimalToReal(token, v);
}

bool ScanLine(std::string_view line, int& columns) {
  if (const size_t colon = line.find(':'); colon != std::string_view::npos) line = line.substr(0, colon);
  line = TrimSpaces(line);
  if (line.empty()) return false;
  while (!line.empty()) {
    const size_t space = line.find(' ');
    const std::string_view token = line.substr(0, space);
    line = space == std::string_view::npos ? std::string_view{} : TrimSpaces(line.substr(space + 1));
    if (!IsNumberToken(token)) return false;
    ++columns;
  }
  return true;
}

void ScanDataFile(dos::TextFile& file) {
  ax.headerLines = -1;
  ax.columns = 0;
  bool numeric = false;
  while (!numeric && !dos::Eof(file)) {
    const std::string line = dos::ReadLine(file, kLineLength);
    ++ax.headerLines;
    numeric = ScanLine(line, ax.columns);
  }
  if (ax.headerLines < 0) ax.headerLines = 0;  // an empty file has no header lines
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
  SkipLines(file, static_cast<long>(ax.headerLines) + ax.skipLines);
  for (int i = 0; i < kSampleLines; ++i) {
    const std::string line = dos::ReadLine(file, kLineLength);
    SkipLines(file, ax.jumpLines);
    con::WriteLn(line);
  }
  Reopen(file);
  common::SelectWindow(kMainWindows, kLowerPanel);
  con::ClrScr();
}

void ReadDataSetup(std::string_view name, int function) {
  dos::TextFile file;
  dos::OpenRead(file, name);
  ScanDataFile(file);
  con::TextBackground(common::kLightGrey);
  common::SelectWindow(kMainWindows, kWholeScreen);
  con::ClrScr();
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
  ax.jumpLines = 0;
  ax.skipLines = 0;
  ShowFileSample(file);
  con::TextColor(common::kWhite);
  constexpr long kShortMax = std::numeric_limits<short>::max();
  constexpr long kShortMin = std::numeric_limits<short>::min();
  con::WriteLn();
  ax.skipLines = static_cast<int>(RoundCount(
      Ask("     Number Of Lines To Skip At Start (Hit [ENTER] if none)? ", false, 0.0), kShortMin, kShortMax));
  con::WriteLn();
  ax.linesToRead = RoundCount(Ask("     Number Of Lines To Read (Hit [ENTER] for all)? ", false, -1.0),
                              std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
  con::WriteLn();
  ax.jumpLines = static_cast<int>(RoundCount(
      Ask("     Number Of Lines To Periodically Jump (Hit [ENTER] if none)? ", false, 0.0), kShortMin, kShortMax));
  if (ax.squareRoot) {
    con::TextColor(common::kLightGreen);
    con::WriteLn();
    con::Write("     Hit [ENTER] to read data or [R] to read square root of data");
    int key;
    do {
      key = con::ReadKey();
    } while (key != con::key::kEnter && key != 'R' && key != 'r');
    ax.squareRoot = key != con::key::kEnter;
  }
  con::ClrScr();
  ShowFileSample(file);
  con::WriteLn();
  dos::Close(file);
}

void ShowTooMany(bool readFromFile) {
  con::ClrScr();
  con::GotoXY(10, 3);
  con::Write(readFromFile ? "Too many data points read in from data file"
                          : "Too many data points generated in zero filling");
  con::WriteLn();
  common::PauseOrKey(kMessageSteps);
}

void ShowNoData() {
  con::Write("** NO DATA **");
  common::PauseOrKey(kMessageSteps);
}

void OpenOutputFile(const std::string& name) {
  ax.outputOpen = false;
  if (name.empty()) return;
  const int rc = dos::Create(ax.output, name);
  if (rc == dos::kOk) {
    ax.outputOpen = true;
    return;
  }
  con::WriteLn();
  con::Write("     Output file not created (" + std::string(dos::ErrorText(rc)) + "): going on without it");
  common::PauseOrKey(kErrorSteps);
}

void OutputLine(std::string_view text) {
  if (ax.outputOpen) dos::WriteLine(ax.output, text);
}

bool ReadSamples(int function) {
  AskColumns(function);
  con::ClrScr();
  con::TextColor(common::kLightRed);
  con::GotoXY(28, 3);
  con::Write("** READING DATA **");
  dos::TextFile file;
  dos::OpenRead(file, ax.inputFileName);
  const long before = static_cast<long>(ax.headerLines) + ax.skipLines;
  SkipLines(file, before);
  SampleStream s;
  StartStream(s, file, std::max(before, 0L));
  const long lines = ax.linesToRead < 0 ? kMaxSamples : ax.linesToRead;
  long j = 0;
  ReadResult r = ReadResult::kNumber;
  while (j < lines && j < kSampleCapacity && !dos::Eof(file)) {
    r = ReadSample(s, static_cast<int>(j));
    if (r != ReadResult::kNumber) break;
    NextLine(s);
    for (int i = 0; i < ax.jumpLines; ++i) NextLine(s);
    ++j;
  }
  dos::Close(file);
  ax.n = static_cast<int>(j);
  con::TextBackground(common::kBlue);
  con::TextColor(common::kWhite);
  con::ClrScr();
  if (r == ReadResult::kNotNumber) {
    // ANALYX's files are the student's own: a bad token is reported and the
    // menu comes back, where the processors end with a run-time error.
    con::WriteLn();
    con::WriteLn();
    con::Write("     Not a number in line " + std::to_string(s.lineNumber) + " of " +
               ax.inputFileName.substr(0, 30) + ": " + s.badToken.substr(0, 16));
    common::PauseOrKey(kErrorSteps);
    return false;
  }
  con::WriteLn();
  con::WriteLn();
  const std::string count = std::to_string(ax.n);
  num::Real48 answer = static_cast<long double>(ax.n);
  con::Write("     Total number of samples to evaluate [" + count + "]? ");
  common::EnterNumber(kNumberChars, false, answer);
  con::WriteLn();
  if (answer <= ax.n) ax.n = static_cast<int>(RoundCount(answer, std::numeric_limits<int>::min(), ax.n));
  if (ax.n > kMaxSamples) {
    ShowTooMany(true);
    return false;
  }
  if (ax.n <= 0) {
    ShowNoData();
    return false;
  }
  con::ClrScr();
  con::WriteLn();
  con::WriteLn();
  con::Write("     Output File Name (Hit [ENTER] if none)- ");
  const std::string name = con::ReadLine(kMaxText);
  OpenOutputFile(name);
  return true;
}

}  // namespace analysis
