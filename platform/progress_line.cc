/*
 * Rewrites one line on standard error and remembers how many bytes it holds, so that the next text
 * or an erase can cover it. Both paths write and update that width under one lock, which keeps the
 * width true to the screen when threads call at once.
 */
#include "platform/progress_line.h"

#include <cstdio>
#include <iostream>
#include <mutex>
#include <string>

#include "platform/thread_lock.h"

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace {

Thread_lock line_mutex;
std::size_t shown_width = 0;  // 0: no line shown

bool Error_stream_is_terminal() {
#ifdef _WIN32
  return _isatty(_fileno(stderr)) != 0;
#else
  return isatty(STDERR_FILENO) != 0;
#endif
}

}  // namespace

bool Progress_line_possible() {
  static const bool possible = Error_stream_is_terminal();
  return possible;
}

void Show_progress_line(std::string_view text) {
  if (!Progress_line_possible() || text.empty()) return;
  std::lock_guard<Thread_lock> lock(line_mutex);
  std::string line = "\r";
  line += text;
  // After a text of 20 bytes, one of 12 gets 8 blanks, so no tail of the older text stays.
  if (text.size() < shown_width) line.append(shown_width - text.size(), ' ');
  std::cerr.write(line.data(), static_cast<std::streamsize>(line.size()));
  std::cerr.flush();
  shown_width = text.size();
}

void Erase_progress_line() {
  if (!Progress_line_possible()) return;
  std::lock_guard<Thread_lock> lock(line_mutex);
  if (shown_width == 0) return;
  std::string blank = "\r";
  blank.append(shown_width, ' ');
  blank += '\r';
  std::cerr.write(blank.data(), static_cast<std::streamsize>(blank.size()));
  std::cerr.flush();
  shown_width = 0;
}
