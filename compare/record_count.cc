// Compare_Sub::Get_cnt_record: the capacity of the record arrays of one file.
#include <algorithm>
#include <cstdint>
#include <fstream>

#include "common/diagnostics.h"
#include "common/file_basis.h"
#include "compare/compare_sub.h"
#include "platform/host_file_name.h"

namespace {

// A binary file of S bytes read in records of R bytes: S / R + 1 slots, one
// more than its records when S is a multiple of R. A file whose size cannot be
// learnt counts as empty here, so that the loader then reports it as the file it
// cannot open.
int Binary_capacity(const std::string& name, int size_record) {
  std::ifstream file(Host_name_to_read(name), std::ios::in | std::ios::binary | std::ios::ate);
  const int64_t size = file ? std::max<int64_t>(static_cast<int64_t>(file.tellg()), 0) : 0;
  const int64_t r = std::max(size_record, 1);
  return static_cast<int>((size + r) / r);
}

}  // namespace

int Compare_Sub::Get_cnt_record(const std::string& name) {
  if (sw_binary_file == 1) return Binary_capacity(name, limit_size_record);
  // The record file yields one record more than it finds line ends.
  File_Basis file;
  file.Open(File_Basis::kIn_text, name, kUnit_compare, __LINE__, 0);
  const int64_t records = file.Count_line_ends() + 1;
  file.Close();
  return static_cast<int>(records);
}
