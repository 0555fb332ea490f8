// Appends one text file of this program to another with the system's fastest
// means: the comparison driver copies a result body, written to a scratch file,
// behind the result file's header.
//
// `from` is read as text: each line end as this program writes it is one line
// end, and `to` gets it as the platform's text files end a line, exactly once
// (CR LF on Windows, LF on POSIX). On Windows the bytes pass through a large
// buffer, line ends made there; on Linux they are copied inside the system (copy_file_range), on
// other POSIX systems through a large buffer. Both names are host names; the
// text goes behind what `to` holds, so whatever wrote to it must have flushed.
// Returns false, with the system's reason in `reason`, when a file cannot be
// opened or a read, write or close fails; what was appended until then stays.
// The copy's writes and its close are output calls of the failure seam
// (platform/output_failure_seam.h).
#pragma once

// True where the copy is made inside the system, not through the program's
// memory.
#ifdef __linux__
inline constexpr bool kText_append_inside_system = true;
#else
inline constexpr bool kText_append_inside_system = false;
#endif

#include <filesystem>
#include <string>

bool Append_text_file(const std::filesystem::path& from, const std::filesystem::path& to,
                      std::string& reason);
