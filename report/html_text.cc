/*
 * Writes record bytes as HTML, appending to the caller's string. The record writers cut the text
 * into units with Unit_length, turn the unmatched ranges into one flag per byte, and pass each
 * unit to Append_unit, which escapes it, decodes it or shows its bytes in hex. They advance by the
 * same unit length throughout, which keeps characters, marks and hex digits aligned.
 */
#include "report/html_text.h"

#include "platform/lead_byte.h"
#include "report/cp932_text.h"

namespace {

constexpr char kHex[] = "0123456789ABCDEF";

void Append_escaped_char(char c, std::string& out) {
  switch (c) {
    case '&':
      out += "&amp;";
      break;
    case '<':
      out += "&lt;";
      break;
    case '>':
      out += "&gt;";
      break;
    case '"':
      out += "&quot;";
      break;
    case '\'':
      out += "&#39;";
      break;
    default:
      out += c;
  }
}

// The length of the unit at `position`: 2 for a lead byte with a byte after
// it, else 1.
std::size_t Unit_length(std::string_view text, std::size_t position) {
  // A lead byte that ends the text is a unit of one byte, so position + length never passes the
  // end.
  return Is_lead_byte(static_cast<unsigned char>(text[position])) && position + 1 < text.size() ? 2
                                                                                                : 1;
}

// True for what a page can show: no control character, no private-use
// character (the code page's single bytes 0xA0 and 0xFD-0xFF and its
// user-defined area decode to such characters, which show nothing).
bool Is_visible(char32_t code_point) {
  return code_point >= 0x20 && !(code_point >= 0x7F && code_point <= 0x9F) &&
         !(code_point >= 0xE000 && code_point <= 0xF8FF);
}

// Appends one unit decoded and escaped.
void Append_unit(std::string_view text, std::size_t position, std::size_t length,
                 std::string& out) {
  const auto first = static_cast<unsigned char>(text[position]);
  // Printable ASCII, which includes the characters HTML must have escaped, is handled here;
  // decoded characters further down are appended without escaping.
  if (first >= 0x20 && first < 0x7F) {
    Append_escaped_char(static_cast<char>(first), out);
    return;
  }
  const Cp932_char c = Read_cp932_char(text, position);
  // The decoder must agree on the unit's length. For bytes 82 20 the unit has two bytes but the
  // decoder takes one, undecoded, so both are shown in hex.
  if (c.decoded && static_cast<std::size_t>(c.length) == length && Is_visible(c.code_point)) {
    Append_utf8(c.code_point, out);
    return;
  }
  out += "<span class=\"x\">";
  for (std::size_t k = 0; k < length; ++k) {
    const auto byte = static_cast<unsigned char>(text[position + k]);
    out += "\\x";
    out += kHex[byte >> 4];
    out += kHex[byte & 0x0F];
  }
  out += "</span>";
}

// Hex columns carry the byte position at every kOffset_step-th byte.
constexpr std::size_t kOffset_step = 8;

// One flag per byte of a record of `size` bytes: true inside a range.
std::vector<bool> Byte_marks(std::size_t size, const std::vector<Byte_range>& ranges) {
  std::vector<bool> marks(size, false);
  for (const Byte_range& range : ranges) {
    // Ranges are clipped to the record: position 6 with length 5 in 8 bytes marks bytes 6 and 7.
    // Comparing the distance from pos0 avoids a sum that could overflow.
    for (std::size_t k = range.pos0; k < size && k - range.pos0 < range.len; ++k) marks[k] = true;
  }
  return marks;
}

bool Any_marked(const std::vector<bool>& marks, std::size_t position, std::size_t length) {
  for (std::size_t k = position; k < position + length; ++k) {
    if (marks[k]) return true;
  }
  return false;
}

void Append_digits(std::string_view row, std::size_t position, std::size_t length,
                   std::string& out) {
  for (std::size_t k = position; k < position + length && k < row.size(); ++k) {
    Append_escaped_char(row[k], out);
  }
}

}  // namespace

void Append_escaped(std::string_view text, std::string& out) {
  for (const char c : text) Append_escaped_char(c, out);
}

void Append_sjis(std::string_view text, std::string& out) {
  for (std::size_t position = 0; position < text.size();) {
    const std::size_t length = Unit_length(text, position);
    Append_unit(text, position, length, out);
    position += length;
  }
}

void Append_marked_record(std::string_view text, const std::vector<Byte_range>& ranges,
                          std::string& out) {
  if (ranges.empty()) {
    Append_sjis(text, out);
    return;
  }
  const std::vector<bool> marks = Byte_marks(text.size(), ranges);
  bool open = false;
  for (std::size_t position = 0; position < text.size();) {
    const std::size_t length = Unit_length(text, position);
    const bool marked = Any_marked(marks, position, length);
    // A tag is written only where the state changes, so neighbouring marked units share one
    // element. A run that reaches the end of the record is closed after the loop.
    if (marked != open) {
      out += marked ? "<mark>" : "</mark>";
      open = marked;
    }
    Append_unit(text, position, length, out);
    position += length;
  }
  if (open) out += "</mark>";
}

void Append_hex_record(std::string_view text, std::string_view upper, std::string_view lower,
                       const std::vector<Byte_range>& ranges, std::string& out) {
  const std::vector<bool> marks = Byte_marks(text.size(), ranges);
  out += "<span class=\"hx\">";
  for (std::size_t position = 0; position < text.size();) {
    const std::size_t length = Unit_length(text, position);
    // The tag is left open here, since the position attribute may still follow.
    out += Any_marked(marks, position, length) ? "<span class=\"u m\"" : "<span class=\"u\"";
    // Every eighth byte is labelled with its 1-based position.
    if (position % kOffset_step == 0 || (position + length - 1) % kOffset_step == 0) {
      out += " data-o=\"" + std::to_string(position + 1) + "\"";
    }
    out += "><b>";
    Append_unit(text, position, length, out);
    out += "</b><i data-h=\"";
    // Each hex row holds one digit per byte, so the unit's position and length select its digits
    // too: bytes 82 A0 take "8A" from the upper row and "20" from the lower.
    Append_digits(upper, position, length, out);
    out += "\"></i><i data-h=\"";
    Append_digits(lower, position, length, out);
    out += "\"></i></span>";
    position += length;
  }
  out += "</span>";
}

std::string Group_digits(long long value) {
  const bool negative = value < 0;
  // The sign is set aside first; otherwise -123 would count as four characters and get a comma
  // after the minus.
  std::string digits = std::to_string(negative ? -value : value);
  // Working from the right leaves the positions still to come unshifted: 1234567 becomes 1234,567
  // and then 1,234,567.
  for (std::size_t k = digits.size(); k > 3; k -= 3) digits.insert(k - 3, ",");
  return negative ? "-" + digits : digits;
}
