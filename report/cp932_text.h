// Conversion between code page 932 (Shift-JIS) text and UTF-8.
//
// The project's own converter, so that no host conversion service and no host
// locale is needed: the report program decodes result files with it, and the
// end-to-end tests show Shift-JIS output readably and write Shift-JIS input
// from UTF-8 literals. Bytes that are no character of the code page are
// reported, never dropped.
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

// Appends the UTF-8 form of `code_point`.
void Append_utf8(char32_t code_point, std::string& out);

// The UTF-8 form of `text`; each byte that does not decode is written as
// \xNN (upper-case hex).
std::string Cp932_to_utf8(std::string_view text);

// Converts UTF-8 `text` into code page 932 in `out` (replacing its content).
// False, with `out` holding what was converted before, when `text` is not
// valid UTF-8 or holds a character the code page lacks.
bool Utf8_to_cp932(std::string_view text, std::string& out);
