// The 32-bit code of a byte string, which decides most equality tests of two
// texts with one integer comparison.
//
// The record loader computes the code of every record while the record's
// bytes are fresh from the file; the alignment compares codes before texts.
// Equal texts always have equal codes; a code below kText_code_exact stands
// for one text alone (a text of up to three bytes: the entries of a character
// table), so equal codes of that kind need no look at the texts.
#pragma once

#include <cstdint>
#include <string_view>

uint32_t Text_hash(std::string_view text);
inline constexpr uint32_t kText_code_exact = uint32_t{1} << 26;
