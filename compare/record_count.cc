// Compare_Sub::Get_cnt_record: the capacity of the record arrays of one file,
// found in the one pass that reads the file.
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "base/diagnostics.h"
#include "base/file_basis.h"
#include "base/input_bytes.h"
#include "base/text_helpers.h"
#include "compare/compare_sub.h"
#include "platform/host_file_name.h"

namespace {

// The line of the count pass's open of a text file in the traces, whether the
// file is read or its read only traced.
constexpr int kCount_line = __LINE__;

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
  file.Open(File_Basis::kIn_text, name, kUnit_compare, kCount_line, 0);
  const int64_t records = file.Read_whole_input(bytes, same_as) + 1;
  file.Close();
  return static_cast<int>(records);
}

int Compare_Sub::Count_identical_records() {
  // Anything but two readable files of one size is left to the usual read,
  // which reports it as it does.
  if (!Can_name_file(name_file_old) || !Can_name_file(name_file_new)) return -1;
  const std::filesystem::path old_name = Host_name_to_read(name_file_old);
  const std::filesystem::path new_name = Host_name_to_read(name_file_new);
  std::error_code error;
  if (std::filesystem::is_directory(old_name, error) ||
      std::filesystem::is_directory(new_name, error)) {
    return -1;
  }
  const auto size = std::filesystem::file_size(old_name, error);
  if (error || std::filesystem::file_size(new_name, error) != size || error) return -1;
  std::ifstream old_file(old_name, std::ios::in | std::ios::binary);
  std::ifstream new_file(new_name, std::ios::in | std::ios::binary);
  if (!old_file || !new_file) return -1;
  const Side_by_side seen =
      Compare_inputs(*old_file.rdbuf(), *new_file.rdbuf(), File_Basis::Line_length_limit());
  if (!seen.equal) return -1;
  int64_t records;
  if (sw_binary_file == 1) {
    // An empty binary file yields no record; a partial last record counts.
    if (seen.size == 0 || limit_size_record <= 0) return -1;
    const int64_t r = limit_size_record;
    records = (static_cast<int64_t>(seen.size) + r - 1) / r;
  } else {
    if (seen.long_line) return -1;
    records = seen.line_ends + 1;
  }
  if (records > INT32_MAX) return -1;
  if (sw_binary_file != 1) {
    File_Basis file;
    file.Trace_known_read(File_Basis::kIn_text, name_file_old, kUnit_compare, kCount_line, 0, 0);
    file.Trace_known_read(File_Basis::kIn_text, name_file_new, kUnit_compare, kCount_line, 0, 0);
  }
  return static_cast<int>(records);
}
