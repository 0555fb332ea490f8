/*
 * Copies the path's UTF-8 bytes unchanged into a plain std::string.
 */
#include "report/path_text.h"

std::string Path_text(const std::filesystem::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}
