// ANALYX's discrete Fourier transform in a real terminal, as a student runs
// it: started alone (title, then the menu), SINE3.DAT named in the menu, the
// dialogue answered with some wrong answers on the way, a table file named;
// the table checked against a direct sum computed here, the choice panel,
// Enter showing the stem graph in symbols with readable tick labels (and
// written as a PNG when ESTIMO_GRAPH_PNG names a folder), a key bringing the
// result screen back as it was, Escape back to the menu, Escape ending with
// exit code 0. And the inverse transform of the forward table giving the
// samples back.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "support/analyx_term.h"
#include "support/png_image.h"

namespace fs = std::filesystem;

namespace {

// The forward transform by its definition, F[q] = (1/N) sum x_j e^(-2 pi i qj/N).
std::vector<std::complex<long double>> DirectDft(const std::vector<double>& x) {
  const size_t n = x.size();
  const long double pi = std::acos(-1.0L);
  std::vector<std::complex<long double>> f(n);
  for (size_t q = 0; q < n; ++q) {
    std::complex<long double> sum = 0;
    for (size_t j = 0; j < n; ++j)
      sum += static_cast<long double>(x[j]) * std::polar(1.0L, -2 * pi * static_cast<long double>(q * j % n) / n);
    f[q] = sum / static_cast<long double>(n);
  }
  return f;
}

// The numbers among the symbols of a screen line, left to right.
std::vector<std::string> NumberTokens(const std::string& line) {
  std::vector<std::string> out;
  static const std::regex number("-?[0-9]+(\\.[0-9]+)?");
  for (auto it = std::sregex_iterator(line.begin(), line.end(), number); it != std::sregex_iterator(); ++it)
    out.push_back(it->str());
  return out;
}

std::vector<std::string> ScreenLines(const std::string& screen) {
  std::vector<std::string> lines;
  std::string line;
  for (char c : screen) {
    if (c == '\n') {
      lines.push_back(line);
      line.clear();
    } else {
      line += c;
    }
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

// The EGA colours of the graph: blue background, light red stems.
constexpr unsigned kBlue = 0x0000AA;
constexpr unsigned kLightRed = 0xFF5555;

using AnalyxTransform = testsupport::AnalyxTerm;

TEST_F(AnalyxTransform, ForwardTransformOfSine3FromTitleToGraphAndBack) {
  const fs::path pngDir = dir_ / "png";
  fs::create_directory(pngDir);
  Start({}, {"ESTIMO_GRAPH_PNG=" + pngDir.string(), "ESTIMO_GRAPHICS=symbols"});
  ASSERT_TRUE(term_.Wait("An Analysis Utility Program", 10)) << term_.Screen();
  ASSERT_TRUE(term_.Wait("ANALYX - FUNCTIONS MENU", 10)) << term_.Screen();
  EXPECT_EQ(term_.Screen().find("An Analysis Utility Program"), std::string::npos);
  ASSERT_TRUE(term_.Wait("1. Discrete Fourier Transform", 5)) << term_.Screen();
  ASSERT_TRUE(term_.Wait("[ESC] To Exit Program", 5)) << term_.Screen();

  NameInput("SINE3.DAT");
  term_.Keys({"1"});
  ASSERT_TRUE(term_.Wait("DISCRETE FOURIER TRANSFORM", 10)) << term_.Screen();
  ASSERT_TRUE(term_.Wait("** FILE  SAMPLE **", 5)) << term_.Screen();
  ASSERT_TRUE(term_.Wait("    0.00      -0.257253       0.000000", 5)) << term_.Screen();
  ASSERT_TRUE(AnswerLineQuestions("", "", "", "There are 3 columns of data")) << term_.Screen();

  // A letter is not taken, an empty answer is a bad entry, a column beyond
  // the file's three asks again on the next line.
  ASSERT_TRUE(term_.Wait("Enter column # for data samples [real]-", 5));
  term_.Type("x");
  ASSERT_TRUE(Answer("", "Bad Entry")) << term_.Screen();
  ASSERT_TRUE(Gone("Bad Entry", 5)) << term_.Screen();
  term_.Type("5");
  term_.Keys({"Enter"});
  ASSERT_TRUE(term_.Wait("[real]- 5", 5)) << term_.Screen();
  ASSERT_TRUE(Answer("2", "Enter column # for data samples [imaginary]-")) << term_.Screen();
  ASSERT_TRUE(term_.Wait("< Hit [ENTER] to ignore >", 5)) << term_.Screen();
  ASSERT_TRUE(Answer("", "Total number of samples to evaluate [128]?")) << term_.Screen();
  ASSERT_TRUE(Answer("", "Output File Name (Hit [ENTER] if none)-")) << term_.Screen();
  ASSERT_TRUE(Answer("sine3.dft", "CHOOSE ONE", 30)) << term_.Screen();
  ASSERT_TRUE(term_.Wait("[ESC] to exit from program", 5)) << term_.Screen();
  const std::string result = term_.Screen();
  EXPECT_NE(result.find("       [ENTER] to view Discrete Fourier Transform"), std::string::npos) << result;
  EXPECT_NE(result.find("       [CTRL-ENTER] to output graph to printer"), std::string::npos) << result;
  EXPECT_NE(result.find("** FILE  SAMPLE **"), std::string::npos) << result;

  // The table: two heading lines, then K = 128 lines of index, real and
  // imaginary part, magnitude and power, in the 17-column scientific form.
  const std::vector<double> x = testsupport::Column(dir_ / "SINE3.DAT", 2, 2);
  ASSERT_EQ(x.size(), 128u);
  const auto f = DirectDft(x);
  // The file is complete once the function has closed it, back in the menu.
  term_.Keys({"Escape"});
  ASSERT_TRUE(term_.Wait("ANALYX - FUNCTIONS MENU", 10)) << term_.Screen();
  const auto table = testsupport::FileLines(dir_ / "sine3.dft");
  ASSERT_EQ(table.size(), 130u);
  EXPECT_EQ(table[0], "DISCRETE FOURIER TRANSFORM OUTPUT - SPECTRAL-DOMAIN SAMPLES");
  EXPECT_EQ(table[1], " INDEX       REAL            IMAGINARY         MAGNITUDE           POWER");
  static const std::regex field("[ -][0-9]\\.[0-9]{8}E[+-][0-9]{4}");
  int peakIndex = 0;
  for (int q = 0; q < 128; ++q) {
    const std::string& line = table[2 + q];
    ASSERT_EQ(line.size(), 77u) << line;
    EXPECT_EQ(std::stoi(line.substr(0, 5)), q) << line;
    for (int k = 0; k < 4; ++k) {
      EXPECT_EQ(line[5 + 18 * k], ' ') << line;
      EXPECT_TRUE(std::regex_match(line.substr(6 + 18 * k, 17), field)) << line;
    }
    const auto v = testsupport::Numbers(line);
    ASSERT_EQ(v.size(), 5u) << line;
    const double re = static_cast<double>(f[q].real()), im = static_cast<double>(f[q].imag());
    const double mag = static_cast<double>(std::abs(f[q]));
    EXPECT_NEAR(v[1], re, 1e-10 + 1e-8 * std::fabs(re)) << "q = " << q;
    EXPECT_NEAR(v[2], im, 1e-10 + 1e-8 * std::fabs(im)) << "q = " << q;
    EXPECT_NEAR(v[3], mag, 1e-10 + 1e-8 * mag) << "q = " << q;
    EXPECT_NEAR(v[4], mag * mag, 1e-10 + 1e-8 * mag * mag) << "q = " << q;
    if (mag > std::abs(f[peakIndex])) peakIndex = q;
  }
  // A real sinusoid of period 16 in 128 samples: the peak at index 128 / 16
  // and its mirror 128 - 8, of the same magnitude.
  EXPECT_TRUE(peakIndex == 8 || peakIndex == 120) << peakIndex;
  EXPECT_NEAR(static_cast<double>(std::abs(f[8])), static_cast<double>(std::abs(f[120])), 1e-12);

  // Again, now to the graph: with no table file this time.
  term_.Keys({"1"});
  ASSERT_TRUE(AnswerLineQuestions("", "", "", "There are 3 columns of data")) << term_.Screen();
  ASSERT_TRUE(Answer("2", "[imaginary]-")) << term_.Screen();
  ASSERT_TRUE(Answer("", "Total number of samples to evaluate [128]?")) << term_.Screen();
  ASSERT_TRUE(Answer("", "Output File Name (Hit [ENTER] if none)-")) << term_.Screen();
  ASSERT_TRUE(Answer("", "CHOOSE ONE", 30)) << term_.Screen();
  ASSERT_TRUE(term_.Wait("[ESC] to exit from program", 5)) << term_.Screen();
  const std::string before = term_.Screen(), beforeColours = term_.Screen(true);
  term_.Keys({"Enter"});
  ASSERT_TRUE(Gone("CHOOSE ONE")) << term_.Screen();
  ASSERT_TRUE(term_.Wait("120", 10)) << term_.Screen();
  const auto view = ScreenLines(term_.Screen());

  // X from -1 to 128 (width 129): a label every 20; Y from 0 to 1.05 times
  // the peak magnitude, a label every 0.1.
  const long double yTop = 1.05L * std::abs(f[peakIndex]);
  ASSERT_GT(yTop, 0.3L);
  ASSERT_LT(yTop, 0.8L);
  std::vector<std::string> yLabels, yExpected;
  for (int k = static_cast<int>(std::floor(yTop * 10 + 1e-9)); k >= 0; --k) {
    char text[8];
    std::snprintf(text, sizeof text, "%.1f", k / 10.0);
    yExpected.push_back(text);
  }
  std::vector<std::string> xLabels;
  static const std::regex yLabel("^ *(-?[0-9]+\\.[0-9]).*");
  for (const auto& line : view) {
    std::smatch m;
    if (std::regex_match(line, m, yLabel)) yLabels.push_back(m[1]);
    if (line.find("120") != std::string::npos) xLabels = NumberTokens(line);
  }
  EXPECT_EQ(yLabels, yExpected) << term_.Screen();
  EXPECT_EQ(xLabels, (std::vector<std::string>{"0", "20", "40", "60", "80", "100", "120"})) << term_.Screen();

  // The PNG of this view: 640 x 480, blue, light red stems where the plot
  // area (7 % margins, twice on the left, four times at the bottom) puts them.
  const fs::path png = pngDir / "graph-001.png";
  for (int i = 0; i < 50 && !fs::exists(png); ++i) usleep(100000);
  usleep(300000);
  const testsupport::Image image = testsupport::ReadPng(png.string());
  ASSERT_EQ(image.width, 640);
  ASSERT_EQ(image.height, 480);
  const int mx = static_cast<int>(std::lround(0.07 * 639)), my = static_cast<int>(std::lround(0.07 * 479));
  const int x1 = 2 * mx, y1 = my, w = 639 - mx - x1, h = 479 - 4 * my - y1;
  auto stemX = [&](int i) { return x1 + static_cast<int>(std::lround((i + 1) * static_cast<double>(w) / 129)); };
  auto valueY = [&](long double v) { return y1 + static_cast<int>(std::lround(h - v * h / yTop)); };
  for (int i : {8, 120}) {
    const int top = valueY(std::abs(f[i]));
    ASSERT_LT(top + 20, y1 + h);
    for (int y = top + 10; y < y1 + h - 2; y += 7) EXPECT_EQ(image.At(stemX(i), y), kLightRed) << i << "," << y;
  }
  // Between two stems high in the plot, and left of the plot area: the background.
  EXPECT_EQ(image.At((stemX(40) + stemX(41)) / 2, y1 + 20), kBlue);
  EXPECT_EQ(image.At(x1 / 2, y1 + h / 2), kBlue);
  EXPECT_FALSE(fs::exists(pngDir / "graph-002.png"));

  // A key ends the view: the result screen as it was.
  term_.Keys({"Space"});
  ASSERT_TRUE(term_.Wait("CHOOSE ONE", 10)) << term_.Screen();
  ASSERT_TRUE(term_.Wait("[ESC] to exit from program", 5)) << term_.Screen();
  EXPECT_EQ(term_.Screen(), before);
  EXPECT_EQ(term_.Screen(true), beforeColours);

  term_.Keys({"Escape"});
  ASSERT_TRUE(term_.Wait("ANALYX - FUNCTIONS MENU", 10)) << term_.Screen();
  ASSERT_TRUE(term_.Wait("       SINE3.DAT", 5)) << term_.Screen();
  term_.Keys({"Escape"});
  EXPECT_EQ(term_.Status(10), 0);
}

// The forward table of a file, read back by the inverse transform (real
// and imaginary parts from its columns 2 and 3 after its two heading lines),
// gives the file's samples again.
TEST_F(AnalyxTransform, InverseOfTheForwardTableReturnsTheSamples) {
  StartAtMenu();
  NameInput("SINE3.DAT");
  term_.Keys({"1"});
  ASSERT_TRUE(AnswerLineQuestions("", "", "", "[real]-")) << term_.Screen();
  ASSERT_TRUE(Answer("3", "[imaginary]-")) << term_.Screen();
  ASSERT_TRUE(Answer("", "Total number of samples")) << term_.Screen();
  ASSERT_TRUE(Answer("", "Output File Name")) << term_.Screen();
  ASSERT_TRUE(Answer("F.DFT", "CHOOSE ONE", 30)) << term_.Screen();
  term_.Keys({"Escape"});
  ASSERT_TRUE(term_.Wait("ANALYX - FUNCTIONS MENU", 10)) << term_.Screen();

  term_.Type("F.DFT");
  term_.Keys({"Enter"});
  ASSERT_TRUE(term_.Wait("       F.DFT", 5)) << term_.Screen();
  term_.Keys({"2"});
  ASSERT_TRUE(AnswerLineQuestions("", "", "", "There are 5 columns of data")) << term_.Screen();
  ASSERT_TRUE(Answer("2", "[imaginary]-")) << term_.Screen();
  ASSERT_TRUE(Answer("3", "Total number of samples to evaluate [128]?")) << term_.Screen();
  ASSERT_TRUE(Answer("", "Output File Name")) << term_.Screen();
  ASSERT_TRUE(Answer("B.IDF", "CHOOSE ONE", 30)) << term_.Screen();
  term_.Keys({"Escape"});
  ASSERT_TRUE(term_.Wait("ANALYX - FUNCTIONS MENU", 10)) << term_.Screen();

  const auto x = testsupport::Column(dir_ / "SINE3.DAT", 2, 3);
  const auto back = testsupport::FileLines(dir_ / "B.IDF");
  ASSERT_EQ(back.size(), 2u + x.size());
  for (size_t j = 0; j < x.size(); ++j) {
    const auto v = testsupport::Numbers(back[2 + j]);
    ASSERT_EQ(v.size(), 5u) << back[2 + j];
    EXPECT_NEAR(v[1], x[j], 1e-6) << j;
    EXPECT_NEAR(v[2], 0.0, 1e-6) << j;
  }
  term_.Keys({"Escape"});
  EXPECT_EQ(term_.Status(10), 0);
}

}  // namespace
