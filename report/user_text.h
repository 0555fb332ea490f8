// Text files that a user writes for vergla-report (the rules of a check):
// UTF-8, or Shift-JIS as the run's own files are, told apart by decoding.
#pragma once

#include <string>
#include <string_view>

// The UTF-8 form of `bytes`: as they are when they are well-formed UTF-8 (a
// byte order mark dropped), else decoded from Shift-JIS. False when they are
// neither.
bool Decode_user_text(std::string_view bytes, std::string& utf8);

// The wide form of UTF-8 `text` (well-formed), for the wide regular
// expressions: a character outside the basic plane is a surrogate pair where
// wide characters are 16 bits.
std::wstring Utf8_to_wide(std::string_view text);
