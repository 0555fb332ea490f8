// One record line of a result body, read back from its Shift-JIS bytes.
//
// The report program reads result files to show them as a page; a record line
// is 17 TAB-ended columns and a closing space. The views point into the
// caller's copy of the file.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "common/result_format.h"

// A byte range of a record: 0-based position and length.
struct Byte_range {
  std::size_t pos0 = 0;
  std::size_t len = 0;
  bool operator==(const Byte_range&) const = default;
};

struct Record_line {
  Line_code code = Line_code::equal;
  std::string_view new_unmatched_count;
  std::string_view old_unmatched_count;
  std::string_view new_number;  // empty on an old-only line
  std::string_view new_data;
  std::string_view old_number;  // empty on a new-only line
  std::string_view old_data;
  std::string_view new_matched;
  std::string_view old_matched;
  std::string_view new_upper_hex;
  std::string_view new_lower_hex;
  std::string_view old_upper_hex;
  std::string_view old_lower_hex;
  std::string_view new_matched_bytes;
  std::string_view old_matched_bytes;
  std::string_view new_unmatched;  // "{position-length}" ranges, 1-based positions
  std::string_view old_unmatched;
};

// Splits `line` (without its line feed). False when it is no record line: not
// 17 TAB-ended columns and a closing space, an unknown code, or a count or
// number column that is not decimal digits.
bool Parse_record_line(std::string_view line, Record_line& out);

// Reads an unmatched text such as "{3-1}{7-2}" into 0-based ranges (appended
// to `out`). False when the text has another form.
bool Parse_unmatched_ranges(std::string_view text, std::vector<Byte_range>& out);

// A record's bytes: from its two hex rows (one digit per byte each) when
// they hold one digit pair per byte of the data column, else the data column
// (which shows unprintable bytes replaced).
std::string Record_bytes(std::string_view data, std::string_view upper, std::string_view lower);
