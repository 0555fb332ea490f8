#include "base/text_helpers.h"

#include "base/file_basis.h"
#include "platform/lead_byte.h"

int Get_word(const std::string& text, int& position, char separator, std::string& word) {
  word.clear();
  if (position < 0 || static_cast<std::size_t>(position) >= text.size()) return 1;
  std::size_t k = static_cast<std::size_t>(position);
  const std::size_t size = text.size();
  for (; k < size && text[k] != separator; ++k) {
    const char c = text[k];
    if (c == ' ') continue;
    // A double-byte character is taken whole, so that its trail byte is never
    // mistaken for a space or for the start of a full-width space (0x81 0x40).
    if (Is_lead_byte(static_cast<unsigned char>(c)) && k + 1 < size && text[k + 1] != separator) {
      ++k;
      if (c != '\x81' || text[k] != '\x40') word.append({c, text[k]});
      continue;
    }
    word.push_back(c);
  }
  position = static_cast<int>(k + 1);
  return 2;
}

bool Can_name_file(const std::string& name) { return name.find('\0') == std::string::npos; }

int Is_file_exist(const std::string& name) { return File_Basis::Can_read_file(name) ? 1 : 2; }

bool Is_not_a_file(const std::string& name) { return File_Basis::Is_not_a_file(name); }

int Is_digit_all(const std::string& text) {
  if (text.empty()) return 2;
  for (const char c : text) {
    if (c < '0' || c > '9') return 2;
  }
  return 1;
}
