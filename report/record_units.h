// The characters of a Shift-JIS record, as the rules of a check count them:
// a unit is one byte or a double-byte character (the converter's reading of
// code page 932), and the record's decoded text is what a pattern is matched
// against. The rules (report/ignored_text) and the data writers (character
// ranges of JSON) use it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "report/record_line.h"

inline constexpr char32_t kUndecoded = 0xFFFFFFFF;

struct Record_units {
  std::vector<std::size_t> starts;   // byte position of each unit, then the record's length
  std::vector<char32_t> codes;       // each unit's code point, kUndecoded when it does not decode
  std::wstring text;                 // the decoded record; a byte that does not decode is \xNN
  std::vector<std::size_t> unit_of;  // per character of `text`: its unit; then the unit count

  std::size_t Count() const { return codes.size(); }
  // The bytes of units [first, end).
  Byte_range Bytes(std::size_t first, std::size_t end) const {
    return {starts[first], starts[end] - starts[first]};
  }
};

Record_units Read_record_units(std::string_view record);

// The 1-based first and last unit that the bytes of `range` touch (a range
// inside the record and not empty).
std::pair<std::size_t, std::size_t> Unit_span(const Record_units& units, Byte_range range);
