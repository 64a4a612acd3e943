// The ensemble's summary and verdict.
#include "covrun/ensemble_summary.h"

#include <boost/math/distributions/binomial.hpp>
#include <boost/math/distributions/students_t.hpp>
#include <cmath>
#include <cstdio>
#include <limits>

#include "covrun/chi_square.h"

namespace covrun {

namespace {

// Code page 437: sigma.
constexpr const char* kSigma = "\xE5";

// format must hold exactly one conversion for a double; a text beyond 31 characters is cut.
std::string Formatted(const char* format, double value) {
  char text[32];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

std::string Percent(long count, long of) { return Formatted("%.1f %%", of > 0 ? 100.0 * static_cast<double>(count) / static_cast<double>(of) : 0.0); }

std::string Ratio() { return std::string("sample ") + kSigma + " / filter " + kSigma; }

}  // namespace

// The complement of the distribution function at outside - 1 is P(X >= outside), hence the 1 taken
// off; outside = 0 returns first and never asks for -1. One step outside of 1 gives 0.05, which is
// no verdict at the level 0.01; 2 of 2 give 0.0025, which is one.
double OutsideTail(long judged, long outside) {
  if (outside <= 0 || judged <= 0) return 1;
  if (outside > judged) return 0;
  const boost::math::binomial_distribution<double> spread(static_cast<double>(judged), 1 - kNeesBoundShare);
  return boost::math::cdf(boost::math::complement(spread, static_cast<double>(outside - 1)));
}

// The level is halved for the other test, shared among the tests and halved again for the two
// signs: 100 tests leave 0.01 / 400 = 0.000025 in each tail. Fewer than 2 runs have no degree of
// freedom, and the infinite bound then lets no score pass, not even an infinite one.
double MeanErrorBound(long runs, long tests) {
  if (runs < 2) return std::numeric_limits<double>::infinity();
  const boost::math::students_t_distribution<double> t(static_cast<double>(runs - 1));
  // Half the level: the other half goes to the count of steps outside.
  return boost::math::quantile(boost::math::complement(t, kVerdictLevel / (4.0 * static_cast<double>(std::max(tests, 1L)))));
}

// Not shared among the tests: 2.5 % lies in each tail, so about 1 step in 20 falls outside by
// chance. OutsideTail allows for that when the steps are counted.
double StepBound(long runs) {
  if (runs < 2) return std::numeric_limits<double>::infinity();
  const boost::math::students_t_distribution<double> t(static_cast<double>(runs - 1));
  return boost::math::quantile(boost::math::complement(t, (1 - kNeesBoundShare) / 2));
}

namespace {

// Per state the steps whose mean error lies outside its own 95 % bounds,
// kept for the states the bias verdict names.
std::vector<std::vector<std::pair<long, long>>> BiasedSteps(const EnsembleResult& r) {
  const size_t n = static_cast<size_t>(r.n), steps = static_cast<size_t>(std::max(r.steps, 0L));
  // An error of exactly 0 without spread tells nothing about a bias. Counting it would raise the
  // number of tests and so loosen the bound for the others. The index j is k * n + i, all states
  // of one step side by side.
  const auto tested = [&](size_t j) { return r.sampleSigma[j] > 0 || r.mean[j] != 0; };
  long tests = 0, states = 0;
  for (size_t i = 0; i < n; ++i) {
    bool any = false;
    for (size_t k = 0; k < steps; ++k)
      if (tested(k * n + i)) ++tests, any = true;
    if (any) ++states;
  }
  const double root = std::sqrt(static_cast<double>(r.runs));
  const double each = StepBound(r.runs), family = MeanErrorBound(r.runs, tests);
  // |mean| / (s / sqrt K) of step k and state i; infinite for a mean error
  // without spread.
  const auto score = [&](size_t j) {
    // With 100 runs, a mean error of 0.2 and a sample sigma of 1 the score is 0.2 * 10 / 1 = 2,
    // just outside the single step's bound of about 1.98 but well inside the shared one.
    return r.sampleSigma[j] > 0 ? std::abs(r.mean[j]) * root / r.sampleSigma[j]
                                : (r.mean[j] != 0 ? std::numeric_limits<double>::infinity() : 0.0);
  };
  std::vector<std::vector<std::pair<long, long>>> biased(n);
  for (size_t i = 0; i < n; ++i) {
    long count = 0, outside = 0;
    bool beyondFamily = false;
    for (size_t k = 0; k < steps; ++k) {
      const size_t j = k * n + i;
      if (!tested(j)) continue;
      ++count;
      if (score(j) > each) ++outside;
      if (score(j) > family) beyondFamily = true;
    }
    // Half the level to one step far out, half to many steps out a little.
    const bool named = beyondFamily || OutsideTail(count, outside) < kVerdictLevel / (2.0 * static_cast<double>(std::max(states, 1L)));
    // A state that passes here has at least one step to list: either one lies beyond the family
    // bound, or the tail is below 1, which needs a step outside. An empty list therefore means
    // that no bias was found, and SummaryLines reads it so.
    if (!named) continue;
    // The steps named: those beyond the bound of all the tests when there
    // are any (the steps outside the 95 % bounds by chance stay unnamed),
    // otherwise those outside their 95 % bounds.
    const double beyond = beyondFamily ? family : each;
    for (size_t k = 0; k < steps; ++k) {
      const size_t j = k * n + i;
      if (!tested(j) || score(j) <= beyond) continue;
      const long step = static_cast<long>(k);
      // A step next to the last one listed extends its range, otherwise a new range starts: steps
      // 0, 1, 2 and 5 become (0, 2) and (5, 5). An untested step also ends a range.
      if (!biased[i].empty() && biased[i].back().second == step - 1)
        biased[i].back().second = step;
      else
        biased[i].emplace_back(step, step);
    }
  }
  return biased;
}

}  // namespace

// width must be at least 1, since a cut of 0 would never shorten the rest.
std::vector<std::string> BrokenAtBlanks(const std::string& text, size_t width) {
  std::vector<std::string> lines;
  std::string rest = text;
  while (rest.size() > width) {
    // The search starts at position width itself, so a word ending exactly there still fits. At
    // width 5 "abc defg" is cut at 3 and gives "abc" and "defg". A blank found only at 0 would
    // give an empty line, so the text is cut at width instead.
    size_t cut = rest.rfind(' ', width);
    if (cut == std::string::npos || cut == 0) cut = width;
    lines.push_back(rest.substr(0, cut));
    rest.erase(0, cut);
    // When only blanks are left the whole rest goes, and no blank line is added at the end.
    rest.erase(0, rest.find_first_not_of(' ') == std::string::npos ? rest.size() : rest.find_first_not_of(' '));
  }
  if (!rest.empty()) lines.push_back(rest);
  return lines;
}

// The ratios only describe the result; the covariance verdict comes from the NEES counts alone.
EnsembleSummary SummariseEnsemble(const EnsembleResult& r) {
  EnsembleSummary s;
  const size_t n = static_cast<size_t>(r.n), steps = static_cast<size_t>(std::max(r.steps, 0L));
  double ratios = 0;
  int withRatio = 0;
  for (size_t i = 0; i < n; ++i) {
    double sum = 0;
    long count = 0;
    for (size_t k = 0; k < steps; ++k) {
      const double filter = r.filterSigma[k * n + i];
      if (filter > 0) {
        sum += r.sampleSigma[k * n + i] / filter;
        ++count;
      }
    }
    // An average of the single steps' ratios, not a ratio of averages; steps where the filter's
    // sigma is 0 are left out to avoid dividing by it.
    s.ratio.push_back(count > 0 ? sum / static_cast<double>(count) : std::numeric_limits<double>::quiet_NaN());
    // A NaN must not enter the sum, or meanRatio would be NaN for all states. Each state with a
    // ratio weighs the same, however many steps it had.
    if (count > 0) {
      ratios += s.ratio.back();
      ++withRatio;
    }
  }
  s.meanRatio = withRatio > 0 ? ratios / withRatio : std::numeric_limits<double>::quiet_NaN();
  s.steps = r.steps;
  // A NEES equal to a bound counts as inside. above, below and inside add up to all steps, while
  // judged leaves out those without a degree of freedom.
  for (size_t k = 0; k < steps; ++k) {
    if (r.dof[k] > 0) ++s.judged;
    if (r.nees[k] > r.bounds[k].upper)
      ++s.above;
    else if (r.nees[k] < r.bounds[k].lower)
      ++s.below;
    else
      ++s.inside;
  }
  s.tail = OutsideTail(s.judged, s.above + s.below);
  // Of 100 judged steps, 11 outside have a tail of about 0.0115 and the verdict stays at agrees;
  // 12 have about 0.004 and change it. A tie of above and below goes to larger.
  if (s.tail < kVerdictLevel) s.verdict = s.above >= s.below ? Verdict::kLarger : Verdict::kSmaller;
  s.biased = BiasedSteps(r);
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
  std::vector<std::string> lines = BrokenAtBlanks(verdict, width);
  for (const std::string& line :
       BrokenAtBlanks("Mean NEES inside its 95 % bounds on " + Percent(s.inside, s.steps) + " of the steps (" +
                  Percent(s.above, s.steps) + " above, " + Percent(s.below, s.steps) + " below).",
              width))
    lines.push_back(line);
  bool anyBias = false;
  for (size_t i = 0; i < s.biased.size(); ++i) {
    if (s.biased[i].empty()) continue;
    anyBias = true;
    // The singular is used only for one range of one step: "step 4", but "steps 3, 7-9".
    std::string text = "x(" + std::to_string(i + 1) + "): mean error not 0 at step" +
                       (s.biased[i].size() == 1 && s.biased[i][0].first == s.biased[i][0].second ? " " : "s ");
    for (size_t j = 0; j < s.biased[i].size(); ++j) {
      const auto [first, last] = s.biased[i][j];
      text += (j == 0 ? "" : ", ") + std::to_string(first) + (last > first ? "-" + std::to_string(last) : "");
    }
    for (const std::string& line : BrokenAtBlanks(text, width)) lines.push_back(line);
  }
  if (!anyBias)
    for (const std::string& line : BrokenAtBlanks("No mean error differs from 0: no bias is seen.", width)) lines.push_back(line);
  for (size_t i = 0; i < s.ratio.size(); ++i) {
    const std::string state = "x(" + std::to_string(i + 1) + ")";
    // Pads the state's name to 7 columns so that the ratios line up: "x(1)" gets 3 blanks. A name
    // of 7 or more characters still gets one.
    lines.push_back(state + std::string(state.size() < 7 ? 7 - state.size() : 1, ' ') + Ratio() + "  " +
                    (std::isnan(s.ratio[i]) ? std::string("-") : Formatted("%.3f", s.ratio[i])));
  }
  return lines;
}

}  // namespace covrun
