// Fuzz target: the record file reading text lines and fixed-size binary
// records, against a plain model of what it must return.
//
// Input: one byte of options, one byte for the record size, then the file.
// Options: bit 0 binary; bit 1 ask for every record twice (Set_reread); bits
// 2-3 the way of reading: 0 records copied from the stream (Get_record), 1
// records viewed (Get_record_view), 2 the whole input read first and the
// records viewed in those bytes, 3 the same bytes handed to a second record
// file (Open_on_bytes); bit 4 read the whole input against a second file, the
// same one or (bit 5) one with its last byte changed, which must be found
// equal exactly when it is, also when the two are read side by side.
//
// The model of a text file: a line feed, a carriage return, or a carriage
// return followed by a line feed ends a record; what follows the last line end
// is one more record (empty when the file ends with a line end or is empty).
// A record of 100 * 299 - 1 bytes is the longest; a longer one ends the
// reading with a fatal diagnostic. A binary file is cut into records of the
// record size, the last one shorter; an empty file has none. The number of
// line ends plus one is the number of text records (Read_whole_input).
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "base/diagnostics.h"
#include "base/file_basis.h"
#include "base/input_bytes.h"
#include "fuzz/harness.h"

namespace {

const char* const kName = "records.dat";
const char* const kOther_name = "other.dat";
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

enum Way { kCopied = 0, kViewed = 1, kWhole = 2, kOn_bytes = 3 };

int Read(File_Basis& records, Way way, std::string& record) {
  if (way == kCopied) return records.Get_record(record);
  std::string_view view;
  const int result = records.Get_record_view(view);
  record.assign(view.data(), view.size());
  return result;
}

void Read_records(std::string_view file, bool binary, int record_size, bool reread, Way way) {
  const std::vector<std::string> expected =
      binary ? Binary_records(file, record_size) : Text_records(file);
  const int mode = binary ? File_Basis::kIn_binary : File_Basis::kIn_text;
  File_Basis opened;
  opened.Open(mode, kName, "fuzz", __LINE__, record_size);
  Input_bytes bytes;
  File_Basis on_bytes;
  File_Basis* records = &opened;
  if (way == kWhole || way == kOn_bytes) {
    const int64_t ends = opened.Read_whole_input(bytes, nullptr);
    if (!binary) FUZZ_EXPECT(ends + 1 == static_cast<int64_t>(expected.size()));
    FUZZ_EXPECT(bytes.size == file.size());
    if (way == kOn_bytes) {
      opened.Close();
      on_bytes.Open_on_bytes(mode, kName, "fuzz", __LINE__, record_size, bytes);
      records = &on_bytes;
    }
  }
  std::string record;
  for (std::size_t n = 0; n < expected.size(); ++n) {
    const bool too_long = !binary && expected[n].size() > kLongest_text_record;
    try {
      FUZZ_EXPECT(Read(*records, way, record) == 2);
    } catch (const Fatal_end& end) {
      FUZZ_EXPECT(too_long && end.code == kExit_fatal);
      return;
    }
    FUZZ_EXPECT(!too_long);
    FUZZ_EXPECT(record == expected[n]);
    FUZZ_EXPECT(records->Get_cnt_in() == static_cast<int>(n + 1));
    if (reread) {
      records->Set_reread();
      std::string again;
      FUZZ_EXPECT(Read(*records, way, again) == 2 && again == record);
      FUZZ_EXPECT(records->Get_cnt_in() == static_cast<int>(n + 1));
    }
  }
  FUZZ_EXPECT(Read(*records, way, record) == 1 && record.empty());
  FUZZ_EXPECT(Read(*records, way, record) == 1);
  FUZZ_EXPECT(records->Get_cnt_in() == static_cast<int>(expected.size()));
  if (reread) {
    records->Set_reread();
    FUZZ_EXPECT(Read(*records, way, record) == 1 && record.empty());
  }
}

// Reads the input whole against the bytes of `other`.
void Read_against(std::string_view file, bool changed) {
  std::string other(file);
  if (changed && !other.empty()) other.back() = static_cast<char>(other.back() ^ 1);
  Write_input(kOther_name, other);
  Input_bytes other_bytes;
  File_Basis other_file;
  other_file.Open(File_Basis::kIn_binary, kOther_name, "fuzz", __LINE__, 1);
  other_file.Read_whole_input(other_bytes, nullptr);
  Input_bytes bytes;
  File_Basis records;
  records.Open(File_Basis::kIn_text, kName, "fuzz", __LINE__, 0);
  records.Read_whole_input(bytes, &other_bytes);
  FUZZ_EXPECT(bytes.same_as_other == (other == file));
  FUZZ_EXPECT(bytes.size == file.size());
  // Read side by side, the two are equal exactly when they are; then the line
  // ends and the longest line are those of the records.
  std::stringbuf first{std::string(file)};
  std::stringbuf second{other};
  const Side_by_side seen = Compare_inputs(first, second, kLongest_text_record + 1);
  FUZZ_EXPECT(seen.equal == (other == file));
  const std::vector<std::string> records_expected = Text_records(file);
  if (seen.equal) {
    bool long_line = false;
    for (const std::string& expected : records_expected) {
      long_line = long_line || expected.size() > kLongest_text_record;
    }
    FUZZ_EXPECT(seen.size == file.size());
    FUZZ_EXPECT(seen.line_ends + 1 == static_cast<int64_t>(records_expected.size()));
    FUZZ_EXPECT(seen.long_line == long_line);
  }
  std::string record;
  for (const std::string& expected : records_expected) {
    try {
      FUZZ_EXPECT(Read(records, kWhole, record) == 2);
    } catch (const Fatal_end& end) {
      FUZZ_EXPECT(expected.size() > kLongest_text_record && end.code == kExit_fatal);
      return;
    }
    FUZZ_EXPECT(record == expected);
  }
  FUZZ_EXPECT(Read(records, kWhole, record) == 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  if (size < 2) return -1;
  const uint8_t options = data[0];
  const int record_size = Record_size(data[1]);
  const std::string_view file(reinterpret_cast<const char*>(data) + 2, size - 2);
  Reset_process_state();
  Write_input(kName, file);
  Read_records(file, (options & 1) != 0, record_size, (options & 2) != 0,
               static_cast<Way>((options >> 2) & 3));
  if ((options & 16) != 0) Read_against(file, (options & 32) != 0);
  Reset_process_state();
  return 0;
}
