/*
 * Decodes code page 932 through two lookup tables, and reads and writes UTF-8 by bit arithmetic.
 * Cp932_to_utf8 steps through its text by the length that Read_cp932_char reports, which is 1 or 2
 * even for bytes that do not decode, so the walk ends on any input. No state is kept between
 * calls.
 */
#include "report/cp932_text.h"

#include <cstdint>

#include "report/cp932_table.h"

namespace {

// Index of a lead byte among the lead bytes, or -1.
int Lead_index(unsigned char c) {
  if (c >= 0x81 && c <= 0x9F) return c - 0x81;
  // The first range fills indexes 0 to 30, so this one starts at 0x1F; 0xFC gives 28 + 31 = 59,
  // the last of 60.
  if (c >= 0xE0 && c <= 0xFC) return c - 0xE0 + 0x1F;
  return -1;
}

// Index of a trail byte among the trail bytes, or -1.
int Trail_index(unsigned char c) {
  if (c >= 0x40 && c <= 0x7E) return c - 0x40;
  // 0x7F is no trail byte, so 0x80 follows 0x7E directly: 62, then 63. 0xFC gives 187, the last of
  // 188.
  if (c >= 0x80 && c <= 0xFC) return c - 0x80 + 0x3F;
  return -1;
}

}  // namespace

Cp932_char Read_cp932_char(std::string_view text, std::size_t position) {
  const auto first = static_cast<unsigned char>(text[position]);
  const int lead = Lead_index(first);
  if (lead < 0) {
    const std::uint16_t code_point = kCp932_single[first];
    return {code_point, 1, code_point != 0xFFFF};
  }
  if (position + 1 >= text.size()) return {0, 1, false};
  const int trail = Trail_index(static_cast<unsigned char>(text[position + 1]));
  if (trail < 0) return {0, 1, false};
  // Bytes 82 A0 have lead index 1 and trail index 32 + 63 = 95, so the entry read is 1 * 188 + 95
  // = 283.
  const std::uint16_t code_point = kCp932_double[lead * kCp932_trail_count + trail];
  return {code_point, 2, code_point != 0};
}

int Read_utf8(std::string_view text, std::size_t position, char32_t& code_point) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char first = byte(position);
  int length = 0;
  // The smallest code point that needs this length. E0 80 80 adds up to 0, below 0x800, and is
  // refused as overlong.
  char32_t minimum = 0;
  if (first < 0x80) {
    code_point = first;
    return 1;
  } else if (first >= 0xC2 && first <= 0xDF) {
    length = 2, code_point = first & 0x1F, minimum = 0x80;
  } else if (first >= 0xE0 && first <= 0xEF) {
    length = 3, code_point = first & 0x0F, minimum = 0x800;
  } else if (first >= 0xF0 && first <= 0xF4) {
    length = 4, code_point = first & 0x07, minimum = 0x10000;
  } else {
    return 0;
  }
  // Checked before any following byte is read, so a sequence cut off by the end of the text is
  // refused.
  if (text.size() - position < static_cast<std::size_t>(length)) return 0;
  for (int i = 1; i < length; ++i) {
    const unsigned char next = byte(position + i);
    if ((next & 0xC0) != 0x80) return 0;
    code_point = (code_point << 6) | (next & 0x3F);
  }
  if (code_point < minimum || code_point > 0x10FFFF) return 0;
  if (code_point >= 0xD800 && code_point <= 0xDFFF) return 0;
  return length;
}

void Append_utf8(char32_t code_point, std::string& out) {
  if (code_point < 0x80) {
    out += static_cast<char>(code_point);
  } else if (code_point < 0x800) {
    out += static_cast<char>(0xC0 | (code_point >> 6));
    out += static_cast<char>(0x80 | (code_point & 0x3F));
  } else if (code_point < 0x10000) {
    // U+3042 is written as E3 81 82: its top 4 bits, then two groups of 6.
    out += static_cast<char>(0xE0 | (code_point >> 12));
    out += static_cast<char>(0x80 | ((code_point >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code_point & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code_point >> 18));
    out += static_cast<char>(0x80 | ((code_point >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code_point >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code_point & 0x3F));
  }
}

std::string Cp932_to_utf8(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  // Two bytes often become three in UTF-8, hence half as much again; the string still grows if
  // that is too little.
  out.reserve(text.size() + text.size() / 2);
  for (std::size_t position = 0; position < text.size();) {
    const Cp932_char c = Read_cp932_char(text, position);
    if (c.decoded) {
      Append_utf8(c.code_point, out);
    } else {
      for (int i = 0; i < c.length; ++i) {
        const auto byte = static_cast<unsigned char>(text[position + i]);
        out += "\\x";
        out += kHex[byte >> 4];
        out += kHex[byte & 0x0F];
      }
    }
    position += c.length;
  }
  return out;
}
