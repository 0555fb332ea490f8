/*
 * Trims in one forward pass, because a trail byte can't be told from a single-byte character when
 * read from the end; `end` moves on with each character that isn't blank.
 */
#include "report/sjis_trim.h"

#include "platform/lead_byte.h"

std::string_view Trim_blanks(std::string_view text) {
  std::size_t begin = 0;
  std::size_t end = 0;  // one past the last character that is not a blank
  bool leading = true;
  for (std::size_t position = 0; position < text.size();) {
    const auto c = static_cast<unsigned char>(text[position]);
    // A lead byte at the very end counts as one byte, so the next byte is never read past the
    // text.
    const std::size_t length = Is_lead_byte(c) && position + 1 < text.size() ? 2 : 1;
    const bool blank = c == ' ' || (length == 2 && c == 0x81 && text[position + 1] == 0x40);
    if (!blank) {
      if (leading) begin = position;
      leading = false;
      end = position + length;
    }
    position += length;
  }
  return leading ? std::string_view() : text.substr(begin, end - begin);
}
