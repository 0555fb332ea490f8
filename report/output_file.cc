/*
 * Writes output files in one go and tells whether an output path names one of the inputs, which a
 * caller must ask before the write, as opening truncates the file.
 */
#include "report/output_file.h"

#include <fstream>
#include <system_error>

bool Write_whole_file(const std::filesystem::path& path, const std::string& text) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(text.data(), static_cast<std::streamsize>(text.size()));
  // Closed before the state is tested, since buffered bytes may fail only when flushed.
  file.close();
  return static_cast<bool>(file);
}

bool Same_file(const std::filesystem::path& a, const std::filesystem::path& b) {
  std::error_code error;
  if (std::filesystem::equivalent(a, b, error)) return true;
  // Reached also when a file does not exist yet; then the resolved paths decide.
  const std::filesystem::path full_a = std::filesystem::weakly_canonical(a, error);
  if (error) return false;
  const std::filesystem::path full_b = std::filesystem::weakly_canonical(b, error);
  return !error && full_a == full_b;
}

const std::filesystem::path* Input_named(const std::filesystem::path& output,
                                         const std::vector<std::filesystem::path>& inputs) {
  for (const std::filesystem::path& input : inputs) {
    if (Same_file(output, input)) return &input;
  }
  return nullptr;
}
