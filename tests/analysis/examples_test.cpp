// The column data files of examples/ with the functions they show: the
// sinusoid's spectrum peaks at its 8 cycles, the complex spectrum goes back
// to its two exponentials, the time-marked series is rebuilt with its gaps.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <sstream>
#include <string>

#include "analysis/state.h"
#include "analyx_run.h"
#include "support/examples.h"

namespace analysis::testing {
namespace {

class ExampleRun : public AnalyxRun {
 protected:
  void SetUp() override {
    for (const char* name : {"SINE3.DAT", "TWOLINES.DAT", "GAPS.DAT"})
      dir_.Put(name, testsupport::ReadFile(testsupport::ExamplePath(name)));
  }
};

TEST_F(ExampleRun, SinusoidSpectrumPeaksAtItsCycles) {
  RunResult r = Run(Name("SINE3.DAT") + hl::Text("1") + DefaultLines() + Answer("2") + Answer("") + Answer("") +
                    Answer("") + Later(hl::Keys({kEscape, kEscape})));
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(ax.k, 128);
  int best = 1;
  for (int q = 1; q < 64; ++q)
    if (ax.magnitude[q] > ax.magnitude[best]) best = q;
  EXPECT_EQ(best, 8);
  EXPECT_NEAR(ax.magnitude[8], 0.5, 0.1);  // a unit sine splits into +8 and -8
  EXPECT_NEAR(ax.magnitude[120], ax.magnitude[8], 1e-9) << "a real series has a symmetric spectrum";
}

TEST_F(ExampleRun, ComplexSpectrumGoesBackToItsExponentials) {
  RunResult r = Run(Name("TWOLINES.DAT") + hl::Text("2") + DefaultLines() + Answer("2") + Answer("3") + Answer("") +
                    Answer("") + Later(hl::Keys({kEscape, kEscape})));
  EXPECT_EQ(r.code, 0);
  ASSERT_EQ(ax.k, 32);
  const long double pi = 3.141592653589793238L;
  for (int q = 0; q < 32; ++q) {
    const std::complex<long double> f = 0.5L * std::polar(1.0L, 2 * pi * 3 * q / 32) +
                                        std::complex<long double>(0, -0.25L) * std::polar(1.0L, 2 * pi * 27 * q / 32);
    EXPECT_NEAR(ax.fRe[q], static_cast<double>(f.real()), 1e-9) << q;
    EXPECT_NEAR(ax.fIm[q], static_cast<double>(f.imag()), 1e-9) << q;
  }
}

TEST_F(ExampleRun, TimeMarkedSeriesIsRebuiltWithItsGaps) {
  RunResult r = Run(Name("GAPS.DAT") + hl::Text("3") + DefaultLines() + Answer("2") + Answer("1") + Answer("") +
                    Answer("AC.TXT") + Answer("0.5") + Answer("20") + Later(hl::Keys({kEscape, kEscape})));
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(ax.n, 230);
  EXPECT_EQ(ax.count, 240);
  int marked = 0;
  for (int i = 0; i < ax.count; ++i) marked += ax.z[i] >= 5.0;
  EXPECT_EQ(marked, 10);
  std::istringstream in(dir_.Get("AC.TXT"));
  std::string line;
  std::getline(in, line);
  std::getline(in, line);
  EXPECT_EQ(line, "  Record Length = 120  Number of Points = 230  Number of Lags = 20\r");
  // A Markov process with e^(-0.1) = 0.905 per step: r(1) well above 0.
  EXPECT_GT(ax.x[1], 0.6);
  EXPECT_EQ(ax.x[0], 1.0);
}

}  // namespace
}  // namespace analysis::testing
