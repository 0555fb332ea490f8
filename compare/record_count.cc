// Compare_Sub::Get_cnt_record: the capacity of the record arrays of one file,
// found in the one pass that reads the file.
#include <algorithm>
#include <cstdint>

#include "base/diagnostics.h"
#include "base/file_basis.h"
#include "base/input_bytes.h"
#include "compare/compare_sub.h"

namespace {

// The line of the count pass's open of a text file in the traces, whether the
// file is read or its read only traced.
constexpr int kCount_line = __LINE__;

}  // namespace

int Compare_Sub::Get_cnt_record(const std::string& name) const {
  Input_bytes bytes;
  return Get_cnt_record(name, bytes, nullptr);
}

int Compare_Sub::Get_cnt_record(const std::string& name, Input_bytes& bytes,
                                const Input_bytes* same_as) const {
  if (sw_binary_file == 1) {
    // S bytes read in records of R bytes: S / R + 1 slots, one more than its
    // records when S is a multiple of R. The file is read without a trace, as
    // its size alone was once learnt; a file that cannot be read counts as
    // empty here, so that the loader then reports it as the file it cannot
    // open.
    File_Basis::Read_file_quietly(name, same_as, bytes);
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

int Compare_Sub::Count_identical_records() const {
  // Anything but two readable files of one size is left to the usual read,
  // which reports it as it does.
  Side_by_side seen;
  if (!File_Basis::Compare_files_quietly(name_file_old, name_file_new, seen) || !seen.equal) {
    return -1;
  }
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
