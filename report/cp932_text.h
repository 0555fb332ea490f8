// Decoding of code page 932 (Shift-JIS) text into UTF-8.
//
// The project's own decoder, so that no host conversion service and no host
// locale is needed: the report program decodes result files with it, and the
// tests show Shift-JIS output readably in their failure messages. Bytes that
// are no character of the code page are reported, never dropped.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// One character read from code page 932 text.
struct Cp932_char {
  char32_t code_point = 0;  // meaningful only when decoded
  int length = 1;           // bytes taken, 1 or 2
  bool decoded = false;     // false: the bytes are no character of the code page
};

// Reads the character that starts at `position` (< text.size()). A lead byte
// followed by a trail byte is one unit of two bytes even when the pair is
// unassigned, so that it stays one unit as in the comparison; a lead byte at
// the end or before a byte that cannot trail is one undecoded byte.
Cp932_char Read_cp932_char(std::string_view text, std::size_t position);

// Reads one UTF-8 sequence at `position` (< text.size()); returns its
// length, or 0 when the bytes there are no well-formed sequence (overlong
// forms and surrogates included).
int Read_utf8(std::string_view text, std::size_t position, char32_t& code_point);

// Appends the UTF-8 form of `code_point`.
void Append_utf8(char32_t code_point, std::string& out);

// The UTF-8 form of `text`; each byte that does not decode is written as
// \xNN (upper-case hex).
std::string Cp932_to_utf8(std::string_view text);
