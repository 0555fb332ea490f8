/*
 * Turns digit words into bounded integers, checking each digit before it is added.
 */
#include "base/decimal.h"

bool Parse_decimal(std::string_view digits, std::uint64_t max, std::uint64_t& value) {
  if (digits.empty()) return false;
  std::uint64_t result = 0;
  for (const char c : digits) {
    if (c < '0' || c > '9') return false;
    const auto digit = static_cast<std::uint64_t>(c - '0');
    // The first test keeps max - digit from wrapping; with max 2147483647 and result 214748364,
    // digit 7 passes but 8 fails.
    if (digit > max || result > (max - digit) / 10) return false;
    result = result * 10 + digit;
  }
  value = result;
  return true;
}

bool Parse_decimal_int32(const std::string& digits, int32_t& value) {
  std::uint64_t result = 0;
  if (!Parse_decimal(digits, std::numeric_limits<int32_t>::max(), result)) return false;
  value = static_cast<int32_t>(result);
  return true;
}

// A sign or blank stops the count: "-5" gives 0.
std::size_t Leading_digits(std::string_view text) {
  std::size_t count = 0;
  while (count < text.size() && text[count] >= '0' && text[count] <= '9') ++count;
  return count;
}
