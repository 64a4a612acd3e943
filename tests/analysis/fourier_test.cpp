// The transforms against references computed here by another route (a long
// double sum over angles reduced to one period, closed forms), the progress
// line, and whole runs: the table's text, the round trip through a table
// file, a one-column file, no output file, the choice panel.
#include "analysis/fourier.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstring>
#include <filesystem>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "analyx_run.h"

namespace analysis::testing {
namespace {

using Cx = std::complex<long double>;
// More digits than a long double holds, so the literal itself adds no error beyond the type's
// rounding.
constexpr long double kPi = 3.141592653589793238462643383279502884L;

// The direct sum with the angle 2 pi ((q j) mod N) / N, in long double.
std::vector<Cx> Reference(const std::vector<Cx>& z, bool inverse) {
  const int n = static_cast<int>(z.size());
  // One entry more than there are samples: at q = n, (q j) mod n is 0 for every j, so f[n] repeats
  // f[0]. The transform under test stores that extra point too and is compared with it.
  std::vector<Cx> f(n + 1);
  for (int q = 0; q <= n; ++q) {
    Cx sum = 0;
    for (int j = 0; j < n; ++j) {
      // Reducing the product first keeps the angle within one turn, where cos and sin lose no
      // digits to a large argument. With n = 37 and q = j = 36, 1296 mod 37 = 1, so the angle is 2
      // pi / 37 in size and not 1296 times that.
      const long double a = (inverse ? 2 : -2) * kPi * static_cast<long double>((static_cast<long>(q) * j) % n) / n;
      sum += z[j] * Cx(std::cos(a), std::sin(a));
    }
    // The factor 1/n belongs to the forward direction alone; the inverse is a plain sum, so
    // forward followed by inverse gives the samples back.
    f[q] = inverse ? sum : sum / static_cast<long double>(n);
  }
  return f;
}

// Puts the samples where ComputeTransform reads them, real parts in ax.x and imaginary parts in
// ax.y. It resets the shared state first, so results of an earlier transform that are still needed
// must be copied out before the call.
void Load(const std::vector<Cx>& z) {
  ResetAnalyx();
  ax.n = static_cast<int>(z.size());
  for (int j = 0; j < ax.n; ++j) {
    ax.x[j] = z[j].real();
    ax.y[j] = z[j].imag();
  }
}

// Reads point q of the latest transform from the shared state, widened to long double so that
// differences from a reference are taken without further rounding.
Cx F(int q) { return Cx(ax.fRe[q].v, ax.fIm[q].v); }

// The seed fixes the sequence within one build, but the distribution's algorithm and the order of
// the two draws in Cx(...) are left to the compiler and library. Tests must therefore compare with
// values derived from the returned samples, not with fixed numbers.
std::vector<Cx> Random(int n, unsigned seed) {
  std::mt19937 gen(seed);
  std::uniform_real_distribution<double> d(-3.0, 3.0);
  std::vector<Cx> z(n);
  for (auto& v : z) v = Cx(d(gen), d(gen));
  return z;
}

TEST(Transform, ConstantSignal) {
  Load(std::vector<Cx>(8, Cx(2.5L, 0)));
  hl::Start();
  ComputeTransform(false);
  // The sum at q = 0 is 8 x 2.5 = 20, divided by 8; at the other points the eight rotated terms
  // cancel.
  EXPECT_NEAR(static_cast<double>(F(0).real()), 2.5, 1e-11);
  for (int q = 1; q < 8; ++q) EXPECT_LT(std::abs(F(q)), 1e-10L) << q;
  EXPECT_NEAR(ax.peak, 2.5, 1e-11);
}

TEST(Transform, SingleComplexExponential) {
  const int n = 16, p = 3;
  std::vector<Cx> z(n);
  for (int j = 0; j < n; ++j) z[j] = std::polar(1.0L, 2 * kPi * p * j / n);
  Load(z);
  hl::Start();
  ComputeTransform(false);
  // At q = p the transform's factor undoes the rotation of each sample: 16 terms of 1, divided by
  // 16, give 1. This also fixes the sign of the exponent, since the opposite sign would put the
  // spike at 13.
  for (int q = 0; q < n; ++q) EXPECT_LT(std::abs(F(q) - (q == p ? Cx(1) : Cx(0))), 1e-10L) << q;
  // The inverse of a single spike at p is that exponential, unscaled.
  std::vector<Cx> spike(n);
  spike[p] = 2;
  Load(spike);
  ComputeTransform(true);
  for (int q = 0; q < n; ++q) EXPECT_LT(std::abs(F(q) - 2.0L * z[q]), 1e-10L) << q;
}

TEST(Transform, NonPowerOfTwoLengthAgainstTheReferenceBothWays) {
  // 37 is prime, so a method that relies on splitting the length into factors gets no help here.
  const std::vector<Cx> z = Random(37, 7);
  for (bool inverse : {false, true}) {
    const std::vector<Cx> ref = Reference(z, inverse);
    Load(z);
    hl::Start();
    ComputeTransform(inverse);
    EXPECT_EQ(ax.k, 37);
    long double peak = 0;
    for (int q = 0; q <= 37; ++q) {
      // The inverse is not divided by the length, so its rounding errors may be 37 times larger
      // and the tolerance grows with them.
      EXPECT_LT(std::abs(F(q) - ref[q]), 1e-8L * (inverse ? 37 : 1)) << q;
      // The extra point at 37 repeats point 0; it is left out of the magnitudes and could not
      // change the peak.
      if (q < 37) {
        EXPECT_NEAR(ax.magnitude[q], static_cast<double>(std::abs(ref[q])), 1e-7);
        peak = std::max(peak, std::abs(ref[q]));
      }
    }
    EXPECT_NEAR(ax.peak, static_cast<double>(peak), 1e-7);
  }
}

TEST(Transform, ForwardThenInverseReturnsTheSamples) {
  const std::vector<Cx> z = Random(37, 11);
  Load(z);
  hl::Start();
  ComputeTransform(false);
  // The spectrum is copied over the samples without another Load, which would reset the state; the
  // length set before the first transform serves the second as well.
  for (int q = 0; q < 37; ++q) {
    ax.x[q] = ax.fRe[q];
    ax.y[q] = ax.fIm[q];
  }
  ComputeTransform(true);
  for (int j = 0; j < 37; ++j) EXPECT_LT(std::abs(F(j) - z[j]), 1e-8L) << j;
}

// The points computed by the workers are bit for bit those of one thread
// computing them in order.
TEST(Transform, WorkersGiveTheNumbersOfOneThread) {
  for (bool inverse : {false, true}) {
    Load(Random(1024, 21));
    hl::Start();
    ComputeTransform(inverse);
    // Copies are needed because the TransformPoint calls below write their results into the same
    // ax.fRe and ax.fIm.
    const Samples re = ax.fRe, im = ax.fIm;
    for (int q = 0; q <= 1024; ++q) TransformPoint(inverse, q);
    for (int q = 0; q <= 1024; ++q) {
      // Comparing bytes is stricter than ==, which takes 0.0 and -0.0 as equal. ASSERT stops at
      // the first difference, where a fault could otherwise report some two thousand.
      ASSERT_EQ(std::memcmp(&re[q].v, &ax.fRe[q].v, sizeof(double)), 0) << q;
      ASSERT_EQ(std::memcmp(&im[q].v, &ax.fIm[q].v, sizeof(double)), 0) << q;
    }
  }
}

TEST(Transform, ProgressLineShowsQOverK) {
  struct Case {
    int n;
    int slash;  // column of "/"
    const char* text;
    int from;
  };
  // The texts are those left when the last point is done. The starting column is 40 less the
  // number of digits, 36 for 1024, so the slash stays in column 40 whatever the length.
  for (const Case c : {Case{5, 40, "5/5", 39}, Case{37, 40, "37/37", 38}, Case{1024, 40, "1024/1024", 36}}) {
    Load(Random(c.n, 3));
    hl::Start();
    con::Window(1, 18, 80, 23);
    ComputeTransform(false);
    EXPECT_EQ(hl::Text(c.from, 20, static_cast<int>(std::string(c.text).size())), c.text) << c.n;
    EXPECT_EQ(hl::Text(34, 19, 15), "** EXECUTING **");
    EXPECT_EQ(hl::At(34, 19).Foreground(), 12);
  }
}

TEST(Transform, TableLineFields) {
  EXPECT_EQ(TransformTableLine(0, 3, 0, 3), "    0  3.00000000E+0000  0.00000000E+0000  3.00000000E+0000  9.00000000E+0000");
  // The magnitude 2 does not follow from these two parts, which shows that the line prints the
  // magnitude it is given and squares that for the power, 4, without going back to the real and
  // imaginary parts.
  EXPECT_EQ(TransformTableLine(12, -0.5L, 1.25e-3L, 2),
            "   12 -5.00000000E-0001  1.25000000E-0003  2.00000000E+0000  4.00000000E+0000");
}

// Builds complete key scripts for functions 1 and 2, so that a test states just what differs:
// file, columns, output name and line answers.
class FourierRun : public AnalyxRun {
 protected:
  // The keys of a run of function 1 or 2 on a file with the given column
  // answers, an output name, Escape in the choice panel and in the menu.
  hl::Script Keys(const std::string& name, const char* function, const hl::Script& columns, const std::string& out,
                  hl::Script lines = DefaultLines()) {
    // Keys are consumed in the order the program asks. For a one-column file the column script
    // must be empty, as no column is asked for and a surplus answer would shift all the later
    // ones.
    return Name(name) + hl::Text(function) + lines + columns + Answer("") + Answer(out) +
           Later(hl::Keys({kEscape, kEscape}));
  }
};

TEST_F(FourierRun, OneColumnFileTableText) {
  dir_.Put("s.dat", "3\r\n");
  RunResult r = Run(Keys("S.DAT", "1", {}, "OUT.TXT"));
  EXPECT_EQ(r.code, 0);
  // One sample gives one table line: the repeated point at q = n stays out of the file.
  EXPECT_EQ(dir_.Get("OUT.TXT"),
            "DISCRETE FOURIER TRANSFORM OUTPUT - SPECTRAL-DOMAIN SAMPLES\r\n"
            " INDEX       REAL            IMAGINARY         MAGNITUDE           POWER\r\n"
            "    0  3.00000000E+0000  0.00000000E+0000  3.00000000E+0000  9.00000000E+0000\r\n");
}

// The table's lines: index, real, imaginary, magnitude, power.
struct Row {
  int q;
  long double re, im, mag, power;
};
// Returns the number lines and hands the first heading line back through the parameter, its CR
// still attached, since getline removes just the LF. The column titles are read and dropped.
std::vector<Row> ParseTable(const std::string& text, std::string& heading) {
  std::istringstream in(text);
  std::string line, columns;
  std::getline(in, heading);
  std::getline(in, columns);
  std::vector<Row> rows;
  while (std::getline(in, line)) {
    EXPECT_EQ(line.size(), 78u) << line;  // 5 + 4 x 18 and the CR
    EXPECT_EQ(line.back(), '\r');
    // Each 18-character field must begin with a blank, even before a minus sign; without it
    // neighbouring numbers would run together when the table is read back as columns.
    for (size_t at : {5u, 23u, 41u, 59u}) EXPECT_EQ(line[at], ' ') << line;
    Row r{std::stoi(line.substr(0, 5)), std::stold(line.substr(6, 17)), std::stold(line.substr(24, 17)),
          std::stold(line.substr(42, 17)), std::stold(line.substr(60, 17))};
    rows.push_back(r);
  }
  return rows;
}

TEST_F(FourierRun, TableAgainstTheReferenceAndTheRoundTrip) {
  const std::vector<Cx> z{{1, 0.5}, {-2, 0}, {0.25, 3}, {4, -1}, {0, 0}, {-1.5, 2}};
  std::string file = "SIGNAL\r\nRE IM\r\n";
  // to_string writes six decimals, enough to hold these samples exactly, so the file adds no error
  // to the comparison.
  for (const Cx& v : z) file += std::to_string(static_cast<double>(v.real())) + " " + std::to_string(static_cast<double>(v.imag())) + "\r\n";
  dir_.Put("sig.dat", file);
  RunResult r = Run(Keys("SIG.DAT", "1", Answer("1") + Answer("2"), "FREQ.TXT"));
  EXPECT_EQ(r.code, 0);
  std::string heading;
  const std::vector<Row> rows = ParseTable(dir_.Get("FREQ.TXT"), heading);
  EXPECT_EQ(heading, "DISCRETE FOURIER TRANSFORM OUTPUT - SPECTRAL-DOMAIN SAMPLES\r");
  const std::vector<Cx> ref = Reference(z, false);
  ASSERT_EQ(rows.size(), 6u);
  for (int q = 0; q < 6; ++q) {
    EXPECT_EQ(rows[q].q, q);
    EXPECT_NEAR(static_cast<double>(rows[q].re), static_cast<double>(ref[q].real()), 1e-7);
    EXPECT_NEAR(static_cast<double>(rows[q].im), static_cast<double>(ref[q].imag()), 1e-7);
    EXPECT_NEAR(static_cast<double>(rows[q].mag), static_cast<double>(std::abs(ref[q])), 1e-7);
    EXPECT_NEAR(static_cast<double>(rows[q].power), static_cast<double>(std::norm(ref[q])), 1e-6);
  }
  // The inverse of the table (real part in column 2, imaginary in 3, two
  // header lines) gives the samples back.
  r = Run(Keys("FREQ.TXT", "2", Answer("2") + Answer("3"), "BACK.TXT"));
  EXPECT_EQ(r.code, 0);
  const std::vector<Row> back = ParseTable(dir_.Get("BACK.TXT"), heading);
  EXPECT_EQ(heading, "INVERSE DISCRETE FOURIER TRANSFORM OUTPUT - TIME-DOMAIN SAMPLES\r");
  ASSERT_EQ(back.size(), 6u);
  for (int j = 0; j < 6; ++j) {
    // Looser than the forward check because the input is now the table, whose numbers were rounded
    // to nine significant digits before the inverse summed them.
    EXPECT_NEAR(static_cast<double>(back[j].re), static_cast<double>(z[j].real()), 1e-6);
    EXPECT_NEAR(static_cast<double>(back[j].im), static_cast<double>(z[j].imag()), 1e-6);
  }
}

TEST_F(FourierRun, ChoicePanelWithoutOutputFile) {
  dir_.Put("s.dat", "1\r\n2\r\n3\r\n");
  // Enter and Ctrl-Enter view the graph and come back; x repeats the panel.
  RunResult r = Run(Name("S.DAT") + hl::Text("2") + DefaultLines() + Answer("") + Answer("") +
                    Later(hl::Keys({kEnter, kCtrlEnter, 'x'})));
  // The keys run out while the panel is still up, so the screen checks below see it as it was last
  // drawn.
  EXPECT_TRUE(r.scriptEnded);
  EXPECT_EQ(hl::Text(1, 19, 16), "     CHOOSE ONE ");
  EXPECT_EQ(hl::Text(1, 20, 57), "       [ENTER] to view Inverse Discrete Fourier Transform");
  // Column 8 is the opening bracket of the key name and column 15 the blank after it, so the two
  // checks mark where the brighter colour ends.
  EXPECT_EQ(hl::At(8, 20).Foreground(), 15);
  EXPECT_EQ(hl::At(15, 20).Foreground(), 7);
  EXPECT_EQ(hl::Text(1, 21, 46), "       [CTRL-ENTER] to output graph to printer");
  EXPECT_EQ(hl::Text(1, 22, 33), "       [ESC] to exit from program");
  EXPECT_EQ(hl::At(1, 18).Background(), 1);
  // Nothing but the input file in the directory: no output file was made.
  int files = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir_.Host())) files += e.is_regular_file();
  EXPECT_EQ(files, 1);
  EXPECT_EQ(ax.k, 3);
  // The inverse of 1, 2, 3 is largest at point 0, the plain sum 6, and the panel raises that by 5
  // percent as room above the curve. The factor is there once although the graph was viewed twice.
  EXPECT_NEAR(ax.peak, 1.05 * 6, 1e-9);
}

TEST_F(FourierRun, FileWithoutNumbersShowsNoData) {
  dir_.Put("t.dat", "only words\r\nhere\r\n");
  RunResult r = Run(Name("T.DAT") + hl::Text("1") + DefaultLines());
  EXPECT_TRUE(r.scriptEnded);
  EXPECT_TRUE(OnScreen("ANALYX - FUNCTIONS MENU")) << "back in the menu after the pause";
  // The menu on screen would not by itself prove that the message was held, so the clock must show
  // that the pause went by.
  EXPECT_GE(con::Clock(), 1500);
}

}  // namespace
}  // namespace analysis::testing

namespace analysis::testing {
namespace {

TEST_F(FourierRun, RefusalsReturnToTheMenu) {
  dir_.Put("big.dat", "1\r\n1e39\r\n");
  dir_.Put("long.dat", "1\r\n" + std::string(70000, '2') + "\r\n");
  // Words ahead of the first number pass as heading lines, but here the word follows numbers and
  // is refused.
  dir_.Put("bad.dat", "1\r\n2\r\nTWO\r\n");
  struct Case {
    const char* file;
    const char* function;
    hl::Script lines;
    const char* message;
  };
  // Each case takes a different function, so the refusals are seen from 1, 2 and 3. The line
  // number in a message counts from the first line of the file.
  const Case cases[] = {
      {"BIG.DAT", "1", DefaultLines(), "Beyond +-1.7E+38 in line 2 of BIG.DAT: 1e39"},
      {"LONG.DAT", "3", DefaultLines(), "Line 2 of LONG.DAT is longer than 65536 characters"},
      {"BAD.DAT", "2", DefaultLines(), "Not a number in line 3 of BAD.DAT: TWO"},
  };
  for (const Case& c : cases) {
    // Declared inside the loop so that a message seen in one case cannot count for the next.
    bool shown = false;
    // The message stays during the pause; the menu comes back after it.
    EXPECT_TRUE(RunSeeing(Name(c.file) + hl::Text(c.function) + c.lines + Answer(""), c.message, shown).scriptEnded)
        << c.file;
    EXPECT_TRUE(shown) << c.message;
    EXPECT_TRUE(OnScreen("ANALYX - FUNCTIONS MENU")) << c.file;
  }
}

// Lines of 82 and of 300 characters: the transform of their last column,
// beyond the 80th character, against the reference.
TEST_F(FourierRun, TheLastColumnOfLongLines) {
  for (int columns : {9, 30}) {
    SCOPED_TRACE(columns);
    std::vector<Cx> z;
    std::string file = "WIDE LINES\r\n";
    for (int i = 0; i < 16; ++i) {
      std::string line;
      // The filler columns hold values above a million, so reading a wrong column throws the
      // result far off.
      for (int c = 1; c < columns; ++c) line += std::to_string(1000000 + c) + " ";
      // Rounded to three decimals, the value survives the six decimals of to_string, and the
      // program reads the same number that goes into the reference.
      const double v = std::round(1000 * std::sin(0.7 * i)) / 1000;
      std::string last = std::to_string(v);
      // Blanks push the value to the very end of the line: with 9 columns the filler takes 8 x 8 =
      // 64 characters, and "0.644000" then needs 10 blanks to reach 82.
      line += std::string(static_cast<size_t>(columns == 9 ? 82 : 300) - line.size() - last.size(), ' ') + last;
      ASSERT_EQ(line.size(), columns == 9 ? 82u : 300u);
      file += line + "\r\n";
      z.emplace_back(v, 0);
    }
    dir_.Put("wide.dat", file);
    // The empty second answer names no imaginary column, which matches the zero imaginary parts of
    // the reference.
    RunResult r = Run(Keys("WIDE.DAT", "1", Answer(std::to_string(columns)) + Answer(""), "W.TXT"));
    EXPECT_EQ(r.code, 0);
    const std::vector<Cx> ref = Reference(z, false);
    ASSERT_EQ(ax.k, 16);
    for (int q = 0; q < 16; ++q) EXPECT_LT(std::abs(F(q) - ref[q]), 1e-9L) << q;
  }
}

// More lines than the arrays hold: the first 1024 samples are transformed.
TEST_F(FourierRun, MoreLinesThanTheArraysHoldTransformTheFirst1024) {
  std::string many;
  // The surplus lines are 1000 so that they show: a single one among the samples would raise the
  // mean from 1 to about 1.98.
  for (int i = 0; i < 1100; ++i) many += std::to_string(i < 1024 ? 1 : 1000) + "\r\n";
  dir_.Put("many.dat", many);
  RunResult r = Run(Keys("MANY.DAT", "1", {}, "", Answer("") + Answer("1100") + Answer("")));
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(ax.k, 1024);
  EXPECT_NEAR(ax.fRe[0], 1.0, 1e-11) << "the mean of the first 1024 samples";
}

TEST_F(FourierRun, OutputFileThatCannotBeCreatedIsToldAndTheTransformGoesOn) {
  dir_.Put("s.dat", "1\r\n2\r\n");
  bool told = false;
  EXPECT_EQ(RunSeeing(Keys("S.DAT", "1", {}, "NODIR/OUT.TXT"),
                      "Output file not created (path not found): going on without it", told)
                .code,
            0);
  EXPECT_TRUE(told);
  EXPECT_EQ(ax.k, 2);
  // Point 0 is the mean, (1 + 2) / 2, so the transform was computed in full after the message.
  EXPECT_NEAR(ax.fRe[0], 1.5, 1e-12);
}

}  // namespace
}  // namespace analysis::testing
