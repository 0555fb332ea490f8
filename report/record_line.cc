/*
 * Takes a result line apart in stages. Parse_record_line cuts it into columns that stay views into
 * the caller's buffer, which must outlive them. Parse_unmatched_ranges then turns the text of an
 * unmatched column into byte ranges, and Record_bytes joins a data column with its two hex
 * columns.
 */
#include "report/record_line.h"
#include "base/decimal.h"

#include <array>

namespace {

// True for empty text too, which lets through the empty number column of an old-only or new-only
// line.
bool Is_digits(std::string_view text) {
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

bool Read_code(std::string_view text, Line_code& code) {
  for (const Line_code known : kLine_codes) {
    if (text == Line_code_text(known)) {
      code = known;
      return true;
    }
  }
  return false;
}

// Reads decimal digits at `position` into `value`; false when there are none
// or the number is implausibly long for a record position.
bool Read_number(std::string_view text, std::size_t& position, std::size_t& value) {
  // Eighteen digits fit 64 bits. `position` moves only on success.
  const std::size_t digits = Leading_digits(text.substr(position));
  std::uint64_t number = 0;
  if (digits > 18 || !Parse_decimal(text.substr(position, digits), number)) return false;
  value = static_cast<std::size_t>(number);
  position += digits;
  return true;
}

int Hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

bool Parse_record_line(std::string_view line, Record_line& out) {
  constexpr std::size_t kColumns = result_format::kColumns;
  // The shortest line is all TABs and the closing space; this size also makes the look at the last
  // two characters valid.
  if (line.size() < kColumns + 1 || line.back() != ' ' || line[line.size() - 2] != '\t') {
    return false;
  }
  std::array<std::string_view, kColumns> columns;
  std::size_t start = 0;
  for (std::size_t k = 0; k < kColumns; ++k) {
    const std::size_t tab = line.find('\t', start);
    if (tab == std::string_view::npos) return false;
    columns[k] = line.substr(start, tab - start);
    start = tab + 1;
  }
  // After the last column `start` must stand on the closing space. One TAB too many leaves it
  // short of that, and the line is refused.
  if (start != line.size() - 1) return false;
  if (!Read_code(columns[0], out.code)) return false;
  for (const std::size_t k : {1, 2, 3, 5}) {
    if (!Is_digits(columns[k])) return false;
  }
  out.new_unmatched_count = columns[1];
  out.old_unmatched_count = columns[2];
  out.new_number = columns[3];
  out.new_data = columns[4];
  out.old_number = columns[5];
  out.old_data = columns[6];
  out.new_matched = columns[7];
  out.old_matched = columns[8];
  out.new_upper_hex = columns[9];
  out.new_lower_hex = columns[10];
  out.old_upper_hex = columns[11];
  out.old_lower_hex = columns[12];
  out.new_matched_bytes = columns[13];
  out.old_matched_bytes = columns[14];
  out.new_unmatched = columns[15];
  out.old_unmatched = columns[16];
  return true;
}

// Empty text is valid and adds nothing. On a false return, ranges read before the bad spot stay in
// `out`.
bool Parse_unmatched_ranges(std::string_view text, std::vector<Byte_range>& out) {
  std::size_t position = 0;
  while (position < text.size()) {
    std::size_t first = 0;
    std::size_t length = 0;
    if (text[position] != '{') return false;
    ++position;
    if (!Read_number(text, position, first) || first == 0) return false;
    if (position >= text.size() || text[position] != '-') return false;
    ++position;
    if (!Read_number(text, position, length)) return false;
    if (position >= text.size() || text[position] != '}') return false;
    ++position;
    // "{3-1}{7-2}" gives {2, 1} and {6, 2}. The test for 0 above keeps `first - 1` from wrapping
    // around.
    out.push_back({first - 1, length});
  }
  return true;
}

std::string Record_bytes(std::string_view data, std::string_view upper, std::string_view lower) {
  // Digits pair up with data bytes by index, so all three lengths must agree.
  if (upper.size() != data.size() || lower.size() != data.size() || data.empty()) {
    return std::string(data);
  }
  std::string bytes(data.size(), '\0');
  for (std::size_t i = 0; i < data.size(); ++i) {
    const int high = Hex_digit(upper[i]);
    const int low = Hex_digit(lower[i]);
    // One bad digit drops the bytes built so far, so the result never mixes hex values and data.
    // Upper "44" with lower "12" gives 0x41 0x42, "AB".
    if (high < 0 || low < 0) return std::string(data);
    bytes[i] = static_cast<char>(high * 16 + low);
  }
  return bytes;
}
