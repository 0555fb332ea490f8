// Fuzz target: the record file reading text lines and fixed-size binary
// records, against a plain model of what it must return.
//
// Input: one byte of options, one byte for the record size, then the file.
// Options: bit 0 binary, bit 1 ask for every record twice (Set_reread).
//
// The model of a text file: a line feed, a carriage return, or a carriage
// return followed by a line feed ends a record; what follows the last line end
// is one more record (empty when the file ends with a line end or is empty).
// A record of 100 * 299 - 1 bytes is the longest; a longer one ends the
// reading with a fatal diagnostic. A binary file is cut into records of the
// record size, the last one shorter; an empty file has none.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/diagnostics.h"
#include "common/file_basis.h"
#include "fuzz/harness.h"

namespace {

const char* const kName = "records.dat";
constexpr std::size_t kLongest_text_record = 100 * 299 - 1;

std::vector<std::string> Text_records(std::string_view file) {
  std::vector<std::string> records(1);
  for (std::size_t i = 0; i < file.size(); ++i) {
    const char c = file[i];
    if (c == '\r' || c == '\n') {
      if (c == '\r' && i + 1 < file.size() && file[i + 1] == '\n') ++i;
      records.emplace_back();
    } else {
      records.back() += c;
    }
  }
  return records;
}

std::vector<std::string> Binary_records(std::string_view file, std::size_t size) {
  std::vector<std::string> records;
  for (std::size_t i = 0; i < file.size(); i += size) {
    records.emplace_back(file.substr(i, size));
  }
  return records;
}

// Record sizes from 1 to 192, then powers of two up to 64 KiB and more, so
// that records cross the read buffer's boundary.
int Record_size(uint8_t code) {
  if (code < 192) return code + 1;
  return 256 << (code % 10);
}

void Read_records(std::string_view file, bool binary, int record_size, bool reread) {
  const std::vector<std::string> expected =
      binary ? Binary_records(file, record_size) : Text_records(file);
  File_Basis records;
  records.Open(binary ? File_Basis::kIn_binary : File_Basis::kIn_text, kName, "fuzz", __LINE__,
               record_size);
  std::string record;
  for (std::size_t n = 0; n < expected.size(); ++n) {
    const bool too_long = !binary && expected[n].size() > kLongest_text_record;
    try {
      FUZZ_EXPECT(records.Get_record(record) == 2);
    } catch (const Fatal_end& end) {
      FUZZ_EXPECT(too_long && end.code == kExit_fatal);
      return;
    }
    FUZZ_EXPECT(!too_long);
    FUZZ_EXPECT(record == expected[n]);
    FUZZ_EXPECT(records.Get_cnt_in() == static_cast<int>(n + 1));
    if (reread) {
      records.Set_reread();
      std::string again;
      FUZZ_EXPECT(records.Get_record(again) == 2 && again == record);
      FUZZ_EXPECT(records.Get_cnt_in() == static_cast<int>(n + 1));
    }
  }
  FUZZ_EXPECT(records.Get_record(record) == 1 && record.empty());
  FUZZ_EXPECT(records.Get_record(record) == 1);
  FUZZ_EXPECT(records.Get_cnt_in() == static_cast<int>(expected.size()));
  if (reread) {
    records.Set_reread();
    FUZZ_EXPECT(records.Get_record(record) == 1 && record.empty());
  }
  records.Close();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  Harness_init(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  if (size < 2) return -1;
  const uint8_t options = data[0];
  const int record_size = Record_size(data[1]);
  const std::string_view file(reinterpret_cast<const char*>(data) + 2, size - 2);
  Reset_process_state();
  Write_input(kName, file);
  Read_records(file, (options & 1) != 0, record_size, (options & 2) != 0);
  Reset_process_state();
  return 0;
}
