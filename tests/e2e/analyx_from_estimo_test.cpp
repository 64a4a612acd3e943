// ESTIMO's F3 in a real terminal: ANALYX starts with "EXEC", without its
// title; the inverse transform of TWOLINES.DAT (real and imaginary columns)
// with a table checked against the sum computed here; the graph and back;
// Escape twice brings ESTIMO's functions menu back as it was before F3, and
// Escape there ends ESTIMO with exit code 0. Ctrl-C in ANALYX ends ANALYX
// only: ESTIMO's menu comes back, and the terminal is as it was at the end.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <filesystem>
#include <string>
#include <vector>

#include "support/analyx_term.h"

namespace fs = std::filesystem;

namespace {

using AnalyxFromEstimo = testsupport::AnalyxTerm;

TEST_F(AnalyxFromEstimo, F3RunsAnInverseTransformAndComesBackToTheFunctionsMenu) {
  ASSERT_TRUE(term_.Start(dir_.string(), {(fs::path(ESTIMO_BIN_DIR) / "estimo").string()}));
  ASSERT_TRUE(term_.Wait("Kalman Filter Tutorial Program", 10)) << term_.Screen();
  term_.Keys({"Space"});
  ASSERT_TRUE(term_.Wait("ESTIMO - FUNCTIONS MENU", 10)) << term_.Screen();
  ASSERT_TRUE(term_.Wait("[ESC] To Exit Program", 5)) << term_.Screen();
  usleep(300000);
  const std::string menu = term_.Screen();

  term_.Keys({"F3"});
  ASSERT_TRUE(term_.Wait("ANALYX - FUNCTIONS MENU", 10)) << term_.Screen();
  EXPECT_EQ(term_.Screen().find("An Analysis Utility Program"), std::string::npos) << term_.Screen();
  EXPECT_EQ(term_.Screen().find("ESTIMO"), std::string::npos) << term_.Screen();

  NameInput("TWOLINES.DAT");
  term_.Keys({"2"});
  ASSERT_TRUE(term_.Wait("INVERSE DISCRETE FOURIER TRANSFORM", 10)) << term_.Screen();
  ASSERT_TRUE(AnswerLineQuestions("", "", "", "There are 3 columns of data")) << term_.Screen();
  ASSERT_TRUE(Answer("2", "[imaginary]-")) << term_.Screen();
  ASSERT_TRUE(Answer("3", "Total number of samples to evaluate [32]?")) << term_.Screen();
  ASSERT_TRUE(Answer("", "Output File Name (Hit [ENTER] if none)-")) << term_.Screen();
  ASSERT_TRUE(Answer("TWO.IDF", "CHOOSE ONE", 30)) << term_.Screen();
  ASSERT_TRUE(term_.Wait("[ESC] to exit from program", 5)) << term_.Screen();
  EXPECT_NE(term_.Screen().find("       [ENTER] to view Inverse Discrete Fourier Transform"), std::string::npos);
  const std::string result = term_.Screen();

  term_.Keys({"Enter"});
  ASSERT_TRUE(Gone("CHOOSE ONE")) << term_.Screen();
  ASSERT_TRUE(term_.Wait("0.0", 10)) << term_.Screen();
  usleep(300000);
  term_.Keys({"Space"});
  ASSERT_TRUE(term_.Wait("CHOOSE ONE", 10)) << term_.Screen();
  ASSERT_TRUE(term_.Wait("[ESC] to exit from program", 5)) << term_.Screen();
  EXPECT_EQ(term_.Screen(), result);
  term_.Keys({"Escape"});
  ASSERT_TRUE(term_.Wait("ANALYX - FUNCTIONS MENU", 10)) << term_.Screen();

  // The inverse sum, unscaled: f[q] = sum z_j e^(+2 pi i qj/N).
  const auto re = testsupport::Column(dir_ / "TWOLINES.DAT", 2, 2);
  const auto im = testsupport::Column(dir_ / "TWOLINES.DAT", 2, 3);
  ASSERT_EQ(re.size(), 32u);
  const auto table = testsupport::FileLines(dir_ / "TWO.IDF");
  ASSERT_EQ(table.size(), 2u + 32u);
  EXPECT_EQ(table[0], "INVERSE DISCRETE FOURIER TRANSFORM OUTPUT - TIME-DOMAIN SAMPLES");
  const long double pi = std::acos(-1.0L);
  for (size_t q = 0; q < 32; ++q) {
    std::complex<long double> sum = 0;
    for (size_t j = 0; j < 32; ++j)
      sum += std::complex<long double>(re[j], im[j]) * std::polar(1.0L, 2 * pi * static_cast<long double>(q * j % 32) / 32);
    const auto v = testsupport::Numbers(table[2 + q]);
    ASSERT_EQ(v.size(), 5u) << table[2 + q];
    EXPECT_EQ(v[0], static_cast<double>(q));
    EXPECT_NEAR(v[1], static_cast<double>(sum.real()), 1e-9) << q;
    EXPECT_NEAR(v[2], static_cast<double>(sum.imag()), 1e-9) << q;
    EXPECT_NEAR(v[3], static_cast<double>(std::abs(sum)), 1e-9) << q;
  }

  // Back in ESTIMO: its functions menu as it was.
  term_.Keys({"Escape"});
  ASSERT_TRUE(term_.Wait("ESTIMO - FUNCTIONS MENU", 10)) << term_.Screen();
  ASSERT_TRUE(term_.Wait("[ESC] To Exit Program", 5)) << term_.Screen();
  usleep(300000);
  EXPECT_EQ(term_.Screen(), menu);
  // Its colours: the hot letters green, the labels grey, the name field a
  // grey bar, all on blue.
  const std::string colours = term_.Screen(true);
  EXPECT_NE(colours.find("\x1b[92mF3\x1b[37m. ANALYX Analysis Program"), std::string::npos) << colours;
  EXPECT_NE(colours.find("\x1b[34m\x1b[47m" + std::string(23, ' ') + "\x1b["), std::string::npos) << colours;
  EXPECT_NE(colours.find("\x1b[44m"), std::string::npos) << colours;
  term_.Keys({"Escape"});
  EXPECT_EQ(term_.Status(10), 0);
}

TEST_F(AnalyxFromEstimo, CtrlCInAnalyxEndsOnlyAnalyx) {
  const std::string exe = (fs::path(ESTIMO_BIN_DIR) / "estimo").string();
  ASSERT_TRUE(term_.Start(dir_.string(), {"sh", "-c",
                                          "trap : INT; stty -a >before.stty; \"$0\"; echo $? >code; "
                                          "stty -a >after.stty; echo SHELL-AGAIN; exec sleep 60",
                                          exe}));
  ASSERT_TRUE(term_.Wait("Kalman Filter Tutorial Program", 10)) << term_.Screen();
  term_.Keys({"Space"});
  ASSERT_TRUE(term_.Wait("ESTIMO - FUNCTIONS MENU", 10)) << term_.Screen();
  ASSERT_TRUE(term_.Wait("[ESC] To Exit Program", 5)) << term_.Screen();
  usleep(300000);
  const std::string menu = term_.Screen();
  term_.Keys({"F3"});
  ASSERT_TRUE(term_.Wait("ANALYX - FUNCTIONS MENU", 10)) << term_.Screen();
  term_.Keys({"C-c"});
  ASSERT_TRUE(term_.Wait("ESTIMO - FUNCTIONS MENU", 10)) << term_.Screen();
  ASSERT_TRUE(term_.Wait("[ESC] To Exit Program", 5)) << term_.Screen();
  usleep(300000);
  EXPECT_EQ(term_.Screen(), menu);
  term_.Keys({"Escape"});
  ASSERT_TRUE(term_.Wait("SHELL-AGAIN", 10)) << term_.Screen();
  EXPECT_EQ(testsupport::FileLines(dir_ / "code"), (std::vector<std::string>{"0"}));
  const auto before = testsupport::FileLines(dir_ / "before.stty");
  ASSERT_FALSE(before.empty());
  EXPECT_EQ(testsupport::FileLines(dir_ / "after.stty"), before);
}

}  // namespace
