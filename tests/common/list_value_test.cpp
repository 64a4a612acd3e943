// The values of the result lists: each text, read back, is the value to the
// digits it shows, shows at least three significant digits of a value that is
// not zero, and stands in the list's 20 columns with a blank before it.
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "common/results.h"
#include "platform/numtext.h"

namespace {

// Significant digits of the text: those from the first nonzero digit of the
// mantissa (an exponent's digits do not count).
int ShownDigits(const std::string& text) {
  const std::string mantissa = text.substr(0, text.find('E'));
  const size_t first = mantissa.find_first_of("123456789");
  if (first == std::string::npos) return 0;
  int count = 0;
  for (size_t k = first; k < mantissa.size(); ++k)
    if (mantissa[k] >= '0' && mantissa[k] <= '9') ++count;
  return count;
}

// Half a unit of the last digit shown.
long double HalfUnit(const std::string& text) {
  const size_t e = text.find('E');
  const std::string mantissa = text.substr(0, e);
  const size_t point = mantissa.find('.');
  const int decimals = point == std::string::npos ? 0 : static_cast<int>(mantissa.size() - point - 1);
  const int exponent = e == std::string::npos ? 0 : std::stoi(text.substr(e + 1));
  return 0.5L * std::pow(10.0L, exponent - decimals);
}

TEST(ListValue, EveryValueReadsBackToTheDigitsShownWithAtLeastThree) {
  struct Case { double value; bool scientific; };
  const Case cases[] = {
      {0.5, false},          {1.0 / 3.0, false},   {-12.5, false},    {123456.789, false},
      {0.001234, false},     {0.000123, false},    {-0.000100, false}, {0.0000996, false},
      {0.0000994, true},     {4e-8, true},          {-4e-8, true},      {1.234567e-9, true},
      {3.3333333333e-19, true}, {1e-300, true},    {-2.5e-320, true},  {5e-324, true},
      {98765432109.0, false},
  };
  for (const Case& c : cases) {
    const std::string text = common::ListValue(c.value);
    SCOPED_TRACE(text);
    EXPECT_EQ(text.size(), 20u);
    EXPECT_EQ(text[0], ' ');
    EXPECT_EQ(text.find('E') != std::string::npos, c.scientific);
    long double back = 0;
    ASSERT_TRUE(num::DecimalToReal(text, back));
    EXPECT_LE(std::fabs(back - c.value), HalfUnit(text));
    EXPECT_GE(ShownDigits(text), 3);
  }
}

TEST(ListValue, ZeroAndTheFixedFormStayAsTheyWere) {
  EXPECT_EQ(common::ListValue(0.0), "            0.000000");
  EXPECT_EQ(common::ListValue(-0.0), "            0.000000");
  EXPECT_EQ(common::ListValue(0.000150), "            0.000150");
  EXPECT_EQ(common::MatrixEntry({4e-8, 3, 3}), "[ 3: 3]       4.00000E-0008");
  EXPECT_EQ(common::MatrixEntry({-1.23456789e-10, 1, 2}), "[ 1: 2]      -1.23457E-0010");
}

}  // namespace
