// Conversion of unsigned decimal words to numbers.
//
// Definition files give counts and positions as words of digits only. A word
// whose value does not fit a 32-bit integer is no usable number; callers treat
// it exactly like a word that is not made of digits. Used by the key
// definition, the block reader and the run controller, and by the report
// program for the numbers it reads back from result, summary, pass and rule
// files and from its command line.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

// True when `digits` is not empty, holds only '0'..'9' and has a value of at
// most `max`; `value` then holds it. Otherwise false and `value` is unchanged.
bool Parse_decimal(std::string_view digits, std::uint64_t max, std::uint64_t& value);
inline bool Parse_decimal(std::string_view digits, std::uint64_t& value) {
  return Parse_decimal(digits, std::numeric_limits<std::uint64_t>::max(), value);
}

// Parse_decimal for a value that fits an int32_t.
bool Parse_decimal_int32(const std::string& digits, int32_t& value);

// The number of decimal digits that `text` starts with.
std::size_t Leading_digits(std::string_view text);
