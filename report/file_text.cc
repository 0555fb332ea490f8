/*
 * Reads a file into one string and cuts such a text into lines. Split_lines returns views into the
 * caller's text, so that text must outlive them and stay unchanged.
 */
#include "report/file_text.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "platform/host_file_name.h"

bool Read_whole_file(const std::filesystem::path& path, std::string& text, std::string& error) {
  text.clear();
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(Open_host_file(path, "rb"), &std::fclose);
  if (!file) {
    error = std::strerror(errno);
    return false;
  }
  std::error_code size_error;
  const auto size = std::filesystem::file_size(path, size_error);
  // The size only saves reallocations; if it is unknown or wrong, the loop still reads to the end.
  if (!size_error) text.reserve(static_cast<std::size_t>(size));
  char buffer[1 << 16];
  std::size_t got = 0;
  while ((got = std::fread(buffer, 1, sizeof buffer, file.get())) > 0) {
    text.append(buffer, got);
  }
  // fread returns 0 both at the end and on an error, and only ferror tells them apart.
  if (std::ferror(file.get())) {
    error = std::strerror(errno);
    return false;
  }
  return true;
}

std::vector<std::string_view> Split_lines(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const void* found = std::memchr(text.data() + start, '\n', text.size() - start);
    const std::size_t end =
        found ? static_cast<std::size_t>(static_cast<const char*>(found) - text.data())
              : text.size();
    std::size_t stop = end;
    // The test against start keeps an empty line from looking at the byte before it.
    if (stop > start && text[stop - 1] == '\r') --stop;
    lines.push_back(text.substr(start, stop - start));
    start = end + 1;
  }
  return lines;
}
