/*
 * Turns LF into CR LF by copying the stretch before each LF whole, with one search and one copy
 * per line.
 */
#include "platform/crlf_line_ends.h"

#include <cstring>

#include "platform/find_byte.h"

std::size_t Put_crlf_line_ends(const char* data, std::size_t size, char* out) {
  char* put = out;
  const char* const end = data + size;
  while (data < end) {
    const char* const found = Find_byte(data, static_cast<std::size_t>(end - data), '\n');
    const char* const line_end = found != nullptr ? found : end;
    const std::size_t length = static_cast<std::size_t>(line_end - data);
    std::memcpy(put, data, length);
    put += length;
    data = line_end;
    // Skipped when the last stretch has no LF, so "a\nb" gives "a\r\nb", 4 bytes.
    if (data < end) {
      *put++ = '\r';
      *put++ = '\n';
      ++data;
    }
  }
  return static_cast<std::size_t>(put - out);
}
