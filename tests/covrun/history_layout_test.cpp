// Every history COVRUN writes, read back by a reader of this test that
// splits a line at blanks only: a zero-mean model gives values of both
// signs, and each one must stand apart from the one before it. Every line
// after the header lines has the step and its count of values, each token a
// whole number in the table form, the line as wide as its fields. The
// estimate history's values are those of a filter written here.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "covrun_run.h"

namespace {

using namespace covruntest;

// Reads a history: two header lines that begin with a word, then per line
// the step and count values. Returns the values of each line.
std::vector<std::vector<double>> ReadHistory(const std::string& text, size_t count, long steps, int linesPerStep,
                                             int& negatives) {
  std::vector<std::vector<double>> out;
  const auto lines = Lines(text);
  EXPECT_EQ(lines.size(), 2u + static_cast<size_t>(steps * linesPerStep));
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::vector<std::string> tokens = SplitAtBlanks(lines[i]);
    if (i < 2) {
      EXPECT_TRUE(!tokens.empty() && std::isalpha(static_cast<unsigned char>(tokens[0][0]))) << lines[i];
      continue;
    }
    EXPECT_EQ(lines[i].size(), 6 + 18 * count) << lines[i];
    EXPECT_EQ(tokens.size(), 1 + count) << lines[i];
    std::vector<double> values;
    for (size_t t = 0; t < tokens.size(); ++t) {
      char* end = nullptr;
      const double v = std::strtod(tokens[t].c_str(), &end);
      EXPECT_EQ(*end, '\0') << "line " << i + 1 << ": \"" << tokens[t] << "\" is not one number";
      if (t > 0) {
        EXPECT_EQ(tokens[t].size(), v < 0 ? 17u : 16u) << tokens[t];  // d.dddddddd E+dddd, and its sign
      }
      if (v < 0) ++negatives;
      values.push_back(v);
    }
    EXPECT_EQ(values[0], static_cast<double>((i - 2) / static_cast<size_t>(linesPerStep))) << lines[i];
    out.push_back(values);
  }
  return out;
}

class HistoryLayout : public ::testing::Test {
 protected:
  void SetUp() override {
    dir.Data("PHI.DAT", Header("2:2", "C"), {"0.9 0.5", "-0.4 0.8"});
    dir.Data("Q.DAT", Header("2:2", "C"), {"0.3", "0.1 0.2"});
    dir.Data("H.DAT", Header("1:2", "C"), {"1 -1"});
    dir.Data("R.DAT", Header("1:1", "C"), {"0.5"});
    dir.Data("P0.DAT", Header("2:2", ""), {"2", "-0.5 1"});
    dir.Data("X0.DAT", Header("2:1", ""), {"0", "0"});
  }
  std::string Run(const std::string& line1, const std::string& out, bool generation = false) {
    return dir.Parameters(line1, "1",
                          {"C PHI.DAT", "C Q.DAT", "C H.DAT", "C R.DAT", generation ? "  " : "  X0.DAT", "  P0.DAT",
                           "F Z.DAT", "  " + out});
  }
  CovrunFolder dir;
};

TEST_F(HistoryLayout, EveryFieldOfEveryHistoryStandsApart) {
  constexpr long kSteps = 200;
  int negatives = 0;
  ASSERT_EQ(CovrunFolder::Run(Run("2 RDMPROCGEN   ", "X.DAT", true), Answer(std::to_string(kSteps)) + Answer("3") + kQuit), 0);
  const auto truth = ReadHistory(dir.Get("X.DAT"), 2, kSteps, 1, negatives);
  EXPECT_GT(negatives, kSteps / 2);  // both signs, many of them
  EXPECT_NEAR(truth.back()[1], cv.finalState(0), 1e-8 * (1 + std::abs(cv.finalState(0))));

  for (const char* mode : {"2 MONTECARLO   ", "2 MONTE_SMOOTH ", "2 MONTE_SCHMIDT"}) {
    SCOPED_TRACE(mode);
    negatives = 0;
    const std::string prm = std::string(mode) == "2 MONTE_SCHMIDT"
                                ? dir.Parameters(mode, "1 1", {"C PHI.DAT", "C Q.DAT", "C H.DAT", "C R.DAT", "  X0.DAT",
                                                                "  P0.DAT", "F Z.DAT", "  XH.DAT"})
                                : Run(mode, "XH.DAT");
    ASSERT_EQ(CovrunFolder::Run(prm, kQuit), 0) << CovrunFolder::Screen();
    ReadHistory(dir.Get("XH.DAT"), 4, kSteps, 1, negatives);
    EXPECT_GT(negatives, kSteps / 2);
  }

  // The filtered estimates against a filter written here on the same z.
  ASSERT_EQ(CovrunFolder::Run(Run("2 MONTECARLO   ", "XH.DAT"), kQuit), 0);
  const auto estimate = ReadHistory(dir.Get("XH.DAT"), 4, kSteps, 1, negatives);
  const auto zLines = Lines(dir.Get("Z.DAT"));
  Mat phi(2, 2), q(2, 2), h(1, 2), p(2, 2);
  phi << 0.9, 0.5, -0.4, 0.8;
  q << 0.3, 0.1, 0.1, 0.2;
  h << 1, -1;
  p << 2, -0.5, -0.5, 1;
  Vec x = Vec::Zero(2);
  for (long k = 0; k < kSteps; ++k) {
    const size_t i = static_cast<size_t>(k);
    const double z = std::stod(zLines[1 + i].substr(0, zLines[1 + i].find(':')));
    const Mat gain = p * h.transpose() / ((h * p * h.transpose())(0, 0) + 0.5);
    x += gain * (z - (h * x)(0));
    p = (Mat::Identity(2, 2) - gain * h) * p;
    for (int j = 0; j < 2; ++j) {
      EXPECT_NEAR(estimate[i][1 + static_cast<size_t>(j)], x(j), 1e-7 * (1 + std::abs(x(j)))) << k;
      EXPECT_NEAR(estimate[i][3 + static_cast<size_t>(j)], std::sqrt(p(j, j)), 1e-7) << k;
    }
    x = phi * x;
    p = phi * p * phi.transpose() + q;
  }

  // The covariance histories: P- and P+ lines, and P+ with Ps.
  const std::vector<std::string> model = {"C PHI.DAT", "C Q.DAT", "C H.DAT", "C R.DAT", "  P.OUT", "  P0.DAT"};
  ASSERT_EQ(CovrunFolder::Run(dir.Parameters("2 COVARIANCE   ", "1", model), Answer("50") + kQuit), 0);
  ReadHistory(dir.Get("P.OUT"), 2, 50, 2, negatives);
  ASSERT_EQ(CovrunFolder::Run(dir.Parameters("2 COV_SMOOTH   ", "1", model), Answer("50") + kQuit), 0);
  ReadHistory(dir.Get("P.OUT"), 4, 50, 1, negatives);
  EXPECT_EQ(Lines(dir.Get("P.OUT"))[1], "  step             P+(1)             P+(2)             Ps(1)             Ps(2)");
}

}  // namespace
