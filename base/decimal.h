// Conversion of an unsigned decimal word of a definition file to a number.
//
// Definition files give counts and positions as words of digits only. A word
// whose value does not fit a 32-bit integer is no usable number; callers treat
// it exactly like a word that is not made of digits. Used by the key
// definition, the block reader and the run controller.
#pragma once

#include <cstdint>
#include <string>

// True when `digits` is not empty, holds only '0'..'9' and its value fits an
// int32_t; `value` then holds it. Otherwise false and `value` is unchanged.
bool Parse_decimal_int32(const std::string& digits, int32_t& value);
