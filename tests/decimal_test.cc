/*
 * Checks the parsing of unsigned decimal text: the whole text must be digits and the value must
 * not exceed the limit. A rejected text leaves the output variable as it was, which the tests see
 * by presetting it.
 */
#include "base/decimal.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace {

struct Decimal_case {
  std::string text;
  bool ok;
  int32_t value;
};

TEST(Parse_decimal_int32, AcceptsDigitsThatFitAndRejectsEverythingElse) {
  // The text with a zero byte needs its length of 3, or the string would end at that byte. Its
  // literal is split because \02 would be read as one octal escape.
  const Decimal_case cases[] = {
      {"0", true, 0},
      {"007", true, 7},
      {"12", true, 12},
      {"2147483647", true, 2147483647},
      {"0000000000002147483647", true, 2147483647},
      {"2147483648", false, 0},
      {"99999999999999999999999999", false, 0},
      {"", false, 0},
      {"-1", false, 0},
      {"+1", false, 0},
      {"1 ", false, 0},
      {"1.5", false, 0},
      {"1a", false, 0},
      {std::string("1\0"
                   "2",
                   3),
       false, 0},
      {"\x82\x4f", false, 0},  // a full-width digit is no digit
  };
  for (const Decimal_case& c : cases) {
    int32_t value = -77;
    EXPECT_EQ(Parse_decimal_int32(c.text, value), c.ok) << "[" << c.text << "]";
    EXPECT_EQ(value, c.ok ? c.value : -77) << "[" << c.text << "]";
  }
}

TEST(Parse_decimal_int32, RejectsAThousandDigitWord) {
  int32_t value = 5;
  EXPECT_FALSE(Parse_decimal_int32(std::string(1000, '9'), value));
  EXPECT_EQ(value, 5);
  // The value decides, not the length: these 1002 digits give 42.
  EXPECT_TRUE(Parse_decimal_int32(std::string(1000, '0') + "42", value));
  EXPECT_EQ(value, 42);
}

TEST(Parse_decimal, TakesTheValuesUpToItsLimit) {
  struct Case {
    std::string_view text;
    std::uint64_t max;
    bool ok;
    std::uint64_t value;
  };
  // The limit itself is accepted, so a limit of 0 admits "0" but not "5". One more than UINT64_MAX
  // would wrap to 0 in 64 bits and must be rejected instead.
  const Case cases[] = {
      {"999", 999, true, 999},
      {"1000", 999, false, 0},
      {"0", 0, true, 0},
      {"5", 0, false, 0},
      {"5", 4, false, 0},
      {"18446744073709551615", UINT64_MAX, true, UINT64_MAX},
      {"18446744073709551616", UINT64_MAX, false, 0},
      {"00000000000000000000018", UINT64_MAX, true, 18},
      {"", 9, false, 0},
      {"1x", 99, false, 0},
  };
  for (const Case& c : cases) {
    std::uint64_t value = 77;
    EXPECT_EQ(Parse_decimal(c.text, c.max, value), c.ok) << c.text << " max " << c.max;
    EXPECT_EQ(value, c.ok ? c.value : 77) << c.text;
  }
}

TEST(Leading_digits, CountsTheDigitsAtTheStart) {
  EXPECT_EQ(Leading_digits(""), 0u);
  EXPECT_EQ(Leading_digits("x12"), 0u);
  // Counting stops at the first other character, so the 3 is left out.
  EXPECT_EQ(Leading_digits("12-3"), 2u);
  EXPECT_EQ(Leading_digits("0042"), 4u);
}

}  // namespace
