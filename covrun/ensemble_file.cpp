// Writing, reading and combining ensemble histories.
#include "covrun/ensemble_file.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numeric>

#include "platform/dosfs.h"
#include "platform/numtext.h"

namespace covrun {

namespace {

// The longest line of an ensemble history: n = 20 in the partial form takes
// about 1,800 characters.
constexpr size_t kLongestLine = 64 * 1024;
// How far the filter sigmas of two parts of one ensemble may differ (the
// machines that ran them may round the last bits otherwise).
constexpr double kSameSigma = 1e-9;
// How closely the bounds of a file must match those of its degrees of
// freedom.
constexpr double kSameBound = 1e-7;
// The fields of a line besides the step: 3 per state and 3 of the NEES.
constexpr int kFieldsPerState = 3, kNeesFields = 3;
// The column width of the partial form: the suite's file number format.
constexpr size_t kPartialWidth = 28;

// The partial form uses the suite's file number format, whose columns are kPartialWidth wide; the
// table form rounds to fewer digits, which is why CombineEnsembles takes partial files only.
std::string Field(double value, bool partial) { return partial ? num::FileNumber(value) : HistoryField(value); }

// The text must be a whole unsigned number from its first character to its last: an empty text, a
// sign, a blank, a tail as in "12x" or a value past 64 bits gives false, and value then keeps what
// it held.
bool Whole(const std::string& text, uint64_t& value) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size();
}

std::string SeedText(const std::vector<std::pair<uint64_t, uint64_t>>& seeds, const char* joint, const char* between) {
  std::string text;
  for (size_t i = 0; i < seeds.size(); ++i)
    text += (i == 0 ? "" : between) + std::to_string(seeds[i].first) + joint + std::to_string(seeds[i].second);
  return text;
}

// Line 2 read back; false when it is not an ensemble history's.
bool ParseLine2(const std::string& line, EnsembleFileHeader& h) {
  const std::vector<std::string> t = HistoryFields(line);
  if (t.empty() || t[0] != "ensemble") return false;
  size_t i = 1;
  // Moves on only when the word matches, so an optional word that is absent ("dof") leaves i in
  // place for the next test.
  const auto word = [&](const char* w) { return i < t.size() && t[i] == w ? (++i, true) : false; };
  // The bound is tested on the unsigned value, before the cast to long; a refused number leaves
  // both v and i as they were.
  const auto whole = [&](long& v) {
    uint64_t u = 0;
    if (i >= t.size() || !Whole(t[i], u) || u > static_cast<uint64_t>(kMaxRuns) * kMaxSteps) return false;
    v = static_cast<long>(u);
    ++i;
    return true;
  };
  long n = 0, estimated = 0;
  if (!word("runs") || !whole(h.runs) || !word("seeds")) return false;
  // Takes pairs of seeds until the word "steps". With an odd count, as in "1 8 20 steps", "steps"
  // falls in the place of a last seed, is no number, and the line is refused.
  while (i + 1 < t.size() && t[i] != "steps") {
    std::pair<uint64_t, uint64_t> range;
    if (!Whole(t[i], range.first) || !Whole(t[i + 1], range.second)) return false;
    h.seeds.push_back(range);
    i += 2;
  }
  if (!word("steps") || !whole(h.steps) || !word("states") || !whole(n) || !word("estimated") || !whole(estimated))
    return false;
  // The degrees of freedom, "d" or "d1-d2" (files written before say none;
  // the bounds of each step give them in any case).
  if (word("dof")) {
    if (i >= t.size()) return false;
    const std::string& dof = t[i++];
    const size_t dash = dof.find('-');
    uint64_t fewest = 0, most = 0;
    // Without a dash both calls read the whole word, so "6" gives fewest = most = 6, while "3-6"
    // gives 3 and 6. The limit of 20 is the largest n accepted below.
    if (!Whole(dof.substr(0, dash), fewest) || !Whole(dash == std::string::npos ? dof : dof.substr(dash + 1), most) ||
        fewest > most || most > 20)
      return false;
    h.dofFewest = static_cast<int>(fewest);
    h.dofMost = static_cast<int>(most);
  }
  if (!word("truth") || i >= t.size()) return false;
  h.truth = t[i++];
  if (!word("form") || i >= t.size() || (t[i] != "table" && t[i] != "partial")) return false;
  h.partial = t[i] == "partial";
  h.n = static_cast<int>(n);
  h.estimated = static_cast<int>(estimated);
  // The ranges are tested on the long values, not on the ints stored above. At least one seed
  // range is required because CombineEnsembles sorts the parts by seeds.front().
  return !h.seeds.empty() && n >= 1 && n <= 20 && estimated >= 1 && estimated <= n && h.runs >= 1;
}

// "" when the seed ranges of line 2 hold its runs, each seed once and none
// past the last seed (a range never wraps round to 0); otherwise the reason.
std::string SeedRangesFault(const EnsembleFileHeader& h) {
  uint64_t seeds = 0;
  const uint64_t runs = static_cast<uint64_t>(h.runs);
  for (const auto& [first, last] : h.seeds) {
    // Must come before the subtraction below: the seeds are unsigned, so last - first would wrap
    // to a huge number if last were smaller.
    if (last < first)
      return "the seeds " + std::to_string(first) + " to " + std::to_string(last) + " are no range: the last seed is below the first";
    // last - first < runs here, so the count cannot wrap.
    if (last - first >= runs || seeds + (last - first) + 1 > runs) break;
    // Both ends belong to the range: 1 to 8 counts 8 seeds, 5 to 5 counts one.
    seeds += last - first + 1;
  }
  if (seeds != runs) return "its seed ranges do not hold its " + std::to_string(h.runs) + " runs";
  return {};
}

// The degrees of freedom whose bounds for runs runs are those read.
bool DegreesOf(long runs, int most, const NeesBounds& read, int& dof) {
  // The difference is relative to the larger of the two, since the file's digits are rounded; two
  // zeros still match, because 0 <= 0 holds.
  const auto same = [](double a, double b) { return std::abs(a - b) <= kSameBound * std::max(std::abs(a), std::abs(b)); };
  // A step's line holds no degrees of freedom, only the bounds they lead to, so each candidate's
  // bounds are worked out again and compared; the smallest d that matches is taken.
  for (int d = 0; d <= most; ++d) {
    const NeesBounds b = MeanNeesBounds(runs, d);
    if (same(b.lower, read.lower) && same(b.upper, read.upper)) {
      dof = d;
      return true;
    }
  }
  return false;
}

// A part's sums: the means, the squared deviations from its sample sigmas,
// the NEES summed from its mean.
EnsembleSums SumsOf(const EnsembleResult& part) {
  EnsembleSums sums = EmptySums(part.n, part.steps);
  sums.runs = part.runs;
  sums.mean = part.mean;
  const double spread = static_cast<double>(part.runs - 1);
  // Undoes the division by K - 1 and the root of a sample sigma, as MergeSums needs sums: a sigma
  // of 0.5 over 9 runs gives 0.25 * 8 = 2. The part's arrays must hold n numbers for each of its
  // steps, for the loop runs over the size of the sums.
  for (size_t j = 0; j < sums.m2.size(); ++j) sums.m2[j] = part.sampleSigma[j] * part.sampleSigma[j] * spread;
  // The mean NEES times the runs is their sum again: a mean of 3 over 8 runs gives 24.
  for (size_t k = 0; k < sums.nees.size(); ++k) sums.nees[k] = part.nees[k] * static_cast<double>(part.runs);
  return sums;
}

// " dof d" (" dof d1-d2" when the steps differ), "" when not known.
std::string DofText(const EnsembleFileHeader& h) {
  // A negative dofFewest marks the degrees as unknown; WriteEnsembleHistory leaves it so when the
  // result has no step.
  if (h.dofFewest < 0) return {};
  return " dof " + std::to_string(h.dofFewest) + (h.dofMost != h.dofFewest ? "-" + std::to_string(h.dofMost) : "");
}

}  // namespace

std::vector<std::string> EnsembleHeaderLines(const EnsembleFileHeader& h) {
  const std::string truth = h.truth == kOwnTruth ? "the run's own model" : "from " + h.truth;
  std::vector<std::string> names;
  // The columns must stand in the order EnsembleLine writes them: three for each state, then the
  // three of the NEES.
  for (int i = 1; i <= h.n; ++i)
    for (const char* what : {"mean", "sample", "filter"}) names.push_back(std::string(what) + "(" + std::to_string(i) + ")");
  for (const char* what : {"nees", "lower", "upper"}) names.push_back(what);
  return {h.title + ": ensemble of " + std::to_string(h.runs) + " runs, seeds " + SeedText(h.seeds, " to ", ", ") +
              ", truth " + truth + "; per step the mean error, sample sigma and filter sigma of each state, then the "
              "mean NEES and its 95 % bounds",
          "ensemble runs " + std::to_string(h.runs) + " seeds " + SeedText(h.seeds, " ", " ") + " steps " +
              std::to_string(h.steps) + " states " + std::to_string(h.n) + " estimated " + std::to_string(h.estimated) +
              DofText(h) + " truth " + h.truth + " form " + (h.partial ? "partial" : "table"),
          ColumnLine(names, h.partial ? kPartialWidth : 1 + kHistoryValueWidth)};
}

// State i of step k stands at k * n + i, so with n = 3 step 2 starts at index 6. No range is
// checked here: k must be below r.steps.
std::string EnsembleLine(long k, const EnsembleResult& r, bool partial) {
  std::string line = num::IntText(k, kHistoryStepWidth);
  const size_t n = static_cast<size_t>(r.n), at = static_cast<size_t>(k) * n;
  for (size_t i = 0; i < n; ++i)
    line += Field(r.mean[at + i], partial) + Field(r.sampleSigma[at + i], partial) + Field(r.filterSigma[at + i], partial);
  const size_t s = static_cast<size_t>(k);
  return line + Field(r.nees[s], partial) + Field(r.bounds[s].lower, partial) + Field(r.bounds[s].upper, partial);
}

void WriteEnsembleHistory(History& h, const EnsembleFileHeader& header, const EnsembleResult& result) {
  EnsembleFileHeader named = header;
  // The range of degrees is always taken from the result, whatever the header brought. The -1
  // stands for "none yet", and the first step replaces it outright because std::min would keep it.
  // Steps of 3, 6 and 6 degrees give 3 and 6, written "3-6".
  named.dofFewest = named.dofMost = -1;
  for (long k = 0; k < result.steps && k < static_cast<long>(result.dof.size()); ++k) {
    const int d = result.dof[static_cast<size_t>(k)];
    named.dofFewest = named.dofFewest < 0 ? d : std::min(named.dofFewest, d);
    named.dofMost = std::max(named.dofMost, d);
  }
  HistoryText(h, EnsembleHeaderLines(named));
  // When no history was asked for, h is not open and the loop writes nothing.
  for (long k = 0; k < result.steps && h.Open(); ++k) WriteRaw(h, EnsembleLine(k, result, header.partial));
}

// fault must come in empty, as it both keeps the loop going and decides the return value.
// openError is set only when the file cannot be opened, which tells that case from a file with bad
// content. After a false return, header and result may be partly filled.
bool ReadEnsembleHistory(const std::string& name, EnsembleFileHeader& header, EnsembleResult& result,
                         std::string& fault, int& openError) {
  header = EnsembleFileHeader{};
  result = EnsembleResult{};
  openError = 0;
  dos::TextFile f;
  if (const int rc = dos::OpenRead(f, name); rc != dos::kOk) {
    openError = rc;
    fault = "The ensemble history " + dos::FullPath(name) + " cannot be opened (" + std::string(dos::ErrorText(rc)) + ")";
    return false;
  }
  const std::string of = "The ensemble history " + name;
  bool cut = false;
  const std::string line1 = dos::ReadLine(f, kLongestLine, '\0', cut);
  const std::string line2 = dos::Eof(f) ? std::string() : dos::ReadLine(f, kLongestLine, '\0', cut);
  if (!ParseLine2(line2, header)) {
    fault = of + ", line 2: it is not the line of an ensemble history (\"ensemble runs K seeds ...\")";
    dos::Close(f);
    return false;
  }
  if (const std::string why = SeedRangesFault(header); !why.empty()) {
    fault = of + ", line 2: " + why;
    dos::Close(f);
    return false;
  }
  header.title = line1.substr(0, line1.find(':'));
  if (!dos::Eof(f)) dos::SkipLine(f);  // the column names
  result.runs = header.runs;
  result.n = header.n;
  result.estimated = header.estimated;
  result.seeds = header.seeds;
  // The step, three fields a state and three of the NEES: n = 2 makes 1 + 6 + 3 = 10.
  const size_t fields = 1 + kFieldsPerState * static_cast<size_t>(header.n) + kNeesFields;
  int lineNumber = 3;
  while (fault.empty() && !dos::Eof(f)) {
    const std::string line = dos::ReadLine(f, kLongestLine, '\0', cut);
    ++lineNumber;
    const std::string at = of + ", line " + std::to_string(lineNumber) + ": ";
    const std::vector<std::string> t = HistoryFields(line);
    // Tested before the fields are converted, because a number cut short could still read as a
    // valid one.
    if (cut) {
      fault = at + "longer than " + std::to_string(kLongestLine) + " characters";
      break;
    }
    if (t.empty()) continue;
    std::vector<double> v(t.size());
    for (size_t j = 0; j < t.size() && fault.empty(); ++j)
      if (!num::DecimalToReal(t[j], v[j])) fault = at + "\"" + t[j] + "\" is not a number";
    if (!fault.empty()) break;
    if (t.size() != fields) {
      fault = at + std::to_string(t.size()) + " fields; an ensemble of n = " + std::to_string(header.n) + " has " +
              std::to_string(fields);
      break;
    }
    // result.steps counts the steps taken so far and so is also the number due next, from 0 on. A
    // step missing, repeated or out of order is refused, which keeps the index k * n + i true for
    // the arrays filled below.
    if (v[0] != static_cast<double>(result.steps)) {
      fault = at + "step " + t[0] + " stands where step " + std::to_string(result.steps) + " is due";
      break;
    }
    for (int i = 0; i < header.n; ++i) {
      result.mean.push_back(v[1 + kFieldsPerState * static_cast<size_t>(i)]);
      result.sampleSigma.push_back(v[2 + kFieldsPerState * static_cast<size_t>(i)]);
      result.filterSigma.push_back(v[3 + kFieldsPerState * static_cast<size_t>(i)]);
    }
    // The bounds are the last two fields and the mean NEES stands just before them: for n = 2,
    // v[8] and v[9], with the NEES in v[7].
    const NeesBounds bounds{v[fields - 2], v[fields - 1]};
    int dof = 0;
    if (!DegreesOf(header.runs, header.estimated, bounds, dof)) {
      fault = at + "its NEES bounds are those of no number of degrees of freedom for " + std::to_string(header.runs) +
              " runs";
      break;
    }
    result.nees.push_back(v[fields - 3]);
    result.bounds.push_back(bounds);
    result.dof.push_back(dof);
    ++result.steps;
  }
  dos::Close(f);
  // Catches a file that ends early at a line's end, where every line read was good in itself.
  if (fault.empty() && result.steps != header.steps)
    fault = of + " holds " + std::to_string(result.steps) + " steps; its line 2 says " + std::to_string(header.steps);
  return fault.empty();
}

// names, headers and parts run in parallel: index j means the same file in all three. Everything
// is checked before anything is merged, and header and result are assigned only at the end, so a
// refusal leaves them untouched.
bool CombineEnsembles(const std::vector<std::string>& names, const std::vector<EnsembleFileHeader>& headers,
                      const std::vector<EnsembleResult>& parts, EnsembleFileHeader& header, EnsembleResult& result,
                      std::string& fault) {
  if (parts.empty()) {
    fault = "No ensemble history to combine";
    return false;
  }
  // The parts in the order of their seeds, so that the order they are
  // named in does not matter.
  std::vector<size_t> order(parts.size());
  std::iota(order.begin(), order.end(), 0);
  std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return headers[a].seeds.front() < headers[b].seeds.front(); });
  const EnsembleFileHeader& first = headers[order.front()];
  std::vector<std::pair<uint64_t, uint64_t>> seeds;
  for (size_t j : order) {
    const EnsembleFileHeader& h = headers[j];
    const std::string what = names[j] + " and " + names[order.front()];
    if (!h.partial) {
      fault = names[j] + " is written in the table form (9 digits): only partial files combine exactly";
      return false;
    }
    if (const std::string why = SeedRangesFault(h); !why.empty()) {
      fault = names[j] + ": " + why;
      return false;
    }
    // Equal steps and states must be settled before the loop below, which uses one index into the
    // arrays of both parts.
    if (h.title != first.title || h.truth != first.truth || h.steps != first.steps || h.n != first.n ||
        h.estimated != first.estimated) {
      fault = what + " are not parts of one ensemble: their mode type, truth, steps or states differ";
      return false;
    }
    // The filter's sigmas do not depend on the measurements, so parts of one ensemble share them
    // up to rounding. v / n is the step: with n = 3, index 7 belongs to step 2.
    for (size_t v = 0; v < parts[j].filterSigma.size(); ++v) {
      const double a = parts[j].filterSigma[v], b = parts[order.front()].filterSigma[v];
      if (std::abs(a - b) > kSameSigma * std::max(std::abs(a), std::abs(b)) || parts[j].dof[v / static_cast<size_t>(h.n)] !=
                                                                                    parts[order.front()].dof[v / static_cast<size_t>(h.n)]) {
        fault = what + " are not parts of one ensemble: their filter sigmas differ at step " +
                std::to_string(v / static_cast<size_t>(h.n));
        return false;
      }
    }
    for (const auto& range : h.seeds) seeds.push_back(range);
  }
  // Sorted again by range, because a part may hold several ranges with those of another part
  // between them.
  std::sort(seeds.begin(), seeds.end());
  std::vector<std::pair<uint64_t, uint64_t>> joined;
  for (const auto& range : seeds) {
    // As the ranges are sorted and those joined do not overlap, comparing with the last one is
    // enough; equal ranges are caught too.
    if (!joined.empty() && range.first <= joined.back().second) {
      fault = "The seeds " + std::to_string(range.first) + " to " + std::to_string(range.second) +
              " overlap others: a run would count twice";
      return false;
    }
    // Adjoining ranges become one: 1..8 and 9..16 give 1..16, while 1..8 and 20..27 stay apart.
    // The + 1 cannot wrap, for after a range ending at the last seed any further one has been
    // refused above.
    if (!joined.empty() && range.first == joined.back().second + 1)
      joined.back().second = range.second;
    else
      joined.push_back(range);
  }
  EnsembleSums sums = EmptySums(first.n, first.steps);
  // Merged in seed order, since the rounding of the sums depends on the order of the additions.
  for (size_t j : order) MergeSums(sums, SumsOf(parts[j]));
  result = StatisticsOf(sums, parts[order.front()].filterSigma, parts[order.front()].dof, first.estimated);
  result.seeds = joined;
  // The copy keeps the partial form, which every part was found to have, so the combined file can
  // itself be combined again; only the seeds and the runs change.
  header = first;
  header.seeds = joined;
  header.runs = sums.runs;
  return true;
}

}  // namespace covrun
