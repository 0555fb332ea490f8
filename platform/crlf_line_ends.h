// The line ends of a text file on Windows: each LF written as CR LF.
//
// The program's outputs are written in binary mode and turned into the
// platform's text in the program's own buffers (Output_file, Append_text_file),
// so a large file goes to the system in a few large writes rather than in the
// small pieces of the C run-time's text mode.
#pragma once

#include <cstddef>

// True where a text file ends each line with CR LF.
#ifdef _WIN32
inline constexpr bool kText_line_end_is_crlf = true;
#else
inline constexpr bool kText_line_end_is_crlf = false;
#endif

// Writes `size` bytes of `data` to `out` with a CR before each LF, as the
// C run-time's text mode writes them; `out` holds at least 2 * size bytes.
// Returns the number of bytes written to `out`.
std::size_t Put_crlf_line_ends(const char* data, std::size_t size, char* out);
