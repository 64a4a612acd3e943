// The autocorrelation: the rebuilt series (gaps, repeated and decreasing
// marks, the full arrays, a mark far beyond the others), the sums against a
// reference computed here over the series with its gaps, the lag counts, the
// mended last sample, r(0), the sign, an all-zero series, the refusals, and
// the table file, its heading and the summary panel.
#include "analysis/autocorrelation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "analyx_run.h"

namespace analysis::testing {
namespace {

// R(k) / R(0) over a series whose missing entries are empty: the mean of
// the products of the pairs present, no mean removed.
std::vector<long double> ReferenceR(const std::vector<std::optional<long double>>& s, int lags) {
  std::vector<long double> big(lags + 1, 0.0L);
  for (int k = 0; k <= lags; ++k) {
    long double sum = 0;
    int pairs = 0;
    for (size_t j = k; j < s.size(); ++j)
      if (s[j] && s[j - k]) {
        sum += *s[j] * *s[j - k];
        ++pairs;
      }
    big[k] = pairs ? sum / pairs : 0;
  }
  std::vector<long double> r(lags + 1, 0.0L);
  for (int k = 0; k <= lags; ++k) r[k] = big[0] == 0 ? 0 : big[k] / big[0];
  return r;
}

// Samples with time marks, scaled and rebuilt as the function does.
void Rebuild(const std::vector<double>& x, const std::vector<double>& marks, double dt) {
  ResetAnalyx();
  ax.n = static_cast<int>(x.size());
  for (size_t i = 0; i < x.size(); ++i) {
    ax.x[i] = x[i];
    ax.y[i] = marks[i];
  }
  ax.dt = dt;
  ax.secondColumn = 2;
  ax.autoTimeMark = false;
  hl::Start();
  ScaleSamples();
  RebuildSeries();
}

TEST(RebuildSeries, GapGetsOneMarker) {
  Rebuild({1, 2, 3, 4, 5}, {0, 1, 2, 4, 5}, 1.0);
  EXPECT_FALSE(ax.abort);
  ASSERT_EQ(ax.count, 6);
  const double expected[] = {0.2, 0.4, 0.6, kMissingMarker, 0.8, 1.0};
  for (int i = 0; i < 6; ++i) EXPECT_NEAR(ax.z[i], expected[i], 1e-12) << i;
  EXPECT_EQ(RecordLength(), 5);
}

TEST(RebuildSeries, RepeatedAndDecreasingMarksAddNoMarker) {
  Rebuild({1, 2, 3, 4}, {0, 1, 1, 2}, 1.0);
  EXPECT_EQ(ax.count, 4);
  Rebuild({1, 2, 3, 4}, {0, 1, 0.5, 1.5}, 1.0);
  EXPECT_EQ(ax.count, 4);
  for (int i = 0; i < 4; ++i) EXPECT_LT(ax.z[i], kMissingLimit);
}

TEST(RebuildSeries, FullArraysAreAcceptedOneMoreIsNot) {
  std::vector<double> x(1024), t(1024);
  for (int i = 0; i < 1024; ++i) x[i] = 1 + i % 7, t[i] = i * 0.5;
  Rebuild(x, t, 0.5);
  EXPECT_FALSE(ax.abort);
  EXPECT_EQ(ax.count, 1024);
  // 1023 samples and a gap of two steps: 1024 entries, accepted.
  x.pop_back();
  t.pop_back();
  t.back() += 0.5;
  Rebuild(x, t, 0.5);
  EXPECT_FALSE(ax.abort);
  EXPECT_EQ(ax.count, 1024);
  // A gap of three steps would need 1025 entries.
  t.back() += 0.5;
  Rebuild(x, t, 0.5);
  EXPECT_TRUE(ax.abort);
  EXPECT_EQ(hl::Text(10, 3, 46), "Too many data points generated in zero filling");
}

TEST(RebuildSeries, MarkFarBeyondTheOthersIsCaughtBeforeItsMarkers) {
  ResetAnalyx();
  ax.z.fill(-7.0L);
  Rebuild({1, 2, 3}, {0, 1, 1e30}, 1.0);
  EXPECT_TRUE(ax.abort);
  EXPECT_EQ(ax.count, 2);
  EXPECT_EQ(ax.z[2], 0.0) << "nothing written after the second sample";
  for (int i = 3; i < kSampleCapacity; ++i) ASSERT_EQ(ax.z[i], 0.0) << i;
}

class AutocorrelationRun : public AnalyxRun {
 protected:
  // A run of function 3: the column answers (empty for a one-column file),
  // the output name, the time increment answers (with marks) and the lag
  // answer, then Escape in the choice panel (or more keys) and in the menu.
  RunResult RunOn(const std::string& file, const hl::Script& columns, const std::string& out, const hl::Script& dt,
                  const std::string& lags, hl::Script after = hl::Keys({kEscape, kEscape})) {
    dir_.Put("a.dat", file);
    return Run(Name("A.DAT") + hl::Text("3") + DefaultLines() + columns + Answer("") + Answer(out) + dt +
               Answer(lags) + Later(std::move(after)));
  }
  // The value column of the table file after its four heading lines.
  std::vector<double> TableValues(const std::string& name, std::vector<std::string>* heading = nullptr) {
    std::istringstream in(dir_.Get(name));
    std::string line;
    std::vector<double> values;
    for (int i = 0; i < 4 && std::getline(in, line); ++i)
      if (heading) heading->push_back(line);
    int k = 0;
    while (std::getline(in, line)) {
      EXPECT_EQ(line.size(), 35u) << line;  // 6 + 28 and the CR
      EXPECT_EQ(std::stoi(line.substr(0, 6)), k++);
      values.push_back(std::stod(line.substr(6, 28)));
    }
    return values;
  }
};

TEST_F(AutocorrelationRun, HeadingTableAndSummaryText) {
  RunResult r = RunOn("2\r\n2\r\n2\r\n2\r\n", {}, "AC.TXT", {}, "1", hl::Keys({'x'}));
  EXPECT_TRUE(r.scriptEnded);
  // The table is whole on disk while the summary and the panel show.
  EXPECT_EQ(dir_.Get("AC.TXT"),
            "AUTOCORRELATION FUNCTION OUTPUT DATA\r\n"
            "  Record Length = 4  Number of Points = 4  Number of Lags = 1\r\n"
            "  Mean-Square Value =    4.00000000000000000E+0000\r\n"
            "\r\n"
            "     0   1.00000000000000000E+0000\r\n"
            "     1   1.00000000000000000E+0000\r\n");
  EXPECT_EQ(hl::Text(1, 3, 21), "    Record Length = 4");
  EXPECT_EQ(hl::Text(1, 6, 24), "    Number of Points = 4");
  EXPECT_EQ(hl::Text(1, 9, 22), "    Number of Lags = 1");
  EXPECT_EQ(hl::Text(1, 12, 40), "    Mean-Square Value =         4.000000");
  EXPECT_EQ(hl::At(1, 3).Background(), 7);
  EXPECT_EQ(hl::At(5, 3).Foreground(), 1);
  EXPECT_EQ(hl::Text(1, 20, 47), "       [ENTER] to view Autocorrelation Function");
}

TEST_F(AutocorrelationRun, TimeMarkedSeriesAgainstTheReference) {
  // Marks 0, 1, 2, 4, 5, 6, 9 with dt 1: gaps at 3, 7 and 8.
  const std::vector<double> x{0.5, -1.25, 2.0, 0.75, -0.5, 1.5, -2.5}, t{0, 1, 2, 4, 5, 6, 9};
  std::string file = "T X\r\n";
  for (size_t i = 0; i < x.size(); ++i) file += std::to_string(t[i]) + " " + std::to_string(x[i]) + "\r\n";
  RunResult r = RunOn(file, Answer("2") + Answer("1"), "AC.TXT", Answer("1"), "6");
  EXPECT_EQ(r.code, 0);
  std::vector<std::optional<long double>> s(10);
  for (size_t i = 0; i < x.size(); ++i) s[static_cast<size_t>(t[i])] = x[i];
  const std::vector<long double> ref = ReferenceR(s, 6);
  std::vector<std::string> heading;
  const std::vector<double> got = TableValues("AC.TXT", &heading);
  ASSERT_EQ(got.size(), 7u);
  for (int k = 0; k <= 6; ++k) EXPECT_NEAR(got[k], static_cast<double>(ref[k]), 1e-11) << k;
  EXPECT_EQ(got[0], 1.0);
  EXPECT_EQ(heading[1], "  Record Length = 9  Number of Points = 7  Number of Lags = 6\r");
  // R(0) is the mean square of the samples present.
  long double ms = 0;
  for (double v : x) ms += static_cast<long double>(v) * v;
  EXPECT_NEAR(std::stod(heading[2].substr(22)), static_cast<double>(ms / 7), 1e-11);
}

TEST_F(AutocorrelationRun, LastSampleOfTheRebuiltSeriesCounts) {
  // x = 1, 1, 1, -1 at marks 0..3: with all four entries r(1) = (1/3) / 1;
  // without the last, it would be 1.
  RunResult r = RunOn("0 1\r\n1 1\r\n2 1\r\n3 -1\r\n", Answer("2") + Answer("1"), "AC.TXT", Answer("1"), "1");
  EXPECT_EQ(r.code, 0);
  std::vector<std::string> heading;
  const std::vector<double> got = TableValues("AC.TXT", &heading);
  ASSERT_EQ(got.size(), 2u);
  EXPECT_NEAR(got[1], 1.0 / 3.0, 1e-12);
  EXPECT_EQ(heading[1], "  Record Length = 3  Number of Points = 4  Number of Lags = 1\r");
}

TEST_F(AutocorrelationRun, DefaultLagsAndLagsAboveN) {
  std::string file;
  std::vector<std::optional<long double>> s;
  for (int i = 1; i <= 10; ++i) {
    const std::string v = std::to_string(std::sin(i));
    file += v + "\r\n";
    s.push_back(std::stold(v));
  }
  // Empty answer: L = round(10 / 4) = 3 (half away from zero); 4 heading
  // lines and L + 1 values.
  EXPECT_EQ(RunOn(file, {}, "AC.TXT", {}, "").code, 0);
  EXPECT_EQ(TableValues("AC.TXT").size(), 4u);
  // 50 becomes N = 10; lag 10 has no pair.
  EXPECT_EQ(RunOn(file, {}, "AC.TXT", {}, "50").code, 0);
  const std::vector<double> got = TableValues("AC.TXT");
  ASSERT_EQ(got.size(), 11u);
  EXPECT_EQ(got[10], 0.0);
  const std::vector<long double> ref = ReferenceR(s, 10);
  for (int k = 0; k <= 10; ++k) EXPECT_NEAR(got[k], static_cast<double>(ref[k]), 1e-11) << k;
}

TEST_F(AutocorrelationRun, SignOfTheSeriesDoesNotMatter) {
  EXPECT_EQ(RunOn("1\r\n-3\r\n2\r\n0.5\r\n-1\r\n", {}, "P.TXT", {}, "3").code, 0);
  EXPECT_EQ(RunOn("-1\r\n3\r\n-2\r\n-0.5\r\n1\r\n", {}, "M.TXT", {}, "3").code, 0);
  EXPECT_EQ(dir_.Get("P.TXT"), dir_.Get("M.TXT"));
  EXPECT_FALSE(dir_.Get("P.TXT").empty());
}

TEST_F(AutocorrelationRun, AllZeroSeries) {
  RunResult r = RunOn("0\r\n0\r\n0\r\n0\r\n", {}, "Z.TXT", {}, "2", hl::Keys({'x'}));
  EXPECT_TRUE(r.scriptEnded);
  EXPECT_EQ(hl::Text(1, 12, 40), "    Mean-Square Value =         0.000000");
  std::vector<std::string> heading;
  const std::vector<double> got = TableValues("Z.TXT", &heading);
  EXPECT_EQ(got, (std::vector<double>{0, 0, 0}));
  EXPECT_EQ(heading[2], "  Mean-Square Value =    0.00000000000000000E+0000\r");
}

TEST_F(AutocorrelationRun, TimeIncrementAndNegativeLagsAreAskedAgain) {
  RunResult r = RunOn("0 1\r\n1 2\r\n2 3\r\n", Answer("2") + Answer("1"), "AC.TXT",
                      Answer("0") + Answer("-1") + Answer("2"), "-2", hl::Keys({}));
  // The keys run out at the second lag question.
  EXPECT_TRUE(r.scriptEnded);
  EXPECT_EQ(ax.dt, 2.0);
  EXPECT_TRUE(OnScreen("Total Number of Lags to be computed (<3) - -2"));
  RunResult r2 = RunOn("0 1\r\n1 2\r\n2 3\r\n", Answer("2") + Answer("1"), "AC.TXT", Answer("0") + Answer("1"),
                       "-2", Answer("1") + hl::AtTime(200000000, hl::Keys({kEscape, kEscape})));
  EXPECT_EQ(r2.code, 0);
  EXPECT_EQ(ax.lags, 1);
}

TEST_F(AutocorrelationRun, SeriesTooShortForTheDefaultShowsNoData) {
  RunResult r = RunOn("5\r\n", {}, "AC.TXT", {}, "", hl::Keys({}));
  EXPECT_TRUE(r.scriptEnded);
  EXPECT_TRUE(OnScreen("ANALYX - FUNCTIONS MENU"));
  EXPECT_EQ(ax.lags, 0);
  EXPECT_EQ(dir_.Get("AC.TXT"), "") << "nothing computed, nothing written";
}

}  // namespace
}  // namespace analysis::testing
