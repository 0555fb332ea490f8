/*
 * Decodes a user's text by testing all of it as UTF-8 and then as Shift-JIS, and widens UTF-8 text
 * for regular expressions.
 */
#include "report/user_text.h"

#include "report/cp932_text.h"

namespace {

bool Is_utf8(std::string_view text) {
  for (std::size_t position = 0; position < text.size();) {
    char32_t ignored = 0;
    const int length = Read_utf8(text, position, ignored);
    if (length == 0) return false;
    position += length;
  }
  return true;
}

bool Is_cp932(std::string_view text) {
  for (std::size_t position = 0; position < text.size();) {
    const Cp932_char c = Read_cp932_char(text, position);
    if (!c.decoded) return false;
    position += c.length;
  }
  return true;
}

}  // namespace

bool Decode_user_text(std::string_view bytes, std::string& utf8) {
  constexpr std::string_view kByte_order_mark = "\xEF\xBB\xBF";
  // UTF-8 goes first, so bytes valid in both encodings, plain ASCII among them, are kept as they
  // are. When neither fits, `utf8` is left untouched.
  if (Is_utf8(bytes)) {
    if (bytes.starts_with(kByte_order_mark)) bytes.remove_prefix(kByte_order_mark.size());
    utf8.assign(bytes);
    return true;
  }
  if (!Is_cp932(bytes)) return false;
  utf8 = Cp932_to_utf8(bytes);
  return true;
}

std::wstring Utf8_to_wide(std::string_view text) {
  std::wstring out;
  out.reserve(text.size());
  for (std::size_t position = 0; position < text.size();) {
    char32_t c = 0;
    const int length = Read_utf8(text, position, c);
    if (length == 0) {
      // A malformed byte becomes one replacement character, and stepping a single byte keeps the
      // loop moving.
      c = 0xFFFD;
      position += 1;
    } else {
      position += length;
    }
    if constexpr (sizeof(wchar_t) == 2) {
      // U+1F600, for example, leaves 0xF600 after the subtraction: its upper bits 0x3D give 0xD83D
      // and its low ten bits 0x200 give 0xDE00.
      if (c >= 0x10000) {
        out += static_cast<wchar_t>(0xD800 + ((c - 0x10000) >> 10));
        out += static_cast<wchar_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
        continue;
      }
    }
    out += static_cast<wchar_t>(c);
  }
  return out;
}
