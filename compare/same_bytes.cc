/*
 * Compares in two stages: the sizes first, so that files of different length cost no read, then
 * the contents, both files read in step chunk by chunk up to a difference or the end. An error in
 * sizing, opening or reading gives false.
 */
#include "compare/same_bytes.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <system_error>

#include "platform/host_file_name.h"

namespace {

// Reads of up to 64 KiB come from the system cache much faster than larger ones.
constexpr std::size_t kChunk = 64 * 1024;

struct File_closer {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using File_handle = std::unique_ptr<std::FILE, File_closer>;

}  // namespace

bool Have_same_bytes(const std::string& name_a, const std::string& name_b) {
  std::error_code error_a;
  std::error_code error_b;
  const std::filesystem::path host_a = Host_name_to_read(name_a);
  const std::filesystem::path host_b = Host_name_to_read(name_b);
  const auto size_a = std::filesystem::file_size(host_a, error_a);
  const auto size_b = std::filesystem::file_size(host_b, error_b);
  if (error_a || error_b || size_a != size_b) return false;

  File_handle a(Open_host_file(host_a, "rb"));
  File_handle b(Open_host_file(host_b, "rb"));
  if (!a || !b) return false;
  // Reads already come in whole chunks, so stdio's own buffer is switched off; this has to happen
  // before the first read.
  std::setvbuf(a.get(), nullptr, _IONBF, 0);
  std::setvbuf(b.get(), nullptr, _IONBF, 0);
  std::unique_ptr<char[]> buffer_a(new char[kChunk]);
  std::unique_ptr<char[]> buffer_b(new char[kChunk]);
  for (;;) {
    const std::size_t got_a = std::fread(buffer_a.get(), 1, kChunk, a.get());
    const std::size_t got_b = std::fread(buffer_b.get(), 1, kChunk, b.get());
    if (got_a != got_b || std::memcmp(buffer_a.get(), buffer_b.get(), got_a) != 0) return false;
    // A short read is the end or an error, and ferror tells which. Files of exactly 64 KiB take a
    // second round that reads 0 bytes.
    if (got_a < kChunk) return std::ferror(a.get()) == 0 && std::ferror(b.get()) == 0;
  }
}
