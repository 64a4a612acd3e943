// The ensemble's summary and verdict.
#include "covrun/ensemble_summary.h"

#include <cmath>
#include <cstdio>
#include <limits>

namespace covrun {

namespace {

// Code page 437: sigma.
constexpr const char* kSigma = "\xE5";

std::string Formatted(const char* format, double value) {
  char text[32];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

// A total of zero gives 0.0 % rather than a division by zero; 19 of 20 gives 95.0 %.
std::string Percent(long count, long of) { return Formatted("%.1f %%", of > 0 ? 100.0 * static_cast<double>(count) / static_cast<double>(of) : 0.0); }

std::string Ratio() { return std::string("sample ") + kSigma + " / filter " + kSigma; }

// A text broken at blanks into lines of at most width characters.
std::vector<std::string> Broken(const std::string& text, size_t width) {
  std::vector<std::string> lines;
  std::string rest = text;
  while (rest.size() > width) {
    // The search starts at width itself, so a blank just behind a full line still lets that line
    // have all its width characters. With no blank to break at, or only one at the very front, the
    // word is cut at width, so that each pass takes something off rest.
    size_t cut = rest.rfind(' ', width);
    if (cut == std::string::npos || cut == 0) cut = width;
    lines.push_back(rest.substr(0, cut));
    rest.erase(0, cut);
    // The blanks at the break go, so the next line begins with a word; if only blanks are left,
    // rest becomes empty and no blank line is added.
    rest.erase(0, rest.find_first_not_of(' ') == std::string::npos ? rest.size() : rest.find_first_not_of(' '));
  }
  if (!rest.empty()) lines.push_back(rest);
  return lines;
}

}  // namespace

EnsembleSummary SummariseEnsemble(const EnsembleResult& r) {
  EnsembleSummary s;
  const size_t n = static_cast<size_t>(r.n), steps = static_cast<size_t>(std::max(r.steps, 0L));
  double ratios = 0;
  int withRatio = 0;
  for (size_t i = 0; i < n; ++i) {
    double sum = 0;
    long count = 0;
    for (size_t k = 0; k < steps; ++k) {
      // The sigmas lie step after step, n states each: with n = 3, state 1 of step 2 (both from 0)
      // is element 7.
      const double filter = r.filterSigma[k * n + i];
      // A step where the filter's sigma is 0 has no ratio and is left out of the count too: ratios
      // 1.2 and 1.0 beside one such step average to 1.1.
      if (filter > 0) {
        sum += r.sampleSigma[k * n + i] / filter;
        ++count;
      }
    }
    // The NaN holds the place of a state without a ratio, so ratio[i] stays that of state i;
    // SummaryLines shows it as "-".
    s.ratio.push_back(count > 0 ? sum / static_cast<double>(count) : std::numeric_limits<double>::quiet_NaN());
    if (count > 0) {
      ratios += s.ratio.back();
      ++withRatio;
    }
  }
  // A mean of the states' means: a state counts the same however many of its steps had a ratio.
  s.meanRatio = withRatio > 0 ? ratios / withRatio : std::numeric_limits<double>::quiet_NaN();
  s.steps = r.steps;
  for (size_t k = 0; k < steps; ++k) {
    if (r.nees[k] > r.bounds[k].upper)
      ++s.above;
    else if (r.nees[k] < r.bounds[k].lower)
      ++s.below;
    else
      ++s.inside;
  }
  // Of 100 steps, 84 inside are too few; with 10 above and 6 below the verdict is kLarger, as it
  // is on a tie. Without steps the verdict stays kAgrees.
  if (s.steps > 0 && static_cast<double>(s.inside) < kAgreeingShare * static_cast<double>(s.steps))
    s.verdict = s.above >= s.below ? Verdict::kLarger : Verdict::kSmaller;
  return s;
}

std::string SummaryTitle(const EnsembleResult& r) {
  std::string seeds;
  for (const auto& [first, last] : r.seeds)
    seeds += (seeds.empty() ? "" : ", ") + std::to_string(first) + " to " + std::to_string(last);
  return "Ensemble of " + std::to_string(r.runs) + " runs, " + std::to_string(r.steps) + " steps, seeds " + seeds;
}

std::vector<std::string> SummaryLines(const EnsembleSummary& s, size_t width) {
  const std::string ratio = Ratio() + " = " + (std::isnan(s.meanRatio) ? std::string("-") : Formatted("%.3f", s.meanRatio)) +
                            " averaged over the states and steps";
  std::string verdict;
  switch (s.verdict) {
    case Verdict::kAgrees: verdict = "The filter's covariance agrees with its errors: " + ratio + "."; break;
    case Verdict::kLarger: verdict = "The errors are larger than the filter believes: " + ratio + "."; break;
    case Verdict::kSmaller: verdict = "The errors are smaller than the filter believes: " + ratio + "."; break;
  }
  std::vector<std::string> lines = Broken(verdict, width);
  for (const std::string& line :
       Broken("Mean NEES inside its 95 % bounds on " + Percent(s.inside, s.steps) + " of the steps (" +
                  Percent(s.above, s.steps) + " above, " + Percent(s.below, s.steps) + " below).",
              width))
    lines.push_back(line);
  for (size_t i = 0; i < s.ratio.size(); ++i) {
    const std::string state = "x(" + std::to_string(i + 1) + ")";
    // Padding to 7 columns lines up the ratios: x(1) gets three blanks, x(10) two.
    lines.push_back(state + std::string(state.size() < 7 ? 7 - state.size() : 1, ' ') + Ratio() + "  " +
                    (std::isnan(s.ratio[i]) ? std::string("-") : Formatted("%.3f", s.ratio[i])));
  }
  return lines;
}

}  // namespace covrun
