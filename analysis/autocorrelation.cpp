/*
 * Computes normalised lag products of one data column, either straight from the samples or from a
 * series rebuilt on even time steps. Everything passes through the shared state ax: the samples in
 * ax.x are scaled, copied or spread into ax.z, and the results then overwrite ax.x. The scaling
 * has to come before the series is built, and ax.dt, ax.autoTimeMark and ax.lags have to be set
 * before AutocorrelationOfSamples runs. The dialogue and the batch form both enter the computation
 * there. The heading and the summary print ax.meanSquare, which is known only once lag 0 is
 * summed.
 */
#include "analysis/autocorrelation.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "analysis/choice.h"
#include "analysis/fourier.h"
#include "analysis/output_file.h"
#include "analysis/program.h"
#include "analysis/questions.h"
#include "analysis/reader.h"
#include "analysis/state.h"
#include "common/screen.h"
#include "platform/console.h"
#include "platform/numtext.h"

namespace analysis {

namespace {

// Pascal's Round of a count, taken within the range of int.
long RoundWhole(long double v) {
  // Halves go away from zero: 2.5 gives 3 and -2.5 gives -3. The limits are tested before the
  // cast, because converting a long double outside the integer's range is undefined; callers can
  // then narrow the result to int.
  const long double r = std::round(v);
  if (r >= static_cast<long double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
  if (r <= static_cast<long double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
  return static_cast<long>(r);
}

}  // namespace

bool AskLagsAndIncrement() {
  ax.abort = false;
  if (ax.secondColumn != 0) {
    // A time increment of 0 or below would divide by zero when the series
    // is rebuilt: it is asked again.
    do {
      double dt = 0.0;
      if (!AskNumber("     Enter the nominal time increment - ", true, dt)) return false;
      con::WriteLn();
      ax.dt = dt;
    } while (!(ax.dt > 0.0));
    ax.autoTimeMark = false;
  } else {
    ax.autoTimeMark = true;
    ax.dt = 0.0;
  }
  long lags;
  do {
    double answer = 0.0;
    if (!AskNumber("     Total Number of Lags to be computed (<" + std::to_string(ax.n) + ") - ", false, answer))
      return false;
    con::WriteLn();
    // The cap comes before the rounding, so no answer yields more than N lags. An answer of -0.4
    // rounds to 0 and is accepted, -0.5 rounds to -1 and is asked again.
    if (answer >= ax.n) answer = ax.n;
    lags = RoundWhole(answer);
  } while (lags < 0);  // no lag count below 0
  ax.lags = static_cast<int>(lags);
  con::ClrScr();
  con::GotoXY(33, 3);
  con::TextColor(common::kLightRed);
  con::Write("** EXECUTING **");
  con::TextColor(common::kWhite);
  return true;
}

void ScaleSamples() {
  // Only a strictly larger magnitude replaces m, so of samples 2, -4, 4 the -4 stays and the
  // scaled values are -0.5, 1 and -1. A negative scale leaves the results alone, since the sums
  // are multiplied by its square.
  long double m = ax.x[0].v;
  for (int q = 1; q < ax.n; ++q)
    if (std::fabs(static_cast<long double>(ax.x[q].v)) > std::fabs(m)) m = ax.x[q].v;
  ax.scale = static_cast<double>(m);
  if (m == 0.0L) return;
  for (int q = 0; q < ax.n; ++q) ax.x[q] = static_cast<long double>(ax.x[q].v) / m;
}

void RebuildSeries() {
  ax.count = 0;
  ax.abort = false;
  long double a = 0.0L;
  for (int i = 0; i < ax.n; ++i) {
    const long double b = ax.y[i].v;
    // The first sample is measured from a mark one time step before it, so
    // that it counts as one step with no missing samples ahead of it: the
    // series starts at the first sample, whatever its time mark.
    if (i == 0) a = b - ax.dt;
    // With dt 0.5 and marks 1.0, 1.5, 3.0 the steps are 1, 1 and 3: the last sample gets 2 markers
    // ahead of it and the series has 5 entries. Duplicate or backward marks give 0 or fewer steps
    // and add the sample alone.
    const long double steps = std::round((b - a) / ax.dt);
    // Entries this sample needs: its markers and itself. Counted in long
    // double first, so that a mark far beyond the others cannot overflow.
    const long double needed = 1.0L + (steps > 1.0L ? steps - 1.0L : 0.0L);
    if (!(ax.count + needed <= kMaxSamples)) {
      ShowTooMany(ax.n > kMaxSamples);
      ax.abort = true;
      return;
    }
    const int markers = static_cast<int>(needed) - 1;
    for (int s = 0; s < markers; ++s) ax.z[ax.count++] = kMissingMarker;
    ax.z[ax.count++] = ax.x[i];
    a = b;
  }
}

long RecordLength() {
  if (ax.autoTimeMark) return ax.n;
  return RoundWhole(static_cast<long double>(ax.count - 1) * ax.dt);
}

std::string AutocorrelationHeading() {
  return "AUTOCORRELATION FUNCTION OUTPUT DATA\r\n  Record Length = " + std::to_string(RecordLength()) +
         "  Number of Points = " + std::to_string(ax.n) + "  Number of Lags = " + std::to_string(ax.lags) +
         "\r\n  Mean-Square Value = " + num::FileNumber(ax.meanSquare) + "\r\n\r\n";
}

std::string AutocorrelationLine(int k, double r) { return num::IntText(k, 6) + num::FileNumber(r); }

void ComputeAutocorrelation() {
  con::WriteLn();
  const int row = con::WhereY();
  con::GotoXY(40, row);
  con::Write("/" + std::to_string(ax.lags));
  const int counter = CounterColumn(ax.lags);
  const long double m2 = static_cast<long double>(ax.scale) * ax.scale;
  ax.meanSquare = 0.0;
  // The table is written whole and put in place before the results show.
  BeginOutput();
  for (int k = 0; k <= ax.lags; ++k) {
    con::GotoXY(counter, row);
    con::Write(std::to_string(k));
    con::Flush();
    double sum = 0.0, pairs = 0.0;
    // Scaled entries 1, marker, 0.5 with scale 4 give lag 0 a sum of 1.25 over 2 pairs, so 16 *
    // 1.25 / 2 = 10. At lag 1 both pairs touch the marker and the result is 0; at lag 2 one pair
    // gives 16 * 0.5 = 8, so r is 0.8.
    for (int j = k; j < ax.count; ++j) {
      const double zj = ax.z[j].v, zk = ax.z[j - k].v;
      if (zj < kMissingLimit && zk < kMissingLimit) {
        sum = static_cast<double>(static_cast<long double>(sum) + static_cast<long double>(zj) * zk);
        pairs += 1.0;
      }
    }
    const double big = pairs == 0.0 ? 0.0 : static_cast<double>(m2 * sum / pairs);
    // Lag 0 has to come first: its mean square goes into the heading and divides the value of each
    // lag.
    if (k == 0) {
      ax.meanSquare = big;
      OutputText(AutocorrelationHeading());
    }
    const double r = ax.meanSquare == 0.0 ? 0.0 : big / ax.meanSquare;
    // This overwrites the scaled samples, which is possible because the sums read only ax.z.
    ax.x[k] = r;
    OutputLine(AutocorrelationLine(k, r));
  }
  FinishOutput();
}

void ShowAutocorrelationSummary() {
  common::SelectWindow(kMainWindows, kUpperPanel);
  con::TextBackground(common::kLightGrey);
  con::TextColor(common::kBlue);
  con::ClrScr();
  con::WriteLn();
  bool first = true;
  for (const std::string& line : AutocorrelationSummaryLines()) {
    for (int i = 0; i < (first ? 1 : 3); ++i) con::WriteLn();
    first = false;
    con::Write("    " + line);
  }
}

std::vector<std::string> AutocorrelationSummaryLines() {
  return {"Record Length = " + std::to_string(RecordLength()), "Number of Points = " + std::to_string(ax.n),
          "Number of Lags = " + std::to_string(ax.lags), "Mean-Square Value = " + num::Fixed(ax.meanSquare, 16, 6)};
}

bool AutocorrelationOfSamples() {
  ScaleSamples();
  if (ax.autoTimeMark) {
    std::copy(ax.x.begin(), ax.x.begin() + ax.n, ax.z.begin());
    ax.count = ax.n;
  } else {
    RebuildSeries();
    if (ax.abort) {
      return false;
    }
  }
  // 5 entries give 1.25, hence 1 lag; 2 give 0.5, hence 1; a single entry gives 0.25, hence 0, and
  // is turned away below.
  if (ax.lags == 0) ax.lags = static_cast<int>(RoundWhole(ax.count / 4.0L));
  if (ax.lags == 0) {
    // Fewer than 2 entries: no lag to compute.
    con::WriteLn();
    ShowNoData();
    return false;
  }
  ComputeAutocorrelation();
  return true;
}

void AutocorrelationFunction() {
  con::TextBackground(common::kBlack);
  con::TextColor(common::kWhite);
  con::ClrScr();
  ax.squareRoot = false;
  ax.outputName.clear();
  if (!ReadDataSetup(ax.inputFileName, kAutocorrelation)) {
    EndFunction();
    return;
  }
  if (ax.columns <= 0) {
    con::Write("** NO DATA **");
    common::PauseOrKey(3);
    EndFunction();
    return;
  }
  // The samples are read first because the lag question quotes ax.n and caps the answer at it.
  if (!ReadSamples(kAutocorrelation) || !AskLagsAndIncrement()) {
    EndFunction();
    return;
  }
  if (!AutocorrelationOfSamples()) {
    EndFunction();
    return;
  }
  ResultChoiceLoop(" to view Autocorrelation Function", ShowAutocorrelationSummary);
  EndFunction();
}

}  // namespace analysis
