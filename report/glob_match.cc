#include "report/glob_match.h"

#include <string>

#include "report/cp932_text.h"

namespace {

// The characters of a UTF-8 text; a byte that is no well-formed sequence
// stands for itself.
std::u32string Characters(std::string_view text) {
  std::u32string out;
  for (std::size_t position = 0; position < text.size();) {
    char32_t c = 0;
    const int length = Read_utf8(text, position, c);
    if (length == 0) {
      out += static_cast<char32_t>(static_cast<unsigned char>(text[position]));
      ++position;
    } else {
      out += c;
      position += length;
    }
  }
  return out;
}

}  // namespace

bool Glob_matches(std::string_view pattern_text, std::string_view name_text) {
  const std::u32string pattern = Characters(pattern_text);
  const std::u32string name = Characters(name_text);
  // Greedy walk that, on a mismatch, lets the last `*` take one character
  // more; linear in practice and never exponential.
  std::size_t p = 0, n = 0;
  std::size_t star = std::u32string::npos, star_n = 0;
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == U'?' || pattern[p] == name[n])) {
      ++p, ++n;
    } else if (p < pattern.size() && pattern[p] == U'*') {
      star = p++;
      star_n = n;
    } else if (star != std::u32string::npos) {
      p = star + 1;
      n = ++star_n;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == U'*') ++p;
  return p == pattern.size();
}
