// Compare_Sub::Get_cnt_record: the capacity of the record arrays of one file,
// found in the one pass that reads the file.
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "common/diagnostics.h"
#include "common/file_basis.h"
#include "compare/compare_sub.h"
#include "platform/host_file_name.h"

namespace {

// Reads a binary file without a trace, as its size alone was once learnt. A
// file that cannot be read stays unread here (it counts as empty), so that the
// loader then reports it as the file it cannot open.
void Read_binary_quietly(const std::string& name, const Input_bytes* same_as, Input_bytes& bytes) {
  bytes = Input_bytes();
  const std::filesystem::path host_name = Host_name_to_read(name);
  std::error_code error;
  if (std::filesystem::is_directory(host_name, error)) return;
  std::ifstream file(host_name, std::ios::in | std::ios::binary);
  if (!file) return;
  const auto size = std::filesystem::file_size(host_name, error);
  Read_input_bytes(*file.rdbuf(), error ? 0 : static_cast<std::size_t>(size), same_as, bytes);
}

}  // namespace

int Compare_Sub::Get_cnt_record(const std::string& name) {
  Input_bytes bytes;
  return Get_cnt_record(name, bytes, nullptr);
}

int Compare_Sub::Get_cnt_record(const std::string& name, Input_bytes& bytes,
                                const Input_bytes* same_as) {
  if (sw_binary_file == 1) {
    // S bytes read in records of R bytes: S / R + 1 slots, one more than its
    // records when S is a multiple of R.
    Read_binary_quietly(name, same_as, bytes);
    const int64_t r = std::max(limit_size_record, 1);
    return static_cast<int>((static_cast<int64_t>(bytes.size) + r) / r);
  }
  // The record file yields one record more than it finds line ends.
  File_Basis file;
  file.Open(File_Basis::kIn_text, name, kUnit_compare, __LINE__, 0);
  const int64_t records = file.Read_whole_input(bytes, same_as) + 1;
  file.Close();
  return static_cast<int>(records);
}
