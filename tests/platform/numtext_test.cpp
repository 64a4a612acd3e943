// Text to number and number to text: tables of conversions and exact texts.
#include "platform/numtext.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

// A leading run of blanks, one sign, digits around an optional point and an exponent make a
// number. The mantissa needs no digit as long as a point or an exponent stands there: "." and "E5"
// are accepted as 0, while "" and "+" are refused. An exponent mark must be followed by digits,
// and nothing may be left over at the end.
TEST(DecimalToReal, Table) {
  struct Case {
    const char* text;
    bool ok;
    // Expected in the output variable after refusals too, where it is 0.
    long double value;
  };
  const Case cases[] = {
      {"1e3", true, 1000.0L},
      {"-.5", true, -0.5L},
      {".5", true, 0.5L},
      {"5.", true, 5.0L},
      {".", true, 0.0L},
      {"-.", true, 0.0L},
      {"E5", true, 0.0L},
      {"   +12.25", true, 12.25L},
      {"0.1", true, 0.1L},
      {"123.456e-2", true, 1.23456L},
      {"-7E+02", true, -700.0L},
      {"2.5e-3", true, 0.0025L},
      {"00012", true, 12.0L},
      {"1e4932", true, 1e4932L},
      {"0e4998", true, 0.0L},
      {"1e-4998", true, 0.0L},         // too small: 0, accepted
      {"", false, 0},
      {"   ", false, 0},
      {"+", false, 0},
      {"-", false, 0},
      {"1E", false, 0},
      {"1e+", false, 0},
      {"+-1", false, 0},
      {"--1", false, 0},
      {"1 ", false, 0},                // a trailing blank is left over
      {"1x", false, 0},
      {"1.2.3", false, 0},
      {"1e3.5", false, 0},
      {"\t1", false, 0},
      {"1e4999", false, 0},            // exponent outside -4998..4998
      {"0e-4999", false, 0},
      {"1e99999999999999999999", false, 0},
      {"2e4932", false, 0},            // beyond long double
  };
  for (const Case& c : cases) {
    // Starts at a value other than 0, so that the refused rows show the output being overwritten
    // with 0 rather than left as it was.
    long double v = 5.0L;
    EXPECT_EQ(num::DecimalToReal(c.text, v), c.ok) << '"' << c.text << '"';
    EXPECT_EQ(v, c.value) << '"' << c.text << '"';
  }
}

TEST(DecimalToReal, LongMantissasAreExact) {
  long double v = 0;
  // 2^64 + 1 is not a long double: ties to the even neighbour 2^64.
  ASSERT_TRUE(num::DecimalToReal("18446744073709551617", v));
  // With a 64-bit significand the long doubles from 2^64 upwards are 2 apart, so the text ending
  // in 617 lies exactly halfway between those ending in 616 and 618.
  EXPECT_EQ(v, std::ldexp(1.0L, 64));
  // Eighty digits with the point far to the right.
  ASSERT_TRUE(num::DecimalToReal(std::string(79, '0') + "3e-1", v));
  // The 79 leading zeros must not use up precision: the one digit that counts gives 3 x 10^-1,
  // equal to the compiler's own 0.3L.
  EXPECT_EQ(v, 0.3L);
}

TEST(DecimalToReal, DoubleFormRoundsOnceAndHasDoubleRange) {
  double d = 1;
  ASSERT_TRUE(num::DecimalToReal("0.1", d));
  EXPECT_EQ(d, 0.1);
  // 2^53 + 1 + 2^-11 lies above the midpoint of 2^53 and 2^53 + 2. Through a
  // long double it would round twice and land on 2^53.
  ASSERT_TRUE(num::DecimalToReal("9007199254740993.00048828125", d));
  // Doubles are 2 apart here, so 993 is the midpoint and the extra 2^-11 decides for 994. A long
  // double steps by 2^-10 at this size: the extra would be a tie, rounded to 993, and that second
  // tie would go to 992.
  EXPECT_EQ(d, 9007199254740994.0);
  ASSERT_TRUE(num::DecimalToReal("1.7e308", d));
  EXPECT_EQ(d, 1.7e308);
  // A long double could hold 1e309, but the double form refuses it and stores 0, not infinity.
  EXPECT_FALSE(num::DecimalToReal("1e309", d));
  EXPECT_EQ(d, 0.0);
  // The refusal above left 0 behind; another value is needed for the next check to show that 0 is
  // stored again.
  d = 3;
  EXPECT_FALSE(num::DecimalToReal("1E", d));
  EXPECT_EQ(d, 0.0);
}

TEST(TextToWhole, Table) {
  struct Case {
    const char* text;
    // True limits the result to -32768..32767, false to -2147483648..2147483647; so 32768 is
    // refused in the first case and accepted in the second.
    bool narrow;
    bool ok;
    long value;
  };
  const Case cases[] = {
      {"12", true, true, 12},
      {"  -5", true, true, -5},
      {"+7", true, true, 7},
      {"0003", true, true, 3},
      {"32767", true, true, 32767},
      {"-32768", true, true, -32768},
      {"32768", true, false, 0},
      {"-32769", true, false, 0},
      {"32768", false, true, 32768},
      {"2147483647", false, true, 2147483647L},
      {"-2147483648", false, true, -2147483648L},
      {"2147483648", false, false, 0},
      {"99999999999999999999999", false, false, 0},
      {"", true, false, 0},
      {"  ", true, false, 0},
      {"-", true, false, 0},
      {"1 ", true, false, 0},
      {"1a", true, false, 0},
      {"1.0", true, false, 0},
      {"- 1", true, false, 0},
  };
  for (const Case& c : cases) {
    // A marker no row expects as a result: unlike DecimalToReal, a refusal here must leave the
    // caller's variable untouched.
    long v = 99;
    EXPECT_EQ(num::TextToWhole(c.text, v, c.narrow), c.ok) << '"' << c.text << '"';
    EXPECT_EQ(v, c.ok ? c.value : 99) << '"' << c.text << '"';
  }
}

// The width is a minimum: shorter numbers get blanks on the left, longer ones are never cut, and
// without a width no blanks are added.
TEST(IntText, RightAligned) {
  EXPECT_EQ(num::IntText(42, 5), "   42");
  EXPECT_EQ(num::IntText(-7), "-7");
  EXPECT_EQ(num::IntText(-7, 3), " -7");
  EXPECT_EQ(num::IntText(123456, 3), "123456");
}

// Sign place, 18 significant digits with their point, and an exponent of four digits take 26
// characters; two more blanks in front make 28. Negative zero is written without its minus.
TEST(FileNumber, ExactTexts) {
  struct Case {
    long double value;
    const char* text;
  };
  const long double nan = std::numeric_limits<long double>::quiet_NaN();
  const long double inf = std::numeric_limits<long double>::infinity();
  const Case cases[] = {
      {1.5L, "   1.50000000000000000E+0000"},
      {0.0L, "   0.00000000000000000E+0000"},
      {-0.0L, "   0.00000000000000000E+0000"},
      {-1.5L, "  -1.50000000000000000E+0000"},
      {1e-5L, "   1.00000000000000000E-0005"},
      {12345.678L, "   1.23456780000000000E+0004"},
      {-2.5e-300L, "  -2.50000000000000000E-0300"},
      {1e4000L, "   1.00000000000000000E+4000"},
      {1.0L / 3.0L, "   3.33333333333333333E-0001"},
      {2.0L / 3.0L, "   6.66666666666666667E-0001"},
      // The largest long double below 10 carries into the exponent.
      {std::nextafter(10.0L, 0.0L), "   1.00000000000000000E+0001"},
      {nan, "                         NaN"},
      {inf, "                        +Inf"},
      {-inf, "                        -Inf"},
  };
  for (const Case& c : cases) {
    const std::string text = num::FileNumber(c.value);
    EXPECT_EQ(text, c.text);
    // The fixed length holds for NaN and the infinities as well, which are padded on the left.
    EXPECT_EQ(text.size(), 28u);
  }
}

TEST(Scientific, WidthsAndDigits) {
  // The last argument counts significant digits: 9.96 rounds to 10 at two digits, so the exponent
  // goes up by one. The leading blank is the sign's place.
  EXPECT_EQ(num::Scientific(9.96L, 10, 2), " 1.0E+0001");
  EXPECT_EQ(num::Scientific(-9.94L, 12, 2), "  -9.9E+0000");
  EXPECT_EQ(num::Scientific(123.0L, 3, 3), " 1.23E+0002");  // longer: whole
  // Eight of the 17 characters go to the sign place, point and exponent, leaving nine digits.
  EXPECT_EQ(num::ScientificOfWidth(1.5L, 17), " 1.50000000E+0000");
  EXPECT_EQ(num::ScientificOfWidth(-123456789.5L, 17), "-1.23456790E+0008");
  EXPECT_EQ(num::ScientificOfWidth(0.000123456789L, 17), " 1.23456789E-0004");
  // Digits stop growing at 18, so widths beyond 26 only add blanks in front.
  EXPECT_EQ(num::ScientificOfWidth(2.0L, 28), num::FileNumber(2.0L));
  EXPECT_EQ(num::ScientificOfWidth(2.0L, 40), "            " + num::FileNumber(2.0L));
  EXPECT_EQ(num::ScientificOfWidth(2.0L, 4), " 2.0E+0000");  // taken as 10
}

// Values below 10^36 in magnitude are written with the given decimals, larger ones in scientific
// form whatever decimals were asked for. The width only pads. A minus disappears when rounding
// leaves nothing but zeros: at six decimals -0.0000001 gives 0.000000, but -0.0000006 gives
// -0.000001.
TEST(Fixed, ExactTexts) {
  struct Case {
    long double value;
    int width;
    int decimals;
    const char* text;
  };
  const Case cases[] = {
      {1.5L, 20, 6, "            1.500000"},
      {-2.25L, 14, 4, "       -2.2500"},
      {0.0L, 20, 6, "            0.000000"},
      {-0.0L, 20, 6, "            0.000000"},
      {-0.0000001L, 20, 6, "            0.000000"},
      {-0.0000006L, 20, 6, "           -0.000001"},
      {0.9999996L, 10, 6, "  1.000000"},
      {-0.25L, 6, 1, "  -0.2"},   // 0.25 is exact: the tie goes to the even digit
      {0.35L, 6, 1, "   0.3"},    // 0.35 lies just below 0.35 in binary
      {123456789012345.0L, 10, 2, "123456789012345.00"},
      {7.0L, 4, 0, "   7"},
      // 2^119 < 10^36: still fixed, with every digit of the exact value.
      {std::ldexp(1.0L, 119), 0, 1, "664613997892457936451903530140172288.0"},
      // 2^120 > 10^36: scientific with 18 digits, the 26-character form.
      {-std::ldexp(1.0L, 120), 20, 6, "-1.32922799578491587E+0036"},
      {1e36L, 30, 6, "     1.00000000000000000E+0036"},
      {std::numeric_limits<long double>::quiet_NaN(), 6, 2, "   NaN"},
      {-std::numeric_limits<long double>::infinity(), 6, 2, "  -Inf"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(num::Fixed(c.value, c.width, c.decimals), c.text)
        << static_cast<double>(c.value) << " " << c.width << " " << c.decimals;
  }
}

}  // namespace
