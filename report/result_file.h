// A result file of one comparison (or one line range of it), read for the
// report program: its header, and its body as record lines or the all-match
// box.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "report/record_line.h"
#include "report/result_header.h"

enum class Body_kind {
  none,       // the header only: a comparison that was refused
  all_match,  // the box of a comparison whose records are all equal
  records,    // record lines
};

// A body line's code for the page: a record line's code, or kUnreadable for a
// line that is no record line (shown as it stands).
inline constexpr int kUnreadable = -1;

// Move-only: the views point into its own text, which a move keeps in place.
struct Result_file {
  Result_file() = default;
  Result_file(Result_file&&) = default;
  Result_file& operator=(Result_file&&) = default;
  Result_file(const Result_file&) = delete;
  Result_file& operator=(const Result_file&) = delete;

  std::string text;  // the whole file, Shift-JIS; the views below point into it
  Result_header header;
  bool hex_columns = false;  // the column heads name the hex columns
  Body_kind body = Body_kind::none;
  std::string box_text;                 // the middle line of the all-match box
  std::vector<std::string_view> lines;  // the body lines after its opening line
  std::vector<int> codes;               // per body line: its code, or kUnreadable
  std::vector<std::size_t> unreadable;  // 1-based file line numbers of unreadable lines
};

// Reads the result file's text (already in `file.text`) into the other
// members. False, with `error` saying why, when the text is no result file.
bool Parse_result_file(Result_file& file, std::string& error);
