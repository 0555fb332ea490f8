#include "base/decimal.h"

#include <limits>

bool Parse_decimal_int32(const std::string& digits, int32_t& value) {
  if (digits.empty()) return false;
  constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
  int32_t result = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return false;
    const int32_t digit = c - '0';
    if (result > (kMax - digit) / 10) return false;
    result = result * 10 + digit;
  }
  value = result;
  return true;
}
