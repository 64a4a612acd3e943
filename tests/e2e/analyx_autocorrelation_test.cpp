// ANALYX's autocorrelation in a real terminal: GAPS.DAT with its time marks
// and dt = 0.5 (missing samples left out of the sums), 20 lags and a table
// file, checked against the lagged products computed here over the time
// indices; the summary, the stem graph with its labels, back to the menu.
// And SINE3.DAT's clean column with automatic time marks and the default
// number of lags, N / 4.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "support/analyx_term.h"

namespace fs = std::filesystem;

namespace {

struct Acf {
  long recordLength = 0;
  long double meanSquare = 0;
  std::vector<long double> r;  // normalised, lags 0..L
};

// Samples placed at their time index round((t - t0) / dt), every one of
// them used (the last too: it is a sample like the others); R(k) is the
// mean of x(s) x(s + k) over the pairs whose two indices both hold a sample.
Acf ByTimeIndex(const std::vector<double>& t, const std::vector<double>& x, double dt, int lags) {
  std::map<long, long double> at;
  long last = 0;
  for (size_t i = 0; i < t.size(); ++i) {
    last = std::lround((t[i] - t[0]) / dt);
    at[last] = x[i];
  }
  Acf out;
  out.recordLength = std::lround(static_cast<double>(last) * dt);
  std::vector<long double> big(static_cast<size_t>(lags) + 1);
  for (int k = 0; k <= lags; ++k) {
    long double sum = 0;
    long pairs = 0;
    for (const auto& [s, v] : at) {
      auto other = at.find(s + k);
      if (other != at.end()) {
        sum += v * other->second;
        ++pairs;
      }
    }
    big[static_cast<size_t>(k)] = pairs == 0 ? 0 : sum / pairs;
  }
  out.meanSquare = big[0];
  for (long double v : big) out.r.push_back(v / big[0]);
  return out;
}

using AnalyxAutocorrelation = testsupport::AnalyxTerm;

TEST_F(AnalyxAutocorrelation, GapsWithTimeMarksToTableSummaryAndGraph) {
  StartAtMenu({"ESTIMO_GRAPHICS=symbols"});
  NameInput("GAPS.DAT");
  term_.Keys({"3"});
  ASSERT_TRUE(term_.Wait("AUTOCORRELATION FUNCTION", 10)) << term_.Screen();
  ASSERT_TRUE(AnswerLineQuestions("", "", "", "There are 2 columns of data")) << term_.Screen();
  ASSERT_TRUE(term_.Wait("Enter column # for data samples-", 5)) << term_.Screen();
  ASSERT_TRUE(Answer("2", "Enter column # for Time Mark-")) << term_.Screen();
  ASSERT_TRUE(term_.Wait("< Hit [ENTER] for Auto Time Mark >", 5)) << term_.Screen();
  // The data column itself is no time mark column: asked again.
  term_.Type("2");
  term_.Keys({"Enter"});
  ASSERT_TRUE(term_.Wait("Time Mark- 2", 5)) << term_.Screen();
  ASSERT_TRUE(Answer("1", "Total number of samples to evaluate [230]?")) << term_.Screen();
  ASSERT_TRUE(Answer("", "Output File Name (Hit [ENTER] if none)-")) << term_.Screen();
  ASSERT_TRUE(Answer("gaps.acf", "Enter the nominal time increment -")) << term_.Screen();
  ASSERT_TRUE(Answer("0.5", "Total Number of Lags to be computed (<230) -")) << term_.Screen();
  ASSERT_TRUE(Answer("20", "CHOOSE ONE", 30)) << term_.Screen();
  ASSERT_TRUE(term_.Wait("[ESC] to exit from program", 5)) << term_.Screen();

  const auto t = testsupport::Column(dir_ / "GAPS.DAT", 2, 1);
  const auto x = testsupport::Column(dir_ / "GAPS.DAT", 2, 2);
  ASSERT_EQ(t.size(), 230u);
  const Acf ref = ByTimeIndex(t, x, 0.5, 20);

  const std::string summary = term_.Screen();
  EXPECT_NE(summary.find("    Record Length = " + std::to_string(ref.recordLength)), std::string::npos) << summary;
  EXPECT_NE(summary.find("    Number of Points = 230"), std::string::npos) << summary;
  EXPECT_NE(summary.find("    Number of Lags = 20"), std::string::npos) << summary;
  char ms[64];
  std::snprintf(ms, sizeof ms, "    Mean-Square Value = %16.6Lf", ref.meanSquare);
  EXPECT_NE(summary.find(ms), std::string::npos) << ms << "\n" << summary;
  EXPECT_NE(summary.find("       [ENTER] to view Autocorrelation Function"), std::string::npos) << summary;

  // The graph: lags 0 to 20 on an X axis from 0 to 22 (labels every 5), the
  // normalised values on -1 to 1 (labels every 0.5).
  term_.Keys({"Enter"});
  ASSERT_TRUE(Gone("CHOOSE ONE")) << term_.Screen();
  ASSERT_TRUE(term_.Wait("-1.0", 10)) << term_.Screen();
  std::vector<std::string> yLabels, xLabels;
  static const std::regex yLabel("^ *(-?[0-9]\\.[0-9]).*");
  static const std::regex number("-?[0-9]+(\\.[0-9]+)?");
  std::string screen = term_.Screen(), line;
  for (size_t at = 0; at <= screen.size(); ++at) {
    if (at < screen.size() && screen[at] != '\n') {
      line += screen[at];
      continue;
    }
    std::smatch m;
    if (std::regex_match(line, m, yLabel)) yLabels.push_back(m[1]);
    if (line.find("15") != std::string::npos && line.find("20") != std::string::npos) {
      xLabels.clear();
      for (auto it = std::sregex_iterator(line.begin(), line.end(), number); it != std::sregex_iterator(); ++it)
        xLabels.push_back(it->str());
    }
    line.clear();
  }
  EXPECT_EQ(yLabels, (std::vector<std::string>{"1.0", "0.5", "0.0", "-0.5", "-1.0"})) << screen;
  EXPECT_EQ(xLabels, (std::vector<std::string>{"0", "5", "10", "15", "20"})) << screen;
  term_.Keys({"Space"});
  ASSERT_TRUE(term_.Wait("CHOOSE ONE", 10)) << term_.Screen();
  EXPECT_EQ(term_.Screen(), summary);
  term_.Keys({"Escape"});
  ASSERT_TRUE(term_.Wait("ANALYX - FUNCTIONS MENU", 10)) << term_.Screen();

  // The table: heading, then lags 0 to 20 in 6 + 28 columns.
  const auto table = testsupport::FileLines(dir_ / "gaps.acf");
  ASSERT_EQ(table.size(), 4u + 21u);
  EXPECT_EQ(table[0], "AUTOCORRELATION FUNCTION OUTPUT DATA");
  EXPECT_EQ(table[1], "  Record Length = " + std::to_string(ref.recordLength) +
                          "  Number of Points = 230  Number of Lags = 20");
  ASSERT_EQ(table[2].rfind("  Mean-Square Value = ", 0), 0u) << table[2];
  ASSERT_EQ(table[2].size(), 22u + 28u) << table[2];
  EXPECT_NEAR(std::stod(table[2].substr(22)), static_cast<double>(ref.meanSquare), 1e-9) << table[2];
  EXPECT_EQ(table[3], "");
  static const std::regex value(" {2}[ -][0-9]\\.[0-9]{17}E[+-][0-9]{4}");
  for (int k = 0; k <= 20; ++k) {
    const std::string& row = table[4 + static_cast<size_t>(k)];
    ASSERT_EQ(row.size(), 34u) << row;
    EXPECT_EQ(std::stoi(row.substr(0, 6)), k) << row;
    EXPECT_TRUE(std::regex_match(row.substr(6), value)) << row;
    EXPECT_NEAR(std::stod(row.substr(6)), static_cast<double>(ref.r[static_cast<size_t>(k)]), 1e-9) << "lag " << k;
  }
  EXPECT_EQ(table[4].substr(6), "   1.00000000000000000E+0000");

  term_.Keys({"Escape"});
  EXPECT_EQ(term_.Status(10), 0);
}

TEST_F(AnalyxAutocorrelation, AutomaticTimeMarksAndDefaultLags) {
  StartAtMenu();
  NameInput("SINE3.DAT");
  term_.Keys({"3"});
  ASSERT_TRUE(AnswerLineQuestions("", "", "", "Enter column # for data samples-")) << term_.Screen();
  ASSERT_TRUE(Answer("3", "Enter column # for Time Mark-")) << term_.Screen();
  ASSERT_TRUE(Answer("", "Total number of samples to evaluate [128]?")) << term_.Screen();
  ASSERT_TRUE(Answer("", "Output File Name (Hit [ENTER] if none)-")) << term_.Screen();
  ASSERT_TRUE(Answer("clean.acf", "Total Number of Lags to be computed (<128) -")) << term_.Screen();
  EXPECT_EQ(term_.Screen().find("nominal time increment"), std::string::npos);
  ASSERT_TRUE(Answer("", "CHOOSE ONE", 30)) << term_.Screen();
  EXPECT_NE(term_.Screen().find("    Record Length = 128"), std::string::npos) << term_.Screen();
  EXPECT_NE(term_.Screen().find("    Number of Lags = 32"), std::string::npos) << term_.Screen();
  term_.Keys({"Escape"});
  ASSERT_TRUE(term_.Wait("ANALYX - FUNCTIONS MENU", 10)) << term_.Screen();

  // Without time marks every sample counts: R(k) = sum x_j x_(j-k) / (N - k).
  const auto x = testsupport::Column(dir_ / "SINE3.DAT", 2, 3);
  ASSERT_EQ(x.size(), 128u);
  std::vector<long double> big(33);
  for (size_t k = 0; k <= 32; ++k) {
    long double sum = 0;
    for (size_t j = k; j < x.size(); ++j) sum += static_cast<long double>(x[j]) * x[j - k];
    big[k] = sum / static_cast<long double>(x.size() - k);
  }
  const auto table = testsupport::FileLines(dir_ / "clean.acf");
  ASSERT_EQ(table.size(), 4u + 33u);
  EXPECT_EQ(table[1], "  Record Length = 128  Number of Points = 128  Number of Lags = 32");
  for (size_t k = 0; k <= 32; ++k)
    EXPECT_NEAR(testsupport::Numbers(table[4 + k]).at(1), static_cast<double>(big[k] / big[0]), 1e-9) << k;
  // A clean sinusoid of period 16: one period on, the products are the squares.
  EXPECT_NEAR(testsupport::Numbers(table[4 + 16]).at(1), 1.0, 1e-5);
  term_.Keys({"Escape"});
  EXPECT_EQ(term_.Status(10), 0);
}

}  // namespace
