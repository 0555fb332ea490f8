// Trimming of Shift-JIS text in the report program's readers.
#pragma once

#include <string_view>

// `text` without the ASCII spaces and full-width spaces (0x81 0x40) at either
// end. Double-byte characters are stepped over whole, so a trail byte is never
// taken for the start of a full-width space.
std::string_view Trim_blanks(std::string_view text);
