/*
 * Checks the conversions between numbers and text in both directions: fixed, integer, percent and
 * scientific output, and the reading of reals and integers. Tables pin down the format and the
 * edge cases, while random values are compared with glibc or sent through writing and reading
 * again. The expected values rely on the 80-bit x87 long double. ReferenceFixed rounds glibc's
 * exact expansion by hand, and FractionDigits with TimesHalf builds decimal texts that lie exactly
 * between two subnormal numbers. The random generators have fixed seeds, so a failure can be
 * repeated.
 */
#include "files/NumberFormat.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>   // snprintf: glibc's exact decimal expansion, the reference
#include <cstdlib>  // strtold: glibc's correctly rounded reading, the reference
#include <limits>
#include <optional>
#include <random>
#include <string>

namespace filmview {

namespace {

// One row for the FormatFixed tables. The width is a minimum filled with spaces on the left, and 0
// means no padding.
struct FixedCase {
  long double value;
  int width;
  int decimals;
  const char* expected;
};

TEST(FormatFixed, PanelNumbers_WidthAndDecimals) {
  const FixedCase cases[] = {
      {2.0L, 2, 1, "2.0"},        {0.5L, 2, 1, "0.5"},
      {12.3L, 2, 1, "12.3"},      {0.0L, 3, 0, "  0"},
      {45.0L, 3, 0, " 45"},       {-30.0L, 3, 0, "-30"},
      {180.0L, 3, 0, "180"},      {1.0L, 8, 4, "  1.0000"},
      {6.0L, 3, 2, "6.00"},       {123456.789L, 3, 2, "123456.79"},  // never cut
      {-1.25L, 8, 1, "    -1.3"}, {1e20L, 0, 0, "100000000000000000000"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FormatFixed(c.value, c.width, c.decimals), c.expected)
        << "value " << static_cast<double>(c.value);
  }
}

TEST(FormatFixed, ExactDigits_RoundHalfUp) {
  // Ties go away from zero: 2.5 gives 3, where rounding to even would give 2, and -2.5 gives -3.
  // 1.0625 with two decimals leaves a rest of 0.0025, less than half a step, and stays 1.06. The
  // sign follows value < 0 and not the sign bit, so -0.01 keeps its minus while -0.0 has none.
  const FixedCase cases[] = {
      {0.5L, 0, 0, "1"},        {2.5L, 0, 0, "3"},
      {-2.5L, 0, 0, "-3"},      {0.125L, 0, 2, "0.13"},
      {0.375L, 0, 2, "0.38"},   {1.0625L, 0, 2, "1.06"},
      {9.96875L, 0, 1, "10.0"}, {0.05L, 0, 1, "0.1"},    // 0.05L lies just above 0.05
      {0.3L, 0, 0, "0"},        {-0.01L, 0, 1, "-0.0"},  // a negative value keeps its sign
      {-0.0L, 0, 1, "0.0"},     {std::numeric_limits<long double>::denorm_min(), 0, 3, "0.000"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FormatFixed(c.value, c.width, c.decimals), c.expected)
        << "value " << static_cast<double>(c.value);
  }
}

TEST(FormatFixed, NonFinite_Named) {
  // Names are padded to the width like numbers, but the number of decimals has no effect on them.
  // Positive infinity carries an explicit plus sign.
  const FixedCase cases[] = {
      {std::numeric_limits<long double>::quiet_NaN(), 5, 1, "  NaN"},
      {std::numeric_limits<long double>::infinity(), 0, 2, "+Inf"},
      {-std::numeric_limits<long double>::infinity(), 6, 2, "  -Inf"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatFixed(c.value, c.width, c.decimals), c.expected);
}

TEST(FormatFixed, Huge_WrittenInFull) {
  const std::string text = FormatFixed(std::numeric_limits<long double>::max(), 0, 0);
  // The largest long double is about 1.19E+4932, which has 4932 + 1 digits before the point.
  EXPECT_EQ(text.size(), 4933u);
  EXPECT_EQ(text.substr(0, 20), "11897314953572317650");
}

// Half-up rounding of glibc's exact expansion, to compare against values across all magnitudes.
std::string ReferenceFixed(long double value, int decimals) {
  std::vector<char> buffer(20000);
  // 6000 decimals are far more than the tested values need, so the text is exact and nothing has
  // been rounded yet. The sign is left out here and put back at the end.
  std::snprintf(buffer.data(), buffer.size(), "%.6000Lf", std::fabs(value));
  std::string exact = buffer.data();
  const auto point = exact.find('.');
  // The digits are joined without the point so that a carry can run across it. For 9.96 with one
  // decimal this gives "99", and the next digit 6 rounds up: both nines become 0, a 1 is put in
  // front, and "100" becomes "10.0".
  std::string digits = exact.substr(0, point) + exact.substr(point + 1, decimals);
  // One digit is enough to decide half-up rounding: 5 or more means the rest is at least half a
  // step, whatever follows.
  const bool up = exact[point + 1 + decimals] >= '5';
  if (up) {
    int i = static_cast<int>(digits.size()) - 1;
    for (; i >= 0 && digits[i] == '9'; --i) digits[i] = '0';
    if (i < 0) {
      digits.insert(0, 1, '1');
    } else {
      ++digits[i];
    }
  }
  // The limit keeps at least one digit before the point. It also covers a value whose digits are
  // all zero, where find_first_not_of returns npos.
  digits.erase(0, std::min(digits.find_first_not_of('0'), digits.size() - decimals - 1));
  if (decimals > 0) digits.insert(digits.size() - decimals, 1, '.');
  return (value < 0 ? "-" : "") + digits;
}

TEST(FormatFixed, AnyMagnitude_MatchesExpansion) {
  std::mt19937_64 random(7);
  std::uniform_real_distribution<double> mantissa(-10.0, 10.0);
  std::uniform_int_distribution<int> exponent(-70, 70);
  std::uniform_int_distribution<int> decimals(0, 18);
  for (int i = 0; i < 3000; ++i) {
    const long double v = std::ldexp(static_cast<long double>(mantissa(random)), exponent(random)) /
                          3.0L;  // a full 64-bit mantissa
    const int d = decimals(random);
    ASSERT_EQ(FormatFixed(v, 0, d), ReferenceFixed(v, d)) << "decimals " << d;
  }
}

TEST(FormatInteger, ShortValue_PaddedToWidth) {
  const struct {
    long long value;
    int width;
    const char* expected;
  } cases[] = {{15, 8, "      15"}, {5, 2, " 5"},    {12, 2, "12"},
               {-7, 0, "-7"},       {123, 2, "123"}, {0, 0, "0"}};
  for (const auto& c : cases) EXPECT_EQ(FormatInteger(c.value, c.width), c.expected);
}

TEST(FormatPercentDown, Share_CutToOneDecimal) {
  // The share is cut and not rounded, so an incomplete share does not appear as a higher one:
  // 0.98765 is 98.765 percent and gives 98.7, where rounding would give 98.8.
  const struct {
    long double share;
    const char* text;
  } cases[] = {
      {0.98765L, "98.7"}, {0.9899999L, "98.9"}, {0.99L, "99.0"}, {1, "100.0"},
      {0.5L, "50.0"},     {0.00099L, "0.0"},    {0, "0.0"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatPercentDown(c.share), c.text) << c.text;
}

TEST(FormatScientific, Any_CoefficientFileForm) {
  const struct {
    long double value;
    const char* expected;
  } cases[] = {
      {6.0L, " 6.00000000000000E+0000"},
      {0.0L, " 0.00000000000000E+0000"},
      {-0.0L, " 0.00000000000000E+0000"},
      {-0.5L, "-5.00000000000000E-0001"},
      {1.0L / 3, " 3.33333333333333E-0001"},
      {-2.0L / 3, "-6.66666666666667E-0001"},
      {9.9999999999999999L, " 1.00000000000000E+0001"},  // rounding carries into the exponent
      {1e-10L, " 1.00000000000000E-0010"},
      {1000.0L, " 1.00000000000000E+0003"},
      {0.125e-3L, " 1.25000000000000E-0004"},
      {1.000000000000005L, " 1.00000000000001E+0000"},  // 1.000000000000005L lies above the tie
      {std::numeric_limits<long double>::max(), " 1.18973149535723E+4932"},
      {std::numeric_limits<long double>::denorm_min(), " 3.64519953188247E-4951"},
  };
  for (const auto& c : cases) {
    const std::string text = FormatScientific(c.value);
    EXPECT_EQ(text, c.expected);
    // The width is fixed: a sign or space, one digit, the point, 14 decimals, E, the exponent's
    // sign and four exponent digits make 1 + 1 + 1 + 14 + 1 + 1 + 4 = 23. Four exponent digits
    // cover the whole long double range, down to E-4951.
    EXPECT_EQ(text.size(), 23u);
  }
}

TEST(ParseReal, DecimalOrScientific_Read) {
  // Values too small for a long double are read as zero and not refused. The smallest subnormal is
  // about 3.6452e-4951 and half of it about 1.8226e-4951, so 1.8225e-4951 falls to zero while
  // 1.8227e-4951 rises to the subnormal.
  const struct {
    const char* text;
    long double expected;
  } cases[] = {
      {"1.5", 1.5L},
      {"-0.5", -0.5L},
      {"+2", 2.0L},
      {"6.00000000000000E+0000", 6.0L},
      {"-5.00000000000000E-0001", -0.5L},
      {"1e3", 1000.0L},
      {"1E-3", 1e-3L},
      {"0.1", 0.1L},
      {".5", 0.5L},
      {"5.", 5.0L},
      {"3.64519953188247460253e-4951", std::numeric_limits<long double>::denorm_min()},
      {"1e-4960", 0.0L},
      {"9.99e-4952", 0.0L},
      {"1.8225e-4951", 0.0L},  // just below half the smallest subnormal
      {"1.8227e-4951", std::numeric_limits<long double>::denorm_min()},
      {"1.1943296852427E-5001", 0.0L},
      {"-0", -0.0L},
  };
  for (const auto& c : cases) {
    const auto value = ParseReal(c.text);
    ASSERT_TRUE(value.has_value()) << c.text;
    EXPECT_EQ(*value, c.expected) << c.text;
  }
}

// The fraction digits of a value below 1, exactly, as glibc expands it.
std::string FractionDigits(long double value) {
  std::vector<char> buffer(20000);
  // The smallest subnormal is 2^-16445 and so has exactly 16445 decimals. 17000 places hold it
  // without rounding, and the buffer has room for them.
  std::snprintf(buffer.data(), buffer.size(), "%.17000Lf", value);
  // Drops the leading "0.", which is why the value must be below 1.
  return std::string(buffer.data()).substr(2);
}

// digits · factor / 2, on fraction digits; the result is one digit longer.
std::string TimesHalf(std::string digits, int factor) {
  // Halving may need one more place, which this zero provides: "5" with factor 3 becomes "50", is
  // multiplied to 150 and halved to "75", as 0.5 · 3 / 2 = 0.75.
  digits += '0';
  int carry = 0;
  for (auto i = digits.size(); i-- > 0;) {  // multiply
    const int d = (digits[i] - '0') * factor + carry;
    digits[i] = static_cast<char>('0' + d % 10);
    carry = d / 10;
  }
  // The carry left over from multiplying stands before the first digit, so halving begins with it.
  // It may be at most 1, because with 2 the first quotient would already be 10 or more and no
  // longer a digit; the result must therefore stay below 1.
  int rest = carry;
  for (auto& c : digits) {  // halve, carry first
    const int d = rest * 10 + (c - '0');
    c = static_cast<char>('0' + d / 2);
    rest = d % 2;
  }
  return digits;
}

TEST(ParseReal, Tiny_NearestSubnormalTiesEven) {
  const long double quantum = std::numeric_limits<long double>::denorm_min();
  const std::string half = TimesHalf(FractionDigits(quantum), 1);  // exactly quantum / 2
  // Odd multiples of half a quantum are exact ties and go to the even neighbour: 1/2 to 0, 3/2 and
  // 5/2 to 2, 7/2 and 9/2 to 4. A single nonzero digit after the tie, however far out, must tip it
  // upward, while added zeros must not.
  const struct {
    std::string text;
    long double expected;
  } cases[] = {
      {"0." + half, 0},
      {"0." + half + "1", quantum},
      {"0." + half + std::string(20000, '0') + "1", quantum},  // beyond the decisive digits
      {"0." + TimesHalf(FractionDigits(quantum), 3), 2 * quantum},
      {"0." + TimesHalf(FractionDigits(quantum), 5), 2 * quantum},
      {"-0." + TimesHalf(FractionDigits(quantum), 7), -4 * quantum},
      {"0." + TimesHalf(FractionDigits(quantum), 9) + std::string(30000, '0'), 4 * quantum},
  };
  for (const auto& c : cases) {
    const auto value = ParseReal(c.text);
    ASSERT_TRUE(value.has_value());
    EXPECT_EQ(*value, c.expected) << *value / quantum;
  }
}

TEST(ParseReal, RandomSubnormals_AsCLibrary) {
  // glibc's strtold rounds subnormals correctly too (and says ERANGE); the digits cover short
  // and long mantissas at every depth of the subnormal range, where the division differs.
  std::mt19937_64 random(11);
  for (int i = 0; i < 400; ++i) {
    const int length =
        i % 4 == 0 ? 1 + static_cast<int>(random() % 3000) : 1 + static_cast<int>(random() % 40);
    std::string digits(static_cast<std::size_t>(length), '0');
    for (char& d : digits) d = static_cast<char>('0' + random() % 10);
    digits[0] = static_cast<char>('1' + random() % 9);
    // Subtracting the length makes the value 0.digits times 10 to a power from -4932 down to
    // -4951, whatever the length. All values thus lie below the smallest normal number, and the
    // smallest ones round to zero. With the digits 123 and no extra shift the text is -123E-4935.
    const long long exponent = -4932 - static_cast<long long>(random() % 20) - length;
    const std::string text = "-" + digits + "E" + std::to_string(exponent);
    SCOPED_TRACE(text.substr(0, 60));
    const auto value = ParseReal(text);
    ASSERT_TRUE(value.has_value());
    EXPECT_EQ(*value, std::strtold(text.c_str(), nullptr));
  }
}

TEST(ParseRealForSquare, TinyValues_ReadAsZero) {
  // Values meant to be squared may be read less exactly when they are subnormal, because their
  // square underflows to zero anyway. Normal values such as -2E-4000 are still read exactly, and
  // overflow or malformed text is refused.
  const struct {
    const char* text;
    std::optional<long double> expected;
  } cases[] = {
      {"1.5", 1.5L},
      {"-2E-4000", -2E-4000L},
      {"3.3E-4940", 0},  // subnormal: its square is 0 all the same
      {"4333333330000000000000000000000014760069857652594000E-5001", 0},
      {"1E-99999", 0},
      {"1e5000", std::nullopt},
      {"1,5", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const auto value = ParseRealForSquare(c.text);
    EXPECT_EQ(value, c.expected);
    if (value) {
      // value() throws when the optional is empty, so each text accepted here must be accepted by
      // ParseReal too.
      const long double exact = ParseReal(c.text).value();
      EXPECT_EQ(*value * *value, exact * exact);
    }
  }
}

TEST(ParseReal, OtherText_Refused) {
  // The syntax is stricter than that of strtold, which takes "inf", "nan", "0x10" and leading
  // spaces. A value too large is refused, in contrast to one too small, which reads as zero.
  for (const char* text : {"", "-", "+", ".", "1,5", "e5", "1e", "1e+", "abc", "inf", "nan", "0x10",
                           "1.5x", " 1", "1 ", "1e5000", "--1", "1.2.3"}) {
    EXPECT_FALSE(ParseReal(text).has_value()) << '"' << text << '"';
  }
}

TEST(ParseReal, ScientificText_ReadBack) {
  std::mt19937_64 random(11);
  std::uniform_real_distribution<double> mantissa(-1.0, 1.0);
  std::uniform_int_distribution<int> exponent(-300, 300);
  for (int i = 0; i < 2000; ++i) {
    const long double v =
        std::ldexp(static_cast<long double>(mantissa(random)), exponent(random)) / 7.0L;
    // A value that is not negative is written with a leading space, which ParseReal refuses, so
    // that character is skipped. A minus sign is kept.
    const auto back = ParseReal(FormatScientific(v).substr(v < 0 ? 0 : 1));
    ASSERT_TRUE(back.has_value());
    // The text has 14 decimals, so rounding shifts the mantissa by at most 5e-15. As the mantissa
    // is at least 1, the relative error stays within the same bound.
    EXPECT_LE(std::fabs(*back - v), std::fabs(v) * 5e-15L);
  }
}

TEST(ParseInteger, DecimalOrHex_ReadIn32Bits) {
  // A dollar sign marks hexadecimal digits of either case, and a sign goes before it, so -$10 is
  // -16. Both ends of the signed 32-bit range are still accepted.
  const struct {
    const char* text;
    long long expected;
  } cases[] = {{"0", 0},
               {"15", 15},
               {"-1", -1},
               {"+7", 7},
               {"$FF", 255},
               {"$ff", 255},
               {"-$10", -16},
               {"300", 300},
               {"2147483647", 2147483647LL},
               {"-2147483648", -2147483648LL},
               {"$7FFFFFFF", 2147483647LL},
               {"007", 7}};
  for (const auto& c : cases) {
    const auto value = ParseInteger(c.text);
    ASSERT_TRUE(value.has_value()) << c.text;
    EXPECT_EQ(*value, c.expected) << c.text;
  }
}

TEST(ParseInteger, OtherText_Refused) {
  // $80000000 is refused and does not wrap to a negative number. The twenty nines exceed even 64
  // bits, so the range check must not depend on a sum that has already overflowed.
  for (const char* text : {"", "$", "-", "+", "1.5", "12a", "$G", "0x10", "2147483648", "$80000000",
                           "-2147483649", "99999999999999999999", " 1", "1e3"}) {
    EXPECT_FALSE(ParseInteger(text).has_value()) << '"' << text << '"';
  }
}

}  // namespace

}  // namespace filmview
