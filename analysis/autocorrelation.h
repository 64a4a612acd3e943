// The autocorrelation function (menu item 3): the dialogue, the time increment
// and lag questions, the scaling, the rebuilt series with its gap markers, the
// sums for lags 0 to L, the table file with its heading, the summary panel and
// the choice panel.
//
// R(k) is the mean of the lagged products over the pairs present, in the
// units of the data (no mean removed); r(k) = R(k) / R(0) lands in X[k].
#pragma once

#include <string>
#include <vector>

namespace analysis {

// A gap marker in the rebuilt series; real samples lie in [-1, 1] after the
// scaling, and an entry not below kMissingLimit counts as missing.
constexpr double kMissingMarker = 10.0;
constexpr double kMissingLimit = 5.0;

void AutocorrelationFunction();

// The computation after the questions: ScaleSamples, the series (the samples
// themselves with the auto time mark, else RebuildSeries), the lag count
// (0: a quarter of the entries) and ComputeAutocorrelation. False when there
// is nothing to compute (too many entries, fewer than 2), after the message.
bool AutocorrelationOfSamples();

// With a time mark column: the nominal time increment (asked again until it
// is above 0). Then the lag count (an answer of N or more becomes N; a
// negative answer is asked again); "** EXECUTING **". False on Escape.
bool AskLagsAndIncrement();

// ax.scale := the first sample of largest magnitude, with its sign; the
// samples are divided by it unless it is 0.
void ScaleSamples();

// The uniformly spaced series Z from the samples X and their time marks Y:
// round((b - a) / dt) - 1 markers before each sample whose mark b lies more
// than one step after the previous mark a. ax.count := the entries of Z, all
// of which the sums use. When the series would need more than kMaxSamples
// entries (a gap as well, before any of its markers is written), the
// too-many message is shown and ax.abort set.
void RebuildSeries();

// The sums for lags 0 to ax.lags over ax.z[0..ax.count-1], with the progress
// counter; r(k) into ax.x[k], R(0) into ax.meanSquare, and, when an output is
// named, the heading and the table lines written whole and put in place (a
// failed write told in the lower panel).
void ComputeAutocorrelation();

// round((count - 1) * dt), the time the series spans; N with the auto time
// mark.
long RecordLength();

// The four heading lines of the table file (the last one empty).
std::string AutocorrelationHeading();
// One table line: the lag in 6 columns, r(k) in the 28-column file format.
std::string AutocorrelationLine(int k, double r);

void ShowAutocorrelationSummary();
// The summary's four lines as the upper panel shows them (record length,
// points, lags, mean-square value), without their indent.
std::vector<std::string> AutocorrelationSummaryLines();

}  // namespace analysis
